// The autosave of the real window with a clock the tests move: when copies are written,
// when they go, and what the next start offers from them.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/CloseTabSheet.h"
#include "app/LumoraMainForm.h"
#include "autosave/Autosave.h"
#include "autosave/RecoveryDialog.h"
#include "autosave/RecoveryFixtures.h"
#include "autosave/RecoveryFolder.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "document/Document.h"
#include "document/ProjectFile.h"
#include "platform/SettingsStore.h"
#include "support/WindowFixture.h"

namespace lumo {
namespace {

using testing_recovery::testVersion;
using testing_recovery::versionsDigest;

// Milliseconds per minute, given to the autosave as its minute. With the default setting the tests
// expect a copy five of these after a change.
constexpr qint64 kMinute = 60000;

// Hashes the document's versions in order, so that a live document can be compared with one read
// back from a copy.
QByteArray digestOf(const Document& document) {
  std::vector<const Version*> versions;
  for (const VersionModel* v : document.versions()) versions.push_back(&v->version());
  return versionsDigest(versions);
}

// A failed read is reported with the path and error. The digest of whatever was read is still
// returned, so the comparison after it fails as well.
QByteArray digestOfFile(const QString& path) {
  const ProjectLoadResult read = loadProjectFile(path);
  EXPECT_TRUE(read.ok()) << path.toStdString() << ": " << read.error.toStdString();
  return versionsDigest(read.versions);
}

class AutosaveTest : public WindowTest {
 protected:
  // The clock and timing are set once per test, on first use. Every helper goes through here, so
  // they are in place before any document opens or any tick runs. The tests' numbers rest on these
  // values. retryMs is the 30-second wait in the failing-write test. overdueMs of one minute is
  // why an unbroken user gets a copy at six minutes. quietMs of three seconds is longer than the
  // one-second gap between that test's edits.
  Autosave& autosave() {
    Autosave& a = window().autosave();
    if (!clockSet_) {
      clockSet_ = true;
      a.setClock([this] { return now_; });
      // The tests tick themselves.
      a.setTiming({.minuteMs = kMinute, .quietMs = 3000, .overdueMs = kMinute, .retryMs = 30000, .tickMs = 3600000});
    }
    return a;
  }
  // Builds `versions` test versions, named Original and then Warm, each with a distinct last
  // argument. Returns the Document behind the new view. The clock is set first, so the document's
  // changes are timed by now_.
  Document* open(const QString& fileName, int versions = 1) {
    autosave();
    std::vector<Version> made;
    for (int i = 0; i < versions; ++i) made.push_back(testVersion(i ? "Warm" : "Original", 24, 16, 2, uint32_t(i + 1)));
    return window().openDocument(fileName, std::move(made))->model().document();
  }
  // One step that paints a few pixels of the document's first version.
  void edit(Document* document, uint8_t value = 0x55) {
    // Paints the first layer's top-left 4x4 rows between begin and commit, so the change is one
    // finished step.
    VersionModel* version = document->at(0);
    auto step = version->begin("Paint", StepKind::Region, {0}, QRect(0, 0, 4, 4));
    Bitmap& pixels = layerAs<ImageLayer>(&version->layers().at(0))->bitmap;
    for (int y = 0; y < 4; ++y) std::fill_n(pixels.mutableScanline(y), 12, value);
    step.commit();
  }
  // Ticks at `time` and lets the write it starts finish and report (the first copy
  // of a run takes a second tick, once the writer has made the session).
  void tickAt(qint64 time) {
    now_ = time;
    // Each tick is followed by settle, so a write started by the first tick has ended before the
    // second one runs.
    for (int i = 0; i < 2; ++i) {
      autosave().tick();
      settle();
    }
  }
  void settle() {
    // Deferred deletes run first, so documents of closed tabs are gone before waiting on the
    // writer. processEvents then delivers what the writer posted back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed tabs go
    autosave().writer().waitUntilIdle();
    QCoreApplication::processEvents();
  }
  QStringList copies() {
    const QString folder = autosave().sessionFolder();
    // An empty list while no session folder exists. Otherwise the names of the .lmrd files in name
    // order, which the ordered comparisons rely on.
    return folder.isEmpty() ? QStringList() : QDir(folder).entryList({"*.lmrd"}, QDir::Files);
  }
  QString copyPath(const QString& name) { return QDir(autosave().sessionFolder()).filePath(name); }
  QAction* act(const char* name) { return window().actions().action(name); }
  // Makes the given document's tab current in pgcEditor, so that Save and Close act on it.
  void activate(Document* document) {
    auto* tabs = window().findChild<QTabWidget*>("pgcEditor");
    for (int i = 0; i < tabs->count(); ++i)
      if (window().document(i) == document) tabs->setCurrentIndex(i);
  }

