// The main window as a user meets it: tabs, captions, questions at closing, status
// texts, the zoom box, keys and drops.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "support/WindowFixture.h"
#include "app/CloseTabSheet.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "document/Document.h"
#include "dialogs/ColorSelector.h"
#include "document/ProjectFile.h"
#include "platform/SettingsStore.h"

namespace lumo {
namespace {

// The lookup goes by object name and returns null when no child has it. Every later call through
// this pointer relies on the window having built the tab widget.
QTabWidget* editor(LumoraMainForm& w) { return w.findChild<QTabWidget*>("pgcEditor"); }
// The label is dereferenced without a check, so a renamed label crashes the test instead of
// failing it.
QString text(LumoraMainForm& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

// With no tab open, both status labels read zero and the zoom box and its label are disabled.
// Index 0 and index -1 both give a null view, so out-of-range indices yield null.
TEST_F(WindowTest, WithoutADocumentTheStartScreenAndZeroStatusShow) {
  LumoraMainForm& w = window();
  w.show();
  EXPECT_EQ(text(w, "lblStatusColorDepth"), " Color Depth: 0");
  EXPECT_EQ(text(w, "lblStatusSize"), " Size: 0 x 0");
  EXPECT_EQ(w.windowTitle(), "Lumora");
  EXPECT_FALSE(w.findChild<QLineEdit*>("EdZoom")->isEnabled());
  EXPECT_FALSE(w.findChild<QLabel*>("Label2")->isEnabled());
  EXPECT_FALSE(w.findChild<QToolButton*>("btnTabsList")->isVisible());
  EXPECT_TRUE(w.findChild<QWidget*>("panStartScreen")->isVisible());
  EXPECT_FALSE(editor(w)->isVisible());
  EXPECT_EQ(w.ActiveImageEnView(), nullptr);
  EXPECT_EQ(w.GetImageEnView(0), nullptr);
  EXPECT_EQ(w.GetImageEnView(-1), nullptr);
}

TEST_F(WindowTest, ADocumentShowsItsSizeAndDepthAndHidesTheStartScreen) {
  LumoraMainForm& w = window();
  w.show();
  // The picture is 400 by 300. The caption "photo" has no extension, and a new tab's version is
  // named "Original".
  VersionView* view = w.CreateEditorTab(picture("photo.png", 400, 300), false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(w.ActiveImageEnView(), view);
  EXPECT_EQ(text(w, "lblStatusSize"), " Size: 400 x 300");
  EXPECT_TRUE(text(w, "lblStatusColorDepth").startsWith(" Color Depth: "));
  EXPECT_NE(text(w, "lblStatusColorDepth"), " Color Depth: 0");
  EXPECT_EQ(w.windowTitle(), "photo - Lumora");
  EXPECT_EQ(view->VersionName(), "Original");
  EXPECT_FALSE(w.findChild<QWidget*>("panStartScreen")->isVisible());
  EXPECT_TRUE(w.findChild<QLineEdit*>("EdZoom")->isEnabled());
  EXPECT_TRUE(w.findChild<QToolButton*>("btnTabsList")->isVisible());
}

// The four tabs a to d are opened and b, at index 1, is made current. The new tab e is inserted at
// index 2, which pushes c to 3, so the order becomes a, b, e, c, d with e active.
TEST_F(WindowTest, ANewTabGoesRightAfterTheActiveOneAndBecomesActive) {
  LumoraMainForm& w = window();
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) w.CreateEditorTab(picture(name), false);
  editor(w)->setCurrentIndex(1);
  w.CreateEditorTab(picture("e.png"), false);
  EXPECT_EQ(editor(w)->currentIndex(), 2);
  EXPECT_EQ(editor(w)->tabText(2), "e");
  EXPECT_EQ(editor(w)->tabText(3), "c");
}

// One 8-by-8 layer is saved as a project under a lower-case and an upper-case name. An empty
// returned string means the save succeeded.
TEST_F(WindowTest, CaptionsAndTheRewriteCommandFollowTheFileName) {
  LumoraMainForm& w = window();
  Version version;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(8, 8, PixelFormat::ie24RGB);
  layer->Width = layer->Height = 8;
  version.Layers.add(std::move(layer));
  for (const char* name : {"set.lmrd", "SET.LMRD"})
    ASSERT_EQ(saveProjectFile(root_.filePath(name), {&version}), QString());
  struct Case {
    QString file;
    const char* caption;
    const char* rewrite;
  } cases[] = {
      {picture("photo.JPG"), "photo", "Rewrite photo.JPG"},
      {root_.filePath("set.lmrd"), "set.lmrd", "Rewrite ..."},
      {root_.filePath("SET.LMRD"), "SET", "Rewrite SET.LMRD"},  // the project test respects case
  };
  QAction* rewrite = w.actions().action("ActionRewrite");
  // Each open makes its tab current, so the caption read is always that of the file just opened. A
  // lower-case .lmrd keeps its full name and offers "Rewrite ...". The upper-case SET.LMRD is
  // handled like a picture, so it loses its extension and names itself in the item.
  for (const Case& c : cases) {
    w.CreateEditorTab(c.file, false);
    EXPECT_EQ(editor(w)->tabText(editor(w)->currentIndex()), c.caption) << c.file.toStdString();
    EXPECT_EQ(rewrite->text(), c.rewrite);
  }
  // Rewriting is the documents' command: until it exists the item stays disabled.
  EXPECT_EQ(rewrite->isEnabled(), w.actions().hasHandler(rewrite));
}

// append adds a second version that is not the one shown. Marking only that hidden version
// modified must still add " *" once the caption is refreshed.
TEST_F(WindowTest, AModifiedVersionThatIsNotShownStillMarksTheCaption) {
  LumoraMainForm& w = window();
  w.CreateEditorTab(picture("photo.png"), false);
  Version copy = w.activeVersion()->version();
  VersionModel* hidden = w.activeDocument()->append(std::move(copy));
  hidden->setModified(true);
  w.UpdateActiveTabAndRewriteMenuItem();
  EXPECT_EQ(editor(w)->tabText(0), "photo *");
}

// The fixture's prompter hands out its queued answers in turn and records each question asked.
// Each case clears the records and queues one answer. With Yes, the save dialog is cancelled, so
// Close returns false.
TEST_F(WindowTest, TheUnsavedChangesQuestionDecidesWhetherATabCloses) {
  LumoraMainForm& w = window();
  struct Case {
    bool modified;
    int answer;
    bool closes;
    bool asked;
  } cases[] = {
      {false, mbCancel, true, false},  // nothing to save: no question
      {true, mbNo, true, true},
      {true, mbCancel, false, true},
      {true, mbYes, false, true},  // Yes, then the save dialog cancelled: the tab stays
  };
  // Tabs from earlier cases stay open, so the count before each Close is taken anew.
  for (const Case& c : cases) {
    prompter_.asked.clear();
    prompter_.answers = {c.answer};
    VersionView* view = w.CreateEditorTab(picture("photo.png"), false);
    view->model().setModified(c.modified);
    const int before = w.tabCount();
    EXPECT_EQ(w.tabAt(editor(w)->currentIndex())->Close(), c.closes);
    EXPECT_EQ(w.tabCount(), c.closes ? before - 1 : before);
    EXPECT_EQ(prompter_.asked.size(), c.asked ? 1 : 0);
    if (c.asked) {
      EXPECT_EQ(prompter_.asked.value(0), "Save changes to \"photo\"?");
    }
  }
}

// Only one answer, Cancel, is queued. Closing works from the last tab back: "three" is unmodified
// and closes without a question, then "two" asks and refuses, so "one" is never reached. The
// settings and the recent-files list are written even though the close was refused.
TEST_F(WindowTest, ClosingTheWindowStopsAtTheTabThatRefusesAndStoresTheSettings) {
  LumoraMainForm& w = window();
  w.show();
  w.CreateEditorTab(picture("one.png"), false);
  w.CreateEditorTab(picture("two.png"), false)->model().setModified(true);
  w.CreateEditorTab(picture("three.png"), false);
  prompter_.answers = {mbCancel};
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(w.tabCount(), 2);  // the third closed before the second refused
  EXPECT_EQ(editor(w)->tabText(0), "one");
  EXPECT_EQ(editor(w)->tabText(1), "two *");
  SettingsStore reread(root_.filePath("settings.ini"));
  EXPECT_TRUE(reread.readInt("window_w").has_value());
  EXPECT_TRUE(QFile::exists(root_.filePath("appdata/Lumora/recent.txt")));
}

// A missing file still yields a tab that carries that path, and no message is shown. The broken
// file is a PNG signature followed by junk. It also yields a tab, but it raises one message with
// the path after a newline, leaving two tabs.
TEST_F(WindowTest, AFileThatDoesNotExistGivesAnEmptyTabAndAnUnreadableOneAMessage) {
  LumoraMainForm& w = window();
  VersionView* missing = w.CreateEditorTab(root_.filePath("gone.png"), false);
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(prompter_.asked.isEmpty());
  EXPECT_EQ(missing->TheFileName(), root_.filePath("gone.png"));

  QFile broken(root_.filePath("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\x89PNG\r\n\x1a\n not really");
  broken.close();
  ASSERT_NE(w.CreateEditorTab(broken.fileName(), false), nullptr);
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_EQ(prompter_.asked[0], "Unable to open file:\n" + broken.fileName());
  EXPECT_EQ(w.tabCount(), 2);
}

// Accepted entries set the zoom and are rewritten as a number with a percent sign, even with
// surrounding spaces or a trailing "%". Once 80 is in force, every rejected entry leaves the zoom
// at 80 and the box exactly as typed. Rejected entries include a bare "%", zero, negatives,
// letters and empty text.
TEST_F(WindowTest, TheZoomBoxTakesPositiveWholeNumbersOnly) {
  LumoraMainForm& w = window();
  w.show();
  VersionView* view = w.CreateEditorTab(picture("photo.png", 200, 100), false);
  auto* box = w.findChild<QLineEdit*>("EdZoom");
  struct Case {
    const char* typed;
    double zoom;
    const char* shown;  // the box afterwards: rewritten when taken, as typed when not
  } cases[] = {{"250", 250, "250%"}, {"120%", 120, "120%"}, {" 80% ", 80, "80%"}, {"%", 80, "%"},
               {"0", 80, "0"},       {"-5", 80, "-5"},      {"abc", 80, "abc"},   {"", 80, ""}};
  for (const Case& c : cases) {
    box->setText(c.typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(view->zoom(), c.zoom) << c.typed;
    EXPECT_EQ(box->text(), c.shown) << c.typed;
  }
}

// Each zoom action whose tag is at least 2 must set the view's zoom to that many percent and show
// it as, for example, "200%". Triggering filter 15 stores it in the settings and the view. Among
// filters 0 to 18, exactly one stays checked.
TEST_F(WindowTest, ZoomCommandsAndTheZoomFilterReachTheView) {
  LumoraMainForm& w = window();
  w.show();
  VersionView* view = w.CreateEditorTab(picture("photo.png", 200, 100), false);
  for (QAction* a : w.actions().all())
    if (a->objectName().startsWith("ActionView_") && a->property("tag").toInt() >= 2) {
      a->trigger();
      EXPECT_DOUBLE_EQ(view->zoom(), a->property("tag").toInt()) << a->objectName().toStdString();
      EXPECT_EQ(w.findChild<QLineEdit*>("EdZoom")->text(), a->property("tag").toString() + "%");
    }
  w.actions().zoomFilterAction(15)->trigger();
  EXPECT_EQ(w.settings().fZoomFilter, 15);
  EXPECT_EQ(view->zoomFilter(), ResampleFilter(15));
  int checked = 0;
  for (int f = 0; f < 19; ++f) checked += w.actions().zoomFilterAction(f)->isChecked();
  EXPECT_EQ(checked, 1);
}

// The first pass runs with no document and the second after one tab is opened. The tab opened at
// the end of the second pass is not checked. Actions that open submenus are skipped.
TEST_F(WindowTest, NoEnabledCommandLacksAHandler) {
  LumoraMainForm& w = window();
  w.show();
  for (int open = 0; open < 2; ++open) {
    for (QAction* a : w.actions().all())
      if (a->isEnabled() && !a->menu()) {
        EXPECT_TRUE(w.actions().hasHandler(a)) << a->objectName().toStdString();
      }
    w.CreateEditorTab(picture("photo.png"), false);
  }
}

// The window must be active and the view focused for the key clicks to reach it. With only the
// background, Right leaves layer 0 at x 0. The added 10-by-10 layer is selected alone, so Right
// once and Down twice move it to (1, 2). Once locked, it ignores Left.
TEST_F(WindowTest, ArrowKeysMoveTheSelectedLayersButNeverTheBackground) {
  LumoraMainForm& w = window();
  w.show();
  VersionView* view = w.CreateEditorTab(picture("photo.png", 100, 100), false);
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  view->setFocus();
  LayerStack& layers = view->version().Layers;
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(layers.at(0).PosX, 0);
  auto top = std::make_unique<ImageLayer>();
  top->bitmap = Bitmap(10, 10, PixelFormat::ie24RGB);
  top->Width = top->Height = 10;
  layers.add(std::move(top));
  layers.selectOnly(1);
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(layers.at(1).PosX, 1);
  EXPECT_EQ(layers.at(1).PosY, 2);
  layers.at(1).fLocked = true;
  QTest::keyClick(view, Qt::Key_Left);
  EXPECT_EQ(layers.at(1).PosX, 1);
  // Kept out of the history, but a change: the caption says so and closing would ask.
  EXPECT_TRUE(view->isModified());
  EXPECT_EQ(editor(w)->tabText(0), "photo *");
  EXPECT_FALSE(view->history().canUndo());
}

// Each lbVersionsUpdate emission is counted as one opened file, and the abort button is clicked at
// the third. So three of the six files get tabs. Afterwards the button is hidden and NeedAbort is
// reset.
TEST_F(WindowTest, TheAbortButtonStopsOpeningDroppedFiles) {
  LumoraMainForm& w = window();
  w.show();
  QStringList files;
  for (int i = 0; i < 6; ++i) files << picture(QStringLiteral("drop%1.png").arg(i));
  int opened = 0;
  QObject::connect(&w.seams(), &ProgramSeams::lbVersionsUpdate, &w, [&] {
    if (++opened == 3) w.findChild<QToolButton*>("btnAbort")->click();
  });
  w.openFiles(files);
  EXPECT_EQ(w.tabCount(), 3);
  EXPECT_FALSE(w.findChild<QToolButton*>("btnAbort")->isVisible());
  EXPECT_FALSE(w.NeedAbort);
}

// The geometry is fixed before full screen so the return can be compared exactly. Full screen
// hides the left panel and the status bar, and the second trigger shows the panel again and
// restores the same rectangle.
TEST_F(WindowTest, FullScreenAndBackRestoreTheWindow) {
  LumoraMainForm& w = window();
  w.show();
  w.CreateEditorTab(picture("photo.png"), false);
  w.setGeometry(100, 80, 900, 600);
  const QRect before = w.geometry();
  QAction* full = w.actions().action("ActionFullScreen");
  full->trigger();
  EXPECT_TRUE(w.isFullScreen());
  EXPECT_FALSE(w.findChild<QWidget*>("PanelLeft")->isVisible());
  EXPECT_FALSE(w.findChild<QWidget*>("pnlStatus")->isVisible());
  full->trigger();
  EXPECT_FALSE(w.isFullScreen());
  EXPECT_TRUE(w.findChild<QWidget*>("PanelLeft")->isVisible());
  EXPECT_EQ(w.geometry(), before);
}

// Both the maximised and the normal state are tried, each with a wake-up and then a hand-over.
// Each must undo the minimising and return to that state, not always to normal. Every hand-over
// opens the photo again.
TEST_F(WindowTest, AWakeUpOrHandOverRestoresTheWindowAsItWasBeforeMinimising) {
  LumoraMainForm& w = window();
  w.show();
  const QString photo = picture("photo.png");
  for (const bool maximised : {true, false}) {
    SCOPED_TRACE(maximised);
    w.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    for (const bool handOver : {false, true}) {
      w.showMinimized();
      ASSERT_TRUE(w.isMinimized());
      if (handOver) w.handOverFile(photo);
      else w.wakeUp();
      EXPECT_FALSE(w.isMinimized());
      EXPECT_EQ(w.isMaximized(), maximised);
      EXPECT_TRUE(w.isVisible());
    }
  }
}

// The only tab is unmodified, so ActionClose needs no answer. The start screen and the zero size
// come back.
TEST_F(WindowTest, ClosingTheLastTabShowsTheStartScreenAgain) {
  LumoraMainForm& w = window();
  w.show();
  w.CreateEditorTab(picture("photo.png"), false);
  w.actions().action("ActionClose")->trigger();
  EXPECT_EQ(w.tabCount(), 0);
  EXPECT_TRUE(w.findChild<QWidget*>("panStartScreen")->isVisible());
  EXPECT_EQ(text(w, "lblStatusSize"), " Size: 0 x 0");
}

// The window must exist first because it sets up the selector. The local prompter overrides only
// execDialog, so askColor builds its own dialog. Here the dialog is filled with the hex text and
// confirmed with OK. The fixture's prompter is put back before the local one goes out of scope.
TEST_F(WindowTest, ColourQuestionsAreAnsweredInTheProgramsColourSelector) {
  window();  // the window sets up the selector
  // Only dialogs are answered here: the colour question itself is the program's own.
  struct DialogsOnly : Prompter {
    int execDialog(QDialog& dialog) override {
      auto* selector = dynamic_cast<TfrmColorSelector*>(&dialog);
      EXPECT_NE(selector, nullptr);
      if (!selector) return QDialog::Rejected;
      selector->show();
      selector->edHex->setText("#00FF7F");
      selector->Button1->click();  // "OK"
      return selector->result();
    }
  } answering;
  setPrompter(&answering);
  const std::optional<TColor> chosen = prompter().askColor(clWhite);
  setPrompter(&prompter_);
  EXPECT_EQ(chosen, rgbColor(0x00, 0xFF, 0x7F));
}

}  // namespace
}  // namespace lumo
