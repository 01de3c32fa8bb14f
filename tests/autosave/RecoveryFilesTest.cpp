// The files of recovery copies without a window: the info beside each copy, the timing
// rules, the session folders with their owners' locks, and the writer's thread.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include "autosave/AutosavePolicy.h"
#include "autosave/RecoveryFolder.h"
#include "autosave/RecoveryInfo.h"
#include "autosave/RecoveryWriter.h"
#include "autosave/RecoveryFixtures.h"
#include "document/ProjectFile.h"
#include "support/GuiEnvironment.h"

namespace lumo {
namespace {

using testing_recovery::testVersion;
using testing_recovery::versionsDigest;

// Each info must come back unchanged after a write and a read, for both values of the whole-file
// flag. The names include an empty one, one with '=', '%', ';' and a backslash, one with a line
// break, and one with non-ASCII UTF-8.
TEST(RecoveryInfo, ReadsBackWhatItWrote) {
  const RecoveryInfo cases[] = {
      {"/home/ann/photo.jpg", true},
      {"Untitled", true},
      {"", false},
      {"/tmp/a=b%20c;d\\e.lmrd", true},
      {"/tmp/line\nbreak.png", false},
      {QString::fromUtf8("/tmp/\xC3\x9C" "ber \xE5\x86\x99\xE7\x9C\x9F.tif"), true},
  };
  for (const RecoveryInfo& info : cases) {
    // writeRecoveryInfo produces the bytes and readRecoveryInfo must parse them back; an empty
    // optional means the bytes were refused.
    const std::optional<RecoveryInfo> read = readRecoveryInfo(writeRecoveryInfo(info));
    ASSERT_TRUE(read) << info.fileName.toStdString();
    EXPECT_EQ(*read, info) << info.fileName.toStdString();
  }
}

// The reader must refuse every case: a header with no body, a header with another number, a
// missing or repeated key, a flag other than 0 or 1, an unknown key, a key without '=', a
// percent-encoded name that is not valid UTF-8 or holds a NUL, a 70000-character name, and bytes
// that are not an info file at all.
TEST(RecoveryInfo, RefusesWhatItDidNotWrite) {
  const QByteArray cases[] = {
      "",
      "LumoraRecovery 1\n",
      "LumoraRecovery 2\nFileName=a\nHoldsWholeFile=1\n",
      "LumoraRecovery 1\nFileName=a\n",
      "LumoraRecovery 1\nHoldsWholeFile=1\n",
      "LumoraRecovery 1\nFileName=a\nFileName=b\nHoldsWholeFile=1\n",
      "LumoraRecovery 1\nFileName=a\nHoldsWholeFile=2\n",
      "LumoraRecovery 1\nFileName=a\nHoldsWholeFile=1\nOther=x\n",
      "LumoraRecovery 1\nFileName=a\nHoldsWholeFile\n",
      "LumoraRecovery 1\nFileName=%FF%FE\nHoldsWholeFile=1\n",
      "LumoraRecovery 1\nFileName=a%00b\nHoldsWholeFile=1\n",
      "LumoraRecovery 1\nFileName=" + QByteArray(70000, 'a') + "\nHoldsWholeFile=1\n",
      "\x89PNG\r\n\x1a\n",
  };
  // Only the first 80 bytes go into the failure message, so the long case stays readable.
  for (const QByteArray& bytes : cases) EXPECT_FALSE(readRecoveryInfo(bytes)) << bytes.left(80).toStdString();
}

// With five minutes the interval ends 300000 ms after dirtySince. The cases expect a copy once
// quietMs (3000) has passed since the last change, or at the latest at interval plus overdueMs,
// which is 360000 here.
TEST(AutosavePolicy, WritesOnceTheIntervalIsOverAndTheUserStopped) {
  const AutosaveTiming t{.minuteMs = 60000, .quietMs = 3000, .overdueMs = 60000};
  struct Case {
    qint64 dirtySince, lastChange, now;
    int minutes;
    bool due;
  };
  // Worked from the table: at 300000, a change at 298000 is 2000 ms old, under 3000, so no copy is
  // due; a change at 297000 is exactly 3000 old, so one is due. With one minute from 100000 the
  // interval ends at 160000, but the change at 159000 pushes the copy to 162000.
  const Case cases[] = {
      {0, 0, 1'000'000, 0, false},             // autosave off
      {-1, 0, 1'000'000, 5, false},            // nothing unsaved since the last copy
      {0, 0, 299'999, 5, false},               // the interval is not over
      {0, 0, 300'000, 5, true},                // over, and the user stopped long ago
      {0, 298'000, 300'000, 5, false},         // over, but the user is still working
      {0, 297'000, 300'000, 5, true},          // stopped exactly long enough
      {0, 359'999, 359'999, 5, false},         // working on, not overdue yet
      {0, 360'000, 360'000, 5, true},          // never stopped: overdue, written between two changes
      {100'000, 159'000, 160'000, 1, false},   // a minute since the first change, still working
      {100'000, 159'000, 162'000, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(copyIsDue(c.dirtySince, c.lastChange, c.now, c.minutes, t), c.due)
        << c.dirtySince << " " << c.lastChange << " " << c.now << " " << c.minutes;
}

// root() is only a path. The session tests rely on RecoverySession::create to make it, while the
// writer tests make it themselves with mkpath.
class RecoveryFolderTest : public ::testing::Test {
 protected:
  QString root() const { return dir_.filePath("recovery"); }
  // A whole copy of `versions` with its info as number `n` of `session`.
  void writeCopy(const RecoverySession& session, int n, const std::vector<Version>& versions, const QString& file) {
    // An ASSERT inside this helper leaves only the helper, so a failed save is reported but the
    // calling test goes on. saveProjectFile must return an empty string for success.
    std::vector<const Version*> pointers;
    for (const Version& v : versions) pointers.push_back(&v);
    ASSERT_EQ(saveProjectFile(session.copyPath(n), pointers), QString());
    writeBytes(session.infoPath(n), writeRecoveryInfo({file, true}));
  }
  // Raw bytes, used to plant damaged copies, stray infos and half-written files.
  static void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir dir_;
};

// Both folders must give rights to their owner alone. While the session object lives, its lock
// keeps adopt and findLeftCopies away from it.
TEST_F(RecoveryFolderTest, ASessionIsPrivateAndLockedWhileItsOwnerRuns) {
  auto session = RecoverySession::create(root());
  ASSERT_TRUE(session);
  // The mask leaves out Qt's separate user bits, so only owner, group and other rights are
  // compared.
  const auto ownerGroupOther = QFile::Permissions(0x7077);
  for (const QString& folder : {root(), session->folder()})
    EXPECT_EQ(QFile::permissions(folder) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        << folder.toStdString();
  // Another editor finds the owner alive: it neither takes the session nor offers its copies.
  EXPECT_FALSE(RecoverySession::adopt(session->folder()));
  // A copy in a live session is neither offered nor removed by the scan.
  writeCopy(*session, 1, {testVersion("Original", 8, 6, 1, 1)}, "/tmp/a.jpg");
  std::vector<DamagedCopy> damaged;
  EXPECT_TRUE(findLeftCopies(root(), damaged).empty());
  EXPECT_TRUE(QFile::exists(session->copyPath(1)));
  // Once its owner has ended, the session can be taken over.
  const QString folder = session->folder();
  // Destroying the session object ends its ownership, and the folder stays behind for adopt to
  // take over.
  session.reset();
  EXPECT_TRUE(RecoverySession::adopt(folder));
}

// The ended session is filled with one of each leftover, by number: 1 is a whole copy with its
// info, 2 a damaged copy with an info, 3 a whole copy whose info is removed, 4 an info with no
// copy, plus the temporary file of a write cut short. A second session stays open throughout.
TEST_F(RecoveryFolderTest, OffersWholeCopiesKeepsDamagedOnesAsideAndClearsWhatWasCutShort) {
  auto ended = RecoverySession::create(root());
  auto running = RecoverySession::create(root());
  ASSERT_TRUE(ended && running);
  const std::vector<Version> two = {testVersion("Original", 12, 9, 2, 1), testVersion("Warm", 12, 9, 1, 2)};
  writeCopy(*ended, 1, two, "/home/ann/photo.jpg");
  writeBytes(ended->copyPath(2), "IMAGEENLAYERS but nothing after it");  // damaged
  writeBytes(ended->infoPath(2), writeRecoveryInfo({"/home/ann/broken.png", true}));
  writeCopy(*ended, 3, two, "/home/ann/noinfo.png");
  QFile::remove(ended->infoPath(3));                                      // a copy without its info
  writeBytes(ended->infoPath(4), writeRecoveryInfo({"/x.png", true}));   // an info whose copy never came
  writeBytes(QDir(ended->folder()).filePath("1.lmrd.Ab3xZq"), "half");  // a write cut short
  writeCopy(*running, 1, two, "/home/ann/other.jpg");
  const QString endedFolder = ended->folder();
  // Releasing the ended session's lock makes it the only one the scan may take.
  ended.reset();

  std::vector<DamagedCopy> damaged;
  const std::vector<LeftSession> left = findLeftCopies(root(), damaged);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].session->folder(), endedFolder);
  ASSERT_EQ(left[0].copies.size(), 1u);
  const LeftCopy& copy = left[0].copies[0];
  EXPECT_EQ(copy.info.fileName, "/home/ann/photo.jpg");
  EXPECT_EQ(copy.versionCount, 2);
  EXPECT_FALSE(copy.fileIsNewer);
  // After the scan only the whole copy, its info and the lock remain. The stray info and the
  // half-written file are deleted, and both damaged copies are moved out.
  EXPECT_EQ(QDir(endedFolder).entryList(QDir::Files), QStringList({"1.info", "1.lmrd", "owner.lock"}));

  // A damaged copy that has an info is named by the file that info recorded; one without an info
  // is named by its copy's file name.
  ASSERT_EQ(damaged.size(), 2u);
  EXPECT_EQ(damaged[0].name, "/home/ann/broken.png");
  EXPECT_EQ(damaged[1].name, "3.lmrd");
  for (const DamagedCopy& d : damaged) {
    // Damaged copies are moved under damagedFolder(root()) instead of being deleted, and they must
    // still exist there.
    EXPECT_TRUE(d.keptAt.startsWith(damagedFolder(root()))) << d.keptAt.toStdString();
    EXPECT_TRUE(QFile::exists(d.keptAt)) << d.keptAt.toStdString();
  }
  // The running editor's copy is not touched.
  EXPECT_TRUE(QFile::exists(running->copyPath(1)));
  EXPECT_TRUE(QFile::exists(running->infoPath(1)));
}

// A session holding only an info without its copy has nothing to offer, so the scan deletes the
// whole folder and reports nothing damaged.
TEST_F(RecoveryFolderTest, ASessionWithNothingToOfferIsRemoved) {
  auto ended = RecoverySession::create(root());
  ASSERT_TRUE(ended);
  const QString folder = ended->folder();
  writeBytes(ended->infoPath(1), writeRecoveryInfo({"/x.png", true}));
  ended.reset();
  std::vector<DamagedCopy> damaged;
  EXPECT_TRUE(findLeftCopies(root(), damaged).empty());
  EXPECT_TRUE(damaged.empty());
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// The document file's time is set one minute after or one minute before the copy's, and
// fileIsNewer must follow it.
TEST_F(RecoveryFolderTest, TellsWhenTheDocumentsFileChangedAfterTheCopy) {
  const QString file = dir_.filePath("photo.jpg");
  writeBytes(file, "a picture");
  for (const bool newer : {false, true}) {
    auto ended = RecoverySession::create(root());
    ASSERT_TRUE(ended);
    writeCopy(*ended, 1, {testVersion("Original", 8, 6, 1, 1)}, file);
    const QDateTime copied = QFileInfo(ended->copyPath(1)).lastModified();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A whole minute either way keeps the comparison clear of the file system's time resolution.
    ASSERT_TRUE(f.setFileTime(copied.addSecs(newer ? 60 : -60), QFileDevice::FileModificationTime));
    f.close();
    ended.reset();
    std::vector<DamagedCopy> damaged;
    const std::vector<LeftSession> left = findLeftCopies(root(), damaged);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].copies.at(0).fileIsNewer, newer);
    // The session is removed so that the next round's scan finds exactly one.
    left[0].session->remove();
  }
}

class RecoveryWriterTest : public RecoveryFolderTest {
 protected:
  // Runs a write and returns its error text once it is reported.
  QString written(RecoveryWriter& writer, const QString& copy, const QString& info, std::vector<Version> versions) {
    // Writes job 7 and waits up to 20 s for the written signal, whose arguments are the job number
    // and an error text that is empty on success.
    QSignalSpy spy(&writer, &RecoveryWriter::written);
    writer.write(7, copy, info, writeRecoveryInfo({"/home/ann/photo.jpg", false}), std::move(versions));
    EXPECT_TRUE(spy.wait(20000));
    if (spy.isEmpty()) return "not reported";
    EXPECT_EQ(spy.at(0).at(0).toULongLong(), 7u);
    return spy.at(0).at(1).toString();
  }
};

TEST_F(RecoveryWriterTest, WritesTheInfoAndAWholeCopyThatReadsBackLayerByLayer) {
  RecoveryWriter writer;
  ASSERT_TRUE(QDir().mkpath(root()));
  const std::vector<Version> versions = {testVersion("Original", 30, 20, 3, 1), testVersion("Cool", 30, 20, 2, 2)};
  const QString copy = root() + "/1.lmrd", info = root() + "/1.info";
  EXPECT_EQ(written(writer, copy, info, versions), QString());
  const ProjectLoadResult read = loadProjectFile(copy);
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  EXPECT_EQ(versionsDigest(read.versions), versionsDigest(versions));
  QFile infoFile(info);
  ASSERT_TRUE(infoFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(readRecoveryInfo(infoFile.readAll()), (RecoveryInfo{"/home/ann/photo.jpg", false}));
}

TEST_F(RecoveryWriterTest, TheLayerPaintedNextIsLetGoFirstTheOthersWhenTheCopyIsWritten) {
  RecoveryWriter writer;
  ASSERT_TRUE(QDir().mkpath(root()));
  std::vector<Version> window;  // what the window holds; the writer gets copies sharing its planes
  // Three versions of 1500x1000 with three layers each make the write last long enough to watch
  // the planes being let go one at a time.
  for (int i = 0; i < 3; ++i) window.push_back(testVersion("Large", 1500, 1000, 3, uint32_t(20 + i)));
  auto shared = [&](int version, int layer) {
    const Bitmap& b = layerAs<ImageLayer>(&window[size_t(version)].Layers.at(layer))->bitmap;
    return b.sharedPixels().use_count() > 2;  // the window's, this one, and the writer's
  };
  ASSERT_FALSE(shared(0, 2));
  QSignalSpy spy(&writer, &RecoveryWriter::written);
  // The last two arguments name version 0, layer 2 as the one painted next. The writer must drop
  // its share of that plane before any other.
  writer.write(1, root() + "/1.lmrd", root() + "/1.info", "x", std::vector<Version>(window), 0, 2);
  QElapsedTimer waited;
  waited.start();
  while (shared(0, 2) && waited.elapsed() < 60000) QThread::usleep(100);
  EXPECT_FALSE(shared(0, 2));
  // The rest is still being written.
  EXPECT_TRUE(shared(0, 1));
  EXPECT_TRUE(shared(2, 2));
  // Once written is reported, the writer holds no plane of any version.
  ASSERT_TRUE(spy.wait(60000));
  EXPECT_FALSE(shared(0, 1));
  EXPECT_FALSE(shared(2, 2));
}

TEST_F(RecoveryWriterTest, AWriteThatFailsIsReported) {
  RecoveryWriter writer;
  // A plain file stands where the copy's folder should be, so the write cannot succeed and must
  // report a non-empty error.
  writeBytes(dir_.filePath("file"), "not a folder");
  EXPECT_NE(written(writer, dir_.filePath("file/1.lmrd"), dir_.filePath("file/1.info"),
                    {testVersion("Original", 8, 6, 1, 1)}),
            QString());
}

TEST_F(RecoveryWriterTest, ADeletionWaitsForTheWriteBeforeIt) {
  RecoveryWriter writer;
  ASSERT_TRUE(QDir().mkpath(root()));
  const QString copy = root() + "/1.lmrd", info = root() + "/1.info";
  writer.write(1, copy, info, "x", {testVersion("Original", 400, 300, 3, 1)});
  // The remove is queued right behind the write. Once the writer is idle, no file may remain,
  // hidden temporary ones included, which shows the deletion ran after the write.
  writer.remove({copy, info});
  writer.waitUntilIdle();
  EXPECT_TRUE(QDir(root()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RecoveryWriterTest, AStoppedWriteLeavesTheEarlierCopyWhole) {
  RecoveryWriter writer;
  ASSERT_TRUE(QDir().mkpath(root()));
  const QString copy = root() + "/1.lmrd", info = root() + "/1.info";
  const std::vector<Version> first = {testVersion("Original", 20, 10, 1, 1)};
  // A first small write completes; then a long one is started and stopped at once.
  ASSERT_EQ(written(writer, copy, info, first), QString());
  std::vector<Version> large;
  for (int i = 0; i < 3; ++i) large.push_back(testVersion("Large", 1500, 1000, 3, uint32_t(10 + i)));
  const QByteArray largeDigest = versionsDigest(large);
  QSignalSpy spy(&writer, &RecoveryWriter::written);
  writer.write(2, copy, info, "x", std::move(large));
  writer.stop();
  // Processing events lets any queued written signal arrive before the spy is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(spy.isEmpty());  // a stopped write reports nothing
  const ProjectLoadResult read = loadProjectFile(copy);
  ASSERT_TRUE(read.ok()) << read.error.toStdString();
  const QByteArray digest = versionsDigest(read.versions);
  // The stop may land before or after the large copy finished, but either way the file on disk
  // must read as one of the two whole copies.
  EXPECT_TRUE(digest == versionsDigest(first) || digest == largeDigest);
  // Hidden files are listed too, so no temporary file of the stopped write may be left behind.
  EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList({"1.info", "1.lmrd"}));
}

}  // namespace
}  // namespace lumo
