/*
 * Exercises saving and loading .lmrd projects: versions and their layers come back in order, and a
 * save replaces the file whole or leaves it byte-identical. Parallel reads and writes must not
 * disturb each other, and damaged, missing or unwritable files give fixed error texts. makeVersion
 * builds each version from a filled 24-bit background and a text layer named after the version,
 * and each test works in a fresh temporary folder from ProjectFileTest.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "document/ProjectError.h"
#include "document/ProjectFile.h"

namespace lumo {
namespace {

// The shade fills every background byte, so versions of equal size still differ in their pixels.
// IO is left unset, so anything read back there came from the file.
Version makeVersion(const QString& name, int w, int h, uint8_t shade) {
  Version v;
  v.VersionName = name;
  auto bg = std::make_unique<ImageLayer>();
  bg->bitmap = Bitmap(w, h, PixelFormat::ie24RGB);
  bg->bitmap.fill(shade);
  bg->Width = w;
  bg->Height = h;
  v.Layers.add(std::move(bg));
  auto text = std::make_unique<TextLayer>();
  text->fText = name + QStringLiteral(" text");
  text->setRect(QRectF(2, 3, 10, 5));
  v.Layers.add(std::move(text));
  return v;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  // An empty array when the file cannot be opened, so the comparison fails instead of the helper.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // An ASSERT here ends only this helper, not the calling test.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class ProjectFileTest : public testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ProjectFileTest, VersionsComeBackInOrderWithTheirPixels) {
  std::vector<Version> versions;
  versions.push_back(makeVersion(QStringLiteral("Original"), 40, 30, 10));
  versions.push_back(makeVersion(QStringLiteral("Copy 1 of Original"), 40, 30, 120));
  versions.push_back(makeVersion(QStringLiteral("Grün"), 12, 8, 250));
  versions[1].LayersSnapToGrid = true;
  versions[1].LayersSnapDist = 33;
  // An empty string means the save succeeded.
  ASSERT_EQ(saveProjectFile(path("three.lmrd"), {&versions[0], &versions[1], &versions[2]}), QString());

  const ProjectLoadResult r = loadProjectFile(path("three.lmrd"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ASSERT_EQ(r.versions.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Version& got = r.versions[i];
    EXPECT_EQ(got.VersionName, versions[i].VersionName);
    // Every loaded version takes the project's own path and the LMRD type.
    EXPECT_EQ(got.IO.FileName, path("three.lmrd"));
    EXPECT_EQ(got.IO.FileType, FileTypeCode::LMRD);
    ASSERT_EQ(got.Layers.count(), 2);
    EXPECT_EQ(got.Layers.currentIndex(), 0);
    EXPECT_TRUE(layerAs<ImageLayer>(&got.Layers.at(0))->bitmap.samePixels(
        layerAs<ImageLayer>(&versions[i].Layers.at(0))->bitmap));
    EXPECT_EQ(layerAs<TextLayer>(&got.Layers.at(1))->fText, versions[i].VersionName + QStringLiteral(" text"));
  }
  EXPECT_TRUE(r.versions[1].LayersSnapToGrid);
  EXPECT_EQ(r.versions[1].LayersSnapDist, 33);
  // The size 12 × 8 is read back although makeVersion never set IO, so the loader takes it from
  // the stored version.
  EXPECT_EQ(r.versions[2].IO.Width, 12);
  EXPECT_EQ(r.versions[2].IO.Height, 8);
}

TEST_F(ProjectFileTest, UnnamedVersionBecomesOriginalAndSemicolonCutsTheName) {
  Version a = makeVersion(QString(), 6, 6, 1);
  Version b = makeVersion(QStringLiteral("left;right"), 6, 6, 2);
  ASSERT_EQ(saveProjectFile(path("names.lmrd"), {&a, &b}), QString());
  ProjectLoadOptions o;
  o.defaultVersionName = QStringLiteral("Original");
  const ProjectLoadResult r = loadProjectFile(path("names.lmrd"), o);
  ASSERT_EQ(r.versions.size(), 2u);
  EXPECT_EQ(r.versions[0].VersionName, QStringLiteral("Original"));
  // Only the part before the semicolon survives a round trip.
  EXPECT_EQ(r.versions[1].VersionName, QStringLiteral("left"));
}

TEST_F(ProjectFileTest, SavingAgainReplacesTheOldContents) {
  Version a = makeVersion(QStringLiteral("A"), 20, 20, 1), b = makeVersion(QStringLiteral("B"), 20, 20, 2);
  ASSERT_EQ(saveProjectFile(path("p.lmrd"), {&a, &b}), QString());
  // The one-version save must leave no trace of A.
  ASSERT_EQ(saveProjectFile(path("p.lmrd"), {&b}), QString());
  const ProjectLoadResult r = loadProjectFile(path("p.lmrd"));
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.versions.size(), 1u);
  EXPECT_EQ(r.versions[0].VersionName, QStringLiteral("B"));
}

TEST_F(ProjectFileTest, FailureAtTheSecondBlockLeavesTheOldFileByteIdentical) {
  Version a = makeVersion(QStringLiteral("A"), 20, 20, 1);
  ASSERT_EQ(saveProjectFile(path("keep.lmrd"), {&a}), QString());
  const QByteArray before = readAll(path("keep.lmrd"));

  Version v1 = makeVersion(QStringLiteral("1"), 20, 20, 5), v2 = makeVersion(QStringLiteral("2"), 20, 20, 6),
          v3 = makeVersion(QStringLiteral("3"), 20, 20, 7);
  int blocksStarted = 0;
  const QString error = saveProjectFile(path("keep.lmrd"), {&v1, &v2, &v3}, [&](int percent) {
    // Percent 0 is taken as the start of a block; throwing at the second start fails the save
    // partway through.
    if (percent == 0 && ++blocksStarted == 2) throw ProjectError(QStringLiteral("disk full"));
  });
  EXPECT_EQ(error, QStringLiteral("disk full"));
  // The old bytes stay, and no partial or temporary file is left beside them.
  EXPECT_EQ(readAll(path("keep.lmrd")), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.lmrd")});
}

TEST_F(ProjectFileTest, WritingLeavesTheVersionsAsTheyAre) {
  // A sample or a recovery copy written from an open document must not rename it.
  Version a = makeVersion(QStringLiteral("A"), 8, 8, 1);
  a.IO.FileName = QStringLiteral("/photos/a.jpg");
  a.IO.FileType = FileTypeCode::JPEG;
  a.IO.IEN_Description = QStringLiteral("kept");
  ASSERT_EQ(saveProjectFile(path("sample.lmrd"), {&a}), QString());
  EXPECT_EQ(a.IO.FileName, QStringLiteral("/photos/a.jpg"));
  EXPECT_EQ(a.IO.FileType, FileTypeCode::JPEG);
  EXPECT_EQ(a.IO.IEN_Description, QStringLiteral("kept"));
  EXPECT_EQ(loadProjectFile(path("sample.lmrd")).versions.at(0).VersionName, QStringLiteral("A"));
}

TEST_F(ProjectFileTest, ProjectsAreReadAndWrittenSideBySide) {
  // Each reader and writer keeps its own place: thumbnails made on workers, samples and
  // the compare dialog meet no shared offset.
  std::vector<Version> versions;
  // Shades 0, 40 and 80, one per version.
  for (int i = 0; i < 3; ++i) versions.push_back(makeVersion(QString::number(i), 64, 48, uint8_t(40 * i)));
  ASSERT_EQ(saveProjectFile(path("shared.lmrd"), {&versions[0], &versions[1], &versions[2]}), QString());
  std::vector<std::thread> workers;
  std::atomic<int> good{0};
  // Four threads, each with its own output file own0 to own3, run 20 rounds. A thread counts as
  // good only if all its rounds pass, so 4 means 80 clean rounds of read, write and read-back.
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        const QString own = path("own") + QString::number(t) + ".lmrd";
        const ProjectLoadResult read = loadProjectFile(path("shared.lmrd"));
        if (!read.ok() || read.versions.size() != 3) return;
        std::vector<const Version*> pointers;
        for (const Version& v : read.versions) pointers.push_back(&v);
        if (!saveProjectFile(own, pointers).isEmpty()) return;
        const ProjectLoadResult back = loadProjectFile(own);
        if (!back.ok() || back.versions.size() != 3 || back.versions[2].VersionName != QStringLiteral("2")) return;
      }
      ++good;
    });
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(good.load(), 4);
}

TEST_F(ProjectFileTest, JunkAfterTheLastBlockIsReportedAndTheVersionsKept) {
  Version a = makeVersion(QStringLiteral("A"), 8, 8, 1), b = makeVersion(QStringLiteral("B"), 8, 8, 2);
  ASSERT_EQ(saveProjectFile(path("junk.lmrd"), {&a, &b}), QString());
  const QByteArray good = readAll(path("junk.lmrd"));
  // Seven letters, 5000 zero bytes and the text IMAGEENLAYERS each must give kCorrupt while both
  // saved versions still load.
  for (const QByteArray& junk : {QByteArray(7, 'x'), QByteArray(5000, '\0'), QByteArray("IMAGEENLAYERS")}) {
    writeAll(path("junk.lmrd"), good + junk);
    const ProjectLoadResult r = loadProjectFile(path("junk.lmrd"));
    EXPECT_EQ(r.error, ProjectErrorText::kCorrupt);
    ASSERT_EQ(r.versions.size(), 2u);  // never thousands of empty versions
    EXPECT_EQ(r.versions[1].VersionName, QStringLiteral("B"));
  }
}

TEST_F(ProjectFileTest, NotAProjectAtAll) {
  // 100 bytes of 'z' match no project, so the load reports corrupt and gives no versions.
  writeAll(path("fake.lmrd"), QByteArray(100, 'z'));
  const ProjectLoadResult r = loadProjectFile(path("fake.lmrd"));
  EXPECT_EQ(r.error, ProjectErrorText::kCorrupt);
  EXPECT_TRUE(r.versions.empty());
}

TEST_F(ProjectFileTest, FilesThatCannotBeOpenedOrCreated) {
  const ProjectLoadResult r = loadProjectFile(path("missing.lmrd"));
  EXPECT_TRUE(r.error.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path("missing.lmrd"))))
      << r.error.toStdString();
  Version a = makeVersion(QStringLiteral("A"), 8, 8, 1);
  const QString target = dir.filePath(QStringLiteral("no/such/folder/x.lmrd"));
  // A folder that does not exist cannot take the file; the message starts with the target path in
  // quotes.
  const QString e = saveProjectFile(target, {&a});
  EXPECT_TRUE(e.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(target))) << e.toStdString();
}

TEST_F(ProjectFileTest, ThumbnailOnlyRead) {
  Version a = makeVersion(QStringLiteral("A"), 500, 300, 200);
  ASSERT_EQ(saveProjectFile(path("t.lmrd"), {&a}), QString());
  // 500 × 300 comes back as 416 × 250: 300 × 416 / 500 = 249.6, rounded to 250, so the shape is
  // kept.
  EXPECT_EQ(loadProjectThumbnail(path("t.lmrd")).size(), QSize(416, 250));
  Version tiny = makeVersion(QStringLiteral("A"), 4, 4, 200);
  // Dropping the text layer leaves a 4 × 4 background alone, and such a project yields no
  // thumbnail.
  tiny.Layers.remove(1);
  ASSERT_EQ(saveProjectFile(path("tiny.lmrd"), {&tiny}), QString());
  EXPECT_TRUE(loadProjectThumbnail(path("tiny.lmrd")).isNull());
  // Without a thumbnail the load goes on and reads the block itself.
  ProjectLoadOptions o;
  // Asks for the thumbnail only. With none stored, the full block is read and thumbnailOnly stays
  // false.
  o.params.IEN_GetThumbnail = true;
  const ProjectLoadResult r = loadProjectFile(path("tiny.lmrd"), o);
  EXPECT_FALSE(r.thumbnailOnly);
  ASSERT_EQ(r.versions.size(), 1u);
  EXPECT_EQ(layerAs<ImageLayer>(&r.versions[0].Layers.at(0))->bitmap.width(), 4);
}

TEST_F(ProjectFileTest, PropertiesOnlyLoadSkipsPixels) {
  Version a = makeVersion(QStringLiteral("A"), 30, 20, 9);
  ASSERT_EQ(saveProjectFile(path("p.lmrd"), {&a}), QString());
  ProjectLoadOptions o;
  // Layer sizes are read, but no bitmap is filled.
  o.loadPixels = false;
  const ProjectLoadResult r = loadProjectFile(path("p.lmrd"), o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.versions[0].Layers.at(0).Width, 30);
  EXPECT_TRUE(layerAs<ImageLayer>(&r.versions[0].Layers.at(0))->bitmap.isNull());
}

}  // namespace
}  // namespace lumo