  // What the installed clock returns. Tests set it before editing, so change times come from it
  // too.
  qint64 now_ = 0;
  bool clockSet_ = false;
};

TEST_F(AutosaveTest, WritesACopyOnceTheIntervalIsOverAndTheUserStopped) {
  Document* document = open(root_.filePath("photo.jpg"), 2);
  now_ = 1000;
  edit(document);
  // One millisecond before five minutes after the change at 1000: nothing is written yet.
  tickAt(1000 + 5 * kMinute - 1);
  EXPECT_TRUE(copies().isEmpty());
  tickAt(1000 + 5 * kMinute);
  ASSERT_EQ(copies(), QStringList({"1.lmrd"}));
  const QByteArray first = digestOf(*document);
  EXPECT_EQ(digestOfFile(copyPath("1.lmrd")), first);

  // A change right after the snapshot is not in the copy being written...
  now_ = 2000 + 5 * kMinute;
  // This change comes after the first copy. The next interval is counted from it, giving 2000 + 5
  // minutes + 5 minutes.
  edit(document, 0x99);
  tickAt(now_);
  settle();
  EXPECT_EQ(digestOfFile(copyPath("1.lmrd")), first);
  // ...and waits for the next interval.
  tickAt(2000 + 10 * kMinute - 1);
  EXPECT_EQ(digestOfFile(copyPath("1.lmrd")), first);
  tickAt(2000 + 10 * kMinute);
  EXPECT_EQ(digestOfFile(copyPath("1.lmrd")), digestOf(*document));
  EXPECT_NE(digestOf(*document), first);
}

TEST_F(AutosaveTest, NoCopyIsTakenWhileAStrokeOrAQuestionIsUnderWay) {
  Document* document = open(root_.filePath("photo.jpg"));
  edit(document);
  {
    // An open, uncommitted step counts as a stroke under way. Cancelling it ends the stroke
    // without a change.
    auto stroke = document->at(0)->begin("Paint", StepKind::Region, {0}, QRect(0, 0, 2, 2));
    tickAt(10 * kMinute);
    EXPECT_TRUE(copies().isEmpty());
    stroke.cancel();
  }
  // A shown modal dialog holds the copy back until it is hidden.
  QDialog question(&window());
  question.setModal(true);
  question.show();
  tickAt(11 * kMinute);
  EXPECT_TRUE(copies().isEmpty());
  question.hide();
  tickAt(12 * kMinute);
  EXPECT_EQ(copies(), QStringList({"1.lmrd"}));
}

TEST_F(AutosaveTest, AUserWhoNeverStopsGetsACopyBetweenTwoChangesOnceItIsOverdue) {
  Document* document = open(root_.filePath("photo.jpg"));
  // Edits every second from 0, each ticked half a second later, so the user never rests for
  // quietMs. The copy is due at five minutes, is overdue at six, and is then taken between two
  // changes.
  for (qint64 t = 0; t <= 6 * kMinute; t += 1000) {
    now_ = t;
    edit(document, uint8_t(t / 1000));
    tickAt(t + 500);
    if (t + 500 < 6 * kMinute) {
      ASSERT_TRUE(copies().isEmpty()) << t;
    }
  }
  EXPECT_EQ(copies(), QStringList({"1.lmrd"}));
}

TEST_F(AutosaveTest, TheAutosaveCommandSetsTheMinutesAndZeroTurnsItOff) {
  QAction* command = act("ActionAutosave");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->text(), "Autosave...");
  EXPECT_TRUE(command->isEnabled());  // also while no document is open
  bool inViewMenu = false;
  for (QObject* o : command->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) inViewMenu = inViewMenu || menu->title() == "View";
  EXPECT_TRUE(inViewMenu);

  autosave();
  struct Case {
    std::optional<QString> typed;
    int minutes;
    bool refused;
  };
  // Typed text (nullopt is a cancel), the minutes expected afterwards, and whether the entry is
  // refused with a second message. Refused and cancelled entries keep the previous value, here the
  // default 5. Padded " 10 " is accepted.
  const Case cases[] = {{"abc", 5, true}, {"121", 5, true}, {"-1", 5, true}, {std::nullopt, 5, false},
                        {" 10 ", 10, false}, {"0", 0, false}};
  for (const Case& c : cases) {
    prompter_.texts.push_back(c.typed);
    prompter_.asked.clear();
    command->trigger();
    EXPECT_EQ(window().settings().fAutosaveMinutes, c.minutes) << c.typed.value_or("(cancelled)").toStdString();
    EXPECT_EQ(prompter_.asked.size(), c.refused ? 2 : 1);
    if (c.refused) {
      EXPECT_EQ(prompter_.asked.last(), "Please enter a whole number of minutes from 0 to 120.");
    }
  }
  EXPECT_EQ(store().readInt("AutosaveMinutes"), 0);  // stored at once

  // Zero turns autosave off: even after a thousand minutes no copy appears.
  Document* document = open(root_.filePath("photo.jpg"));
  edit(document);
  tickAt(1000 * kMinute);
  EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AutosaveTest, ACopyGoesWhenItsDocumentIsSavedOrClosedWithoutSaving) {
  Document* saved = open(root_.filePath("saved.jpg"));
  Document* dropped = open(root_.filePath("dropped.jpg"));
  Document* kept = open(root_.filePath("kept.jpg"));
  for (Document* d : {saved, dropped, kept}) edit(d);
  // Copies are numbered 1 to 3 in the order the documents were opened.
  for (int i = 0; i < 3; ++i) tickAt(10 * kMinute + i);  // one copy a tick
  ASSERT_EQ(copies(), QStringList({"1.lmrd", "2.lmrd", "3.lmrd"}));

  activate(saved);
  // The file name the save asks for.
  prompter_.fileNames.push_back(root_.filePath("saved.lmrd"));
  act("ActionSave")->trigger();
  settle();
  EXPECT_FALSE(saved->isModified());
  EXPECT_EQ(copies(), QStringList({"2.lmrd", "3.lmrd"}));

  activate(kept);
  // The close of `kept` is cancelled, so it stays open and keeps copy 3. Answering No for
  // `dropped` closes it unsaved and removes both its copy and its info file.
  prompter_.answers.push_back(mbCancel);
  act("ActionClose")->trigger();
  activate(dropped);
  prompter_.answers.push_back(mbNo);
  act("ActionClose")->trigger();
  settle();
  EXPECT_EQ(copies(), QStringList({"3.lmrd"}));
  EXPECT_EQ(QDir(autosave().sessionFolder()).entryList({"*.info"}, QDir::Files), QStringList({"3.info"}));
}

TEST_F(AutosaveTest, ANormalEndRemovesTheCopiesAndAClosingThatIsCancelledKeepsThem) {
  Document* document = open(root_.filePath("photo.jpg"));
  edit(document);
  tickAt(10 * kMinute);
  const QString session = autosave().sessionFolder();
  ASSERT_EQ(copies(), QStringList({"1.lmrd"}));
  prompter_.answers.push_back(mbCancel);
  // A cancelled close returns false and leaves the copy in place.
  EXPECT_FALSE(window().close());
  settle();
  EXPECT_TRUE(QFile::exists(QDir(session).filePath("1.lmrd")));
  prompter_.answers.push_back(mbNo);
  EXPECT_TRUE(window().close());
  settle();
  // A completed close removes the whole session folder, not only its copies.
  EXPECT_FALSE(QFileInfo::exists(session));
}

// Copies that an editor which no longer runs left behind.
class RecoveryOfferTest : public AutosaveTest {
 protected:
  // One document as an ended run left it: its own file name and its versions.
  struct Left {
    QString file;
    std::vector<Version> versions;
  };
  // Copy `n` of `session`, with its info.
  static void writeCopy(const RecoverySession& session, int n, const Left& document) {
    std::vector<const Version*> versions;
    for (const Version& v : document.versions) versions.push_back(&v);
    EXPECT_EQ(saveProjectFile(session.copyPath(n), versions), QString());
    QFile info(session.infoPath(n));
    EXPECT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(writeRecoveryInfo({document.file, true}));
  }
  // Creates a session in the recovery folder and writes copies numbered from 1 in the given order.
  QString leaveBehind(const std::vector<Left>& documents) {
    auto session = RecoverySession::create(recoveryFolder());
    EXPECT_TRUE(session);
    for (size_t n = 0; n < documents.size(); ++n) writeCopy(*session, int(n + 1), documents[n]);
    return session->folder();  // the lock goes with the session: its owner has ended
  }
  // The dialog's answer: uncheck the rows `unchecked`, then press `button`.
  void answerDialog(std::vector<int> unchecked, const char* button, QStringList* rows = nullptr) {
    // Queued for the next dialog the prompter shows. Captures by value, so `rows` must still point
    // at live storage when the dialog appears. Rows are recorded as columns 0, 1 and 3 joined with
    // "|". If the button leaves the dialog open, it is rejected.
    prompter_.dialogs.push_back([=](QDialog& shown) {
      auto& dialog = dynamic_cast<RecoveryDialog&>(shown);
      if (rows)
        for (int i = 0; i < dialog.lvRecoveryCopies->topLevelItemCount(); ++i) {
          const QTreeWidgetItem* item = dialog.lvRecoveryCopies->topLevelItem(i);
          *rows << QStringList({item->text(0), item->text(1), item->text(3)}).join('|');
        }
      for (int row : unchecked) dialog.lvRecoveryCopies->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
      dialog.findChild<QPushButton*>(button)->click();
      if (dialog.isVisible()) dialog.reject();  // what is left waits
      return dialog.result();
    });
  }
};

TEST_F(RecoveryOfferTest, TheCheckedCopiesAreRestoredAsModifiedDocumentsUnderTheirOwnNames) {
  const QString photo = root_.filePath("photo.jpg"), set = root_.filePath("set.lmrd");
  const std::vector<Version> photoVersions = {testVersion("Original", 20, 10, 2, 1), testVersion("Cool", 20, 10, 1, 2)};
  // Two copies: photo.jpg with two versions, and set.lmrd with one.
  const QString ended = leaveBehind({{photo, photoVersions}, {set, {testVersion("Original", 8, 8, 1, 3)}}});
  {
    QFile newer(set);  // the document's own file, changed after its copy was written
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    newer.write("x");
    newer.flush();
    // The file's time is set a minute ahead, so it is newer than its copy and its row carries the
    // note seen in column 3.
    newer.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  }
  QStringList rows;
  answerDialog({1}, "btnRestore", &rows);  // the second stays for later
  autosave().offerRecovery();
  ASSERT_EQ(prompter_.dialogsShown, QStringList({"RecoveryDialog"}));
  // Each row shows the file name, its version count and a note.
  EXPECT_EQ(rows, QStringList({"photo.jpg|2|", "set.lmrd|1|The file on disk is newer than this copy."}));

  ASSERT_EQ(window().documentCount(), 1);
  Document* restored = window().activeDocument();
  EXPECT_EQ(restored->TheFileName(), photo);
  EXPECT_TRUE(restored->isModified());
  EXPECT_TRUE(restored->holdsWholeFile());
  EXPECT_EQ(digestOf(*restored), versionsDigest(photoVersions));
  // The restored document is marked modified, which the tab shows with a trailing " *".
  EXPECT_TRUE(window().findChild<QTabWidget*>("pgcEditor")->tabText(0).endsWith(" *"));
  // Its copy moved into this run's session: safe until the next one is written.
  EXPECT_EQ(copies(), QStringList({"1.lmrd"}));
  EXPECT_EQ(digestOfFile(copyPath("1.lmrd")), versionsDigest(photoVersions));
  EXPECT_EQ(QDir(ended).entryList({"*.lmrd", "*.info"}, QDir::Files), QStringList({"2.info", "2.lmrd"}));

  // The next start offers the one left for later; discarding it asks first.
  answerDialog({}, "btnDiscard");
  // Discarding asks first. No keeps the ended copy; Yes then removes the ended folder.
  prompter_.answers = {mbNo};
  autosave().offerRecovery();
  EXPECT_TRUE(QFile::exists(QDir(ended).filePath("2.lmrd")));
  answerDialog({}, "btnDiscard");
  prompter_.answers = {mbYes};
  autosave().offerRecovery();
  EXPECT_FALSE(QFileInfo::exists(ended));
  EXPECT_EQ(window().documentCount(), 1);
  EXPECT_EQ(copies(), QStringList({"1.lmrd"}));  // this run's own copy is not offered
}

TEST_F(RecoveryOfferTest, AnotherRunningEditorsCopiesAreNeitherOfferedNorTouched) {
  // The session stays alive here, so its editor counts as still running.
  auto running = RecoverySession::create(recoveryFolder());
  ASSERT_TRUE(running);
  writeCopy(*running, 1, {"/a.jpg", {testVersion("Original", 8, 8, 1, 1)}});
  autosave().offerRecovery();
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());
  EXPECT_EQ(QDir(running->folder()).entryList({"1.*"}, QDir::Files), QStringList({"1.info", "1.lmrd"}));
}

TEST_F(RecoveryOfferTest, ADamagedCopyIsReportedAndKeptAside) {
  const QString ended = leaveBehind({{root_.filePath("broken.jpg"), {testVersion("Original", 8, 8, 1, 1)}}});
  QFile copy(QDir(ended).filePath("1.lmrd"));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Replaces the copy with a cut-short file that cannot be read at all. No dialog is offered; the
  // damage is reported by file name.
  copy.write("IMAGEENLAYERS, cut short");
  copy.close();
  autosave().offerRecovery();
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_TRUE(prompter_.asked[0].startsWith("These recovery copies are damaged and cannot be restored."));
  EXPECT_TRUE(prompter_.asked[0].endsWith("\nbroken.jpg"));
  const QStringList kept = QDir(damagedFolder(recoveryFolder())).entryList({"*.lmrd"}, QDir::Files);
  EXPECT_EQ(kept.size(), 1);
  // The copy is moved to the damaged folder and the ended folder goes away.
  EXPECT_FALSE(QFileInfo::exists(ended));
}

TEST_F(RecoveryOfferTest, ACopyDamagedInItsPixelsRestoresWhatCanBeReadAndIsKeptAside) {
  const QString file = root_.filePath("photo.jpg");
  const std::vector<Version> versions = {testVersion("Original", 40, 30, 1, 1), testVersion("Cool", 40, 30, 1, 2)};
  const QString ended = leaveBehind({{file, versions}});
  QFile copy(QDir(ended).filePath("1.lmrd"));
  ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
  const qint64 size = copy.size();
  // The 24 bytes overwritten lie 40 bytes before the end, in the last layer's pixels. The copy
  // still lists as restorable, but only one of its two versions comes back.
  copy.seek(size - 40);  // inside the last layer's compressed pixels
  copy.write(QByteArray(24, '\x5a'));
  copy.close();

  answerDialog({}, "btnRestore");
  autosave().offerRecovery();
  ASSERT_EQ(prompter_.dialogsShown, QStringList({"RecoveryDialog"}));  // its layers' outlines read well
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_TRUE(prompter_.asked[0].startsWith("The recovery copy of \"photo.jpg\" is damaged; the variants that could be"));
  ASSERT_EQ(window().documentCount(), 1);
  Document* restored = window().activeDocument();
  EXPECT_EQ(restored->count(), 1);
  EXPECT_TRUE(restored->isModified());
  EXPECT_FALSE(restored->holdsWholeFile());  // never written over its file unasked
  EXPECT_EQ(QDir(damagedFolder(recoveryFolder())).entryList({"*.lmrd"}, QDir::Files).size(), 1);
}

TEST_F(AutosaveTest, AWriteThatFailsIsToldOnceAndTriedAgainLater) {
  Document* document = open(root_.filePath("photo.jpg"));
  edit(document);
  tickAt(10 * kMinute);
  const QString session = autosave().sessionFolder();
  ASSERT_EQ(copies(), QStringList({"1.lmrd"}));
  const QByteArray written = digestOfFile(copyPath("1.lmrd"));
  // The session folder is taken away and a file put in its place.
  ASSERT_TRUE(QDir().rename(session, session + ".away"));
  {
    QFile blocker(session);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  now_ = 11 * kMinute;
  edit(document, 0x77);
  // Copy 1 is written at 10 minutes. The change at 11 minutes is due at 16 but waits for this
  // tick. The failing write is told once, then retried after retryMs of 30 seconds.
  tickAt(20 * kMinute);
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_TRUE(prompter_.asked[0].startsWith("The recovery copy of \"photo.jpg\" could not be written:\n"));
  tickAt(20 * kMinute + 29000);  // not tried again yet
  tickAt(20 * kMinute + 30000);  // tried again, failing again: not told again
  EXPECT_EQ(prompter_.asked.size(), 1);
  // The original folder is put back. The copy from before the failure is still readable.
  ASSERT_TRUE(QFile::remove(session));
  ASSERT_TRUE(QDir().rename(session + ".away", session));
  EXPECT_EQ(digestOfFile(copyPath("1.lmrd")), written);  // the earlier copy stayed whole
  // 21 minutes is the next retry after 20:30, and with the folder back it succeeds.
  tickAt(21 * kMinute);
  EXPECT_EQ(digestOfFile(copyPath("1.lmrd")), digestOf(*document));
}

}  // namespace
}  // namespace lumo
