// The "History" page and the undo commands as a user meets them: the list of steps,
// jumping to a step, the buttons, clearing, layer edits recorded as steps, and each
// version keeping its own history.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "support/WindowFixture.h"
#include "app/CloseTabSheet.h"
#include "app/HistoryPanel.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "commands/ResizeImage.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// Opens the main window with a 60 by 40 picture of colour 10,10,10, and offers helpers that read
// the history list, press its buttons and commands, and make steps the way commands do.
class HistoryTest : public WindowTest {
 protected:
  LumoraMainForm& open() {
    LumoraMainForm& w = window();
    w.resize(1200, 800);
    w.show();
    // The first pixel's value 10 is the state that "Start" goes back to.
    w.CreateEditorTab(picture("photo.png", 60, 40, QColor(10, 10, 10)), false);
    return w;
  }
  VersionView* view() { return window().ActiveImageEnView(); }
  QListWidget* list() { return window().findChild<QListWidget*>("lbHistory"); }
  QToolButton* button(const char* name) { return window().findChild<QToolButton*>(name); }
  QAction* command(const char* name) { return window().actions().action(name); }
  QStringList entries() {
    QStringList texts;
    for (int i = 0; i < list()->count(); ++i) texts << list()->item(i)->text();
    return texts;
  }
  int selectedRow() {
    const QList<QListWidgetItem*> chosen = list()->selectedItems();
    // -1 unless exactly one entry is selected.
    return chosen.size() == 1 ? list()->row(chosen.front()) : -1;
  }
  void clickEntry(int row) {
    // Scrolls the entry into view first, so the centre of its rectangle lies inside the viewport.
    list()->scrollToItem(list()->item(row));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(row)).center());
  }
  // A change as a command makes it: a step of the background's pixels.
  void change(const QString& caption, uint8_t value) {
    // Begun before the fill and committed after it, so the step holds the change to layer 0's
    // pixels under the name `caption`.
    History::Transaction step = view()->model().begin(caption, StepKind::LayerPixels, {0});
    background().fill(value);
    step.commit();
  }
  Bitmap& background() { return view()->version().Layers.background()->bitmap; }
  // The first byte of the first row, which each change fills with its value.
  int pixel() { return background().scanline(0)[0]; }
  // The colour of the picture as the view draws it, at its centre.
  int shown() {
    QApplication::processEvents();
    // Reads the drawn viewport rather than the bitmap, so the check also proves the view repaints
    // after a jump.
    const QImage image = view()->viewport()->grab().toImage();
    return qRed(image.pixel(image.rect().center()));
  }
  // The lightest text pixel drawn in entry `row` (the fills are darker than any text).
  int lightestInk(int row) {
    list()->scrollToItem(list()->item(row));
    const QImage image = list()->viewport()->grab().toImage();
    const QRect r = list()->visualItemRect(list()->item(row));
    int lightest = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) lightest = std::max(lightest, qGray(image.pixel(x, y)));
    return lightest;
  }
  void threeChanges() {
    // After these, undoing step by step goes back through pixel values 150, 100, 50 and 10.
    change("A", 50);
    change("B", 100);
    change("C", 150);
  }
};

TEST_F(HistoryTest, AFreshDocumentShowsOnlyStart) {
  open();
  EXPECT_EQ(entries(), QStringList({"Start"}));
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_FALSE(command("ActionUndo")->isEnabled());
  EXPECT_FALSE(command("ActionRedo")->isEnabled());
  // Clear history stays enabled with nothing to clear, while the clear button does not.
  EXPECT_TRUE(command("ActionClearHistory")->isEnabled());
  EXPECT_EQ(command("ActionUndo")->text(), "Undo last change");
  for (const char* name : {"btnHistoryFirst", "btnHistoryPrevious", "btnHistoryNext", "btnHistoryLast", "btnHistoryClear"})
    EXPECT_FALSE(button(name)->isEnabled()) << name;
  // The list's frame and entries follow the side panels' look.
  EXPECT_EQ(list()->frameShape(), QFrame::NoFrame);
  // Rows are 34 px high.
  EXPECT_EQ(list()->visualItemRect(list()->item(0)).height(), 34);
}

TEST_F(HistoryTest, EveryStepIsListedAndTheCommandsNameIt) {
  LumoraMainForm& w = open();
  threeChanges();
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B", "C"}));
  EXPECT_EQ(selectedRow(), 3);
  EXPECT_TRUE(command("ActionUndo")->isEnabled());
  // Undo names the step it would undo; Redo has no name while nothing can be redone.
  EXPECT_EQ(command("ActionUndo")->text(), "Undo C");
  EXPECT_EQ(command("ActionRedo")->text(), "Redo");
  for (const char* name : {"btnHistoryFirst", "btnHistoryPrevious", "btnHistoryClear"})
    EXPECT_TRUE(button(name)->isEnabled()) << name;

  // "Undo" keeps the step for "Redo"; the list follows.
  command("ActionUndo")->trigger();
  EXPECT_EQ(pixel(), 100);
  EXPECT_EQ(shown(), 100);
  // Undo keeps the entry so it can be redone; only the selection moves back one row.
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B", "C"}));
  EXPECT_EQ(selectedRow(), 2);
  EXPECT_EQ(command("ActionUndo")->text(), "Undo B");
  EXPECT_EQ(command("ActionRedo")->text(), "Redo C");
  EXPECT_TRUE(button("btnHistoryNext")->isEnabled());
  // Undoing a step marks the document modified and adds " *" to the tab caption.
  EXPECT_TRUE(view()->isModified());
  EXPECT_TRUE(w.tabAt(0)->caption().endsWith(" *"));

  command("ActionRedo")->trigger();
  EXPECT_EQ(pixel(), 150);
  EXPECT_EQ(selectedRow(), 3);
  EXPECT_FALSE(command("ActionRedo")->isEnabled());

  // A new step after an undo drops the steps that could be redone.
  command("ActionUndo")->trigger();
  // D replaces C, so the list still has four entries.
  change("D", 200);
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B", "D"}));
  EXPECT_FALSE(command("ActionRedo")->isEnabled());
}

TEST_F(HistoryTest, ClickingAnEntryJumpsToItsStateAndGreysTheLaterOnes) {
  LumoraMainForm& w = open();
  threeChanges();
  // The items before the jump, to check afterwards that the list is not rebuilt.
  std::vector<QListWidgetItem*> items;
  for (int i = 0; i < list()->count(); ++i) items.push_back(list()->item(i));

  // Clicking row 1 undoes C and B at once: pixel 50, one undo left, and Redo offers B.
  clickEntry(1);
  EXPECT_EQ(pixel(), 50);
  EXPECT_EQ(shown(), 50);
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B", "C"}));
  EXPECT_EQ(selectedRow(), 1);
  EXPECT_EQ(view()->history().undoCount(), 1);
  for (int i = 0; i < list()->count(); ++i) EXPECT_EQ(list()->item(i), items[size_t(i)]);  // the list kept as it is
  EXPECT_TRUE(command("ActionRedo")->isEnabled());
  EXPECT_EQ(command("ActionRedo")->text(), "Redo B");
  EXPECT_GT(lightestInk(0), 200);  // white up to the current state
  EXPECT_GT(lightestInk(1), 200);
  for (int row : {2, 3}) {  // grey 0x808080 after it
    EXPECT_LE(lightestInk(row), 0x80) << row;
    EXPECT_GE(lightestInk(row), 0x70) << row;
  }

  clickEntry(3);
  EXPECT_EQ(pixel(), 150);
  EXPECT_EQ(shown(), 150);
  EXPECT_EQ(selectedRow(), 3);
  EXPECT_FALSE(command("ActionRedo")->isEnabled());
  EXPECT_GT(lightestInk(3), 200);

  // The current entry needs no jump; "Start" undoes everything.
  clickEntry(3);
  // Clicking the current entry changes nothing; all three steps stay done.
  EXPECT_EQ(view()->history().undoCount(), 3);
  clickEntry(0);
  // Back to the picture's first value, 10.
  EXPECT_EQ(pixel(), 10);
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_FALSE(command("ActionUndo")->isEnabled());
  EXPECT_EQ(command("ActionUndo")->text(), "Undo last change");
}

TEST_F(HistoryTest, TheButtonsStepThroughTheHistory) {
  open();
  threeChanges();
  // First undoes every step; First, Previous and Clear are then disabled even though redo steps
  // remain.
  button("btnHistoryFirst")->click();
  EXPECT_EQ(pixel(), 10);
  EXPECT_EQ(selectedRow(), 0);
  for (const char* name : {"btnHistoryFirst", "btnHistoryPrevious", "btnHistoryClear"})
    EXPECT_FALSE(button(name)->isEnabled()) << name;
  for (const char* name : {"btnHistoryNext", "btnHistoryLast"}) EXPECT_TRUE(button(name)->isEnabled()) << name;

  button("btnHistoryLast")->click();
  EXPECT_EQ(pixel(), 150);
  EXPECT_EQ(shown(), 150);
  EXPECT_EQ(selectedRow(), 3);
  EXPECT_FALSE(button("btnHistoryNext")->isEnabled());

  // Two Previous clicks from C undo C and B, leaving pixel 50 at row 1.
  button("btnHistoryPrevious")->click();
  button("btnHistoryPrevious")->click();
  EXPECT_EQ(pixel(), 50);
  EXPECT_EQ(selectedRow(), 1);
  button("btnHistoryNext")->click();
  EXPECT_EQ(pixel(), 100);
  EXPECT_EQ(selectedRow(), 2);
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B", "C"}));

  // The keyboard chooses entries as the mouse does.
  list()->setFocus();
  // Up from row 2 selects row 1 and jumps there, so pixel 50 again.
  QTest::keyClick(list(), Qt::Key_Up);
  EXPECT_EQ(pixel(), 50);
}

TEST_F(HistoryTest, ClearingAsksFirstAndEmptiesOnlyThisVersionsLists) {
  open();
  threeChanges();
  command("ActionUndo")->trigger();
  // Marks this undone state as saved, so clearing can be checked to keep it unmodified.
  view()->model().setModified(false);

  // The prompter answers the confirmation with Cancel here and with Yes below, and records each
  // question asked.
  prompter_.answers = {mbCancel};
  button("btnHistoryClear")->click();
  EXPECT_EQ(prompter_.asked, QStringList({"Clear all history of changes?"}));
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B", "C"}));
  // Cancel keeps both the two undo steps and the one redo step.
  EXPECT_EQ(view()->history().undoCount(), 2);
  EXPECT_EQ(view()->history().redoCount(), 1);

  prompter_.answers = {mbYes};
  // The command asks as the button does; after Yes only "Start" is left and selected, and the
  // picture keeps its value 100 instead of going back to 10.
  command("ActionClearHistory")->trigger();
  EXPECT_EQ(entries(), QStringList({"Start"}));
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_FALSE(view()->history().canUndo());
  EXPECT_FALSE(view()->history().canRedo());
  EXPECT_FALSE(command("ActionUndo")->isEnabled());
  EXPECT_FALSE(command("ActionRedo")->isEnabled());
  EXPECT_EQ(pixel(), 100);  // the picture stays as it is
  EXPECT_FALSE(view()->isModified());
}

TEST_F(HistoryTest, LayerEditsOfOneKindInARowAreOneStep) {
  open();
  HistoryPanel& history = window().historyPanel();
  // Five property edits of layer 0 in a row merge into one step, whose undo goes back to before
  // the first of them.
  for (int i = 1; i <= 5; ++i)
    history.AddPropsEditedRecordToHistory([i](LayerStack& layers) {
      layers.at(0).fOpacity = 1.0 - 0.1 * i;
      layers.at(0).PosX = 10 * i;
    });
  EXPECT_EQ(entries(), QStringList({"Start", "Edit Layer Properties"}));
  EXPECT_TRUE(view()->isModified());
  EXPECT_TRUE(window().tabAt(0)->caption().endsWith(" *"));
  // The effect edits start a new step because their kind differs, and merge with each other.
  history.AddEffectsEditedRecordToHistory([](LayerStack& layers) { layers.at(0).SoftShadow.Enabled = true; });
  history.AddEffectsEditedRecordToHistory([](LayerStack& layers) { layers.at(0).SoftShadow.Radius = 7; });
  EXPECT_EQ(entries(), QStringList({"Start", "Edit Layer Properties", "Edit Layer Effects"}));
  EXPECT_EQ(command("ActionUndo")->text(), "Undo Edit Layer Effects");

  // Undo puts the stored record of the layer back in place.
  const auto layer0 = [this]() -> const Layer& { return view()->version().Layers.at(0); };
  command("ActionUndo")->trigger();
  EXPECT_FALSE(layer0().SoftShadow.Enabled);
  EXPECT_EQ(layer0().SoftShadow.Radius, 0);
  // 0.5 is the fifth edit's 1.0 - 0.1 * 5; its PosX is 10 * 5 = 50.
  EXPECT_DOUBLE_EQ(layer0().fOpacity, 0.5);
  command("ActionUndo")->trigger();
  EXPECT_DOUBLE_EQ(layer0().fOpacity, 1.0);
  EXPECT_DOUBLE_EQ(layer0().PosX, 0);
  EXPECT_EQ(pixel(), 10);  // the pixels stay with the layer
  command("ActionRedo")->trigger();
  EXPECT_DOUBLE_EQ(view()->version().Layers.at(0).fOpacity, 0.5);
  EXPECT_DOUBLE_EQ(view()->version().Layers.at(0).PosX, 50);
}

TEST_F(HistoryTest, ARunOfLayerEditsEndsWhenAnotherLayerIsEdited) {
  open();
  // Adds a second layer and selects it, so the first run of edits belongs to layer 1 until layer 0
  // is selected.
  LayerStack& layers = view()->version().Layers;
  layers.add(std::make_unique<ImageLayer>());
  layers.selectOnly(1);
  HistoryPanel& history = window().historyPanel();
  history.AddPropsEditedRecordToHistory([](LayerStack& l) { l.at(1).fOpacity = 0.5; });
  history.AddPropsEditedRecordToHistory([](LayerStack& l) { l.at(1).fOpacity = 0.4; });
  layers.selectOnly(0);
  history.AddPropsEditedRecordToHistory([](LayerStack& l) { l.at(0).fOpacity = 0.3; });
  EXPECT_EQ(entries(), QStringList({"Start", "Edit Layer Properties", "Edit Layer Properties"}));

  // The last step undoes layer 0 alone, leaving layer 1 at 0.4; the step before it puts layer 1
  // back to 1.0.
  command("ActionUndo")->trigger();
  EXPECT_DOUBLE_EQ(view()->version().Layers.at(0).fOpacity, 1.0);
  EXPECT_DOUBLE_EQ(view()->version().Layers.at(1).fOpacity, 0.4);
  command("ActionUndo")->trigger();
  EXPECT_DOUBLE_EQ(view()->version().Layers.at(1).fOpacity, 1.0);
}

TEST_F(HistoryTest, EachVersionAndDocumentShowsItsOwnHistory) {
  LumoraMainForm& w = open();
  change("A", 50);
  change("B", 100);

  // A duplicate starts from the copied state with no steps of its own.
  button("btAddVersion")->click();
  auto* versions = w.findChild<QListWidget*>("lbVersions");
  // Clicking row 1 shows the copy, whose name is built from the original's.
  QTest::mouseClick(versions->viewport(), Qt::LeftButton, {}, versions->visualItemRect(versions->item(1)).center());
  ASSERT_EQ(view()->VersionName(), "Copy 1 of Original");
  EXPECT_EQ(entries(), QStringList({"Start"}));
  // The copy has the copied pixels, 100, but a history of only "Start".
  EXPECT_EQ(pixel(), 100);
  EXPECT_FALSE(command("ActionUndo")->isEnabled());
  change("X", 200);
  EXPECT_EQ(entries(), QStringList({"Start", "X"}));

  QTest::mouseClick(versions->viewport(), Qt::LeftButton, {}, versions->visualItemRect(versions->item(0)).center());
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B"}));
  // The original keeps its list and its selection on B.
  EXPECT_EQ(selectedRow(), 2);
  command("ActionUndo")->trigger();  // acts on the shown version alone
  EXPECT_EQ(pixel(), 50);
  const std::vector<VersionView*> all = versionViews(w, 0);
  // Undoing in the original leaves the copy's step X and pixel 200 as they were.
  EXPECT_EQ(all[1]->history().undoCount(), 1);
  EXPECT_EQ(all[1]->version().Layers.background()->bitmap.scanline(0)[0], 200);

  // Another document opens with no history; going back shows the first one's.
  w.CreateEditorTab(picture("other.png"), false);
  EXPECT_EQ(entries(), QStringList({"Start"}));
  w.findChild<QTabWidget*>("pgcEditor")->setCurrentIndex(0);
  EXPECT_EQ(entries(), QStringList({"Start", "A", "B"}));
  // On return the first document's list shows the state after its undo, row 1.
  EXPECT_EQ(selectedRow(), 1);
}

TEST_F(HistoryTest, WithoutADocumentTheListDrawsNothingAndIgnoresClicks) {
  LumoraMainForm& w = open();
  change("A", 50);
  // Removing the tab leaves no active document; pgcEditorChange is called so the window updates as
  // on a tab change.
  w.findChild<QTabWidget*>("pgcEditor")->removeTab(0);
  w.pgcEditorChange();
  EXPECT_EQ(entries(), QStringList({"Start", "A"}));  // kept, but not drawn
  // Both entries stay dark, so no text is drawn.
  EXPECT_LT(lightestInk(0), 0x40);
  EXPECT_LT(lightestInk(1), 0x40);
  clickEntry(0);
  EXPECT_FALSE(command("ActionUndo")->isEnabled());
  EXPECT_FALSE(command("ActionClearHistory")->isEnabled());
  // With no document the command is disabled, and triggering it asks nothing.
  command("ActionClearHistory")->trigger();
  EXPECT_TRUE(prompter_.asked.isEmpty());
}

TEST_F(HistoryTest, AStepThatNoLongerFitsIsReportedAndKept) {
  open();
  LayerStack& layers = view()->version().Layers;
  auto extra = std::make_unique<ImageLayer>();
  extra->bitmap = Bitmap(4, 4, PixelFormat::ie24RGB);
  layers.add(std::move(extra));
  // A step of layer 1's pixels, committed with no change made.
  History::Transaction step = view()->model().begin("A", StepKind::LayerPixels, {1});
  step.commit();
  layers.remove(1);  // behind the history's back
  // The undo cannot be applied to the removed layer: one message is shown and the step stays done,
  // as the list and Undo still show.
  command("ActionUndo")->trigger();
  EXPECT_EQ(prompter_.asked.size(), 1);
  EXPECT_EQ(entries(), QStringList({"Start", "A"}));
  EXPECT_EQ(selectedRow(), 1);
  // A jump to "Start" fails the same way with a second message, and the selection goes back to row
  // 1.
  clickEntry(0);
  EXPECT_EQ(prompter_.asked.size(), 2);
  EXPECT_EQ(selectedRow(), 1);  // back on the state the picture shows
  EXPECT_TRUE(command("ActionUndo")->isEnabled());
}

TEST_F(HistoryTest, HintsAndCaptionsAreTranslated) {
  // Loads the German table before the window is built, so its hints, tab texts and step names come
  // out translated.
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "de");
  LumoraMainForm& w = open();
  EXPECT_EQ(button("btnHistoryFirst")->toolTip(), "Erster");
  EXPECT_EQ(button("btnHistoryClear")->toolTip(), "Alle löschen");
  auto* pages = w.findChild<QTabWidget*>("PageControlHistoryAndSamples");
  EXPECT_EQ(pages->tabText(pages->indexOf(pages->findChild<QWidget*>("TabSheet1"))), "Verlauf");
  w.historyPanel().AddPropsEditedRecordToHistory([](LayerStack& layers) { layers.at(0).fOpacity = 0.5; });
  EXPECT_EQ(entries(), QStringList({"Start", "Ebeneneigenschaften bearbeiten"}));
  EXPECT_EQ(command("ActionUndo")->text(), "Rückgängig Ebeneneigenschaften bearbeiten");
  // A new choice of language keeps the step's name in the caption.
  w.TranslateInterface();
  EXPECT_EQ(command("ActionUndo")->text(), "Rückgängig Ebeneneigenschaften bearbeiten");
}

TEST_F(HistoryTest, JumpingOverAnImageSizeStepRefreshesTheSizeInTheStatusBar) {
  LumoraMainForm& w = open();
  const auto sizeText = [&] { return w.findChild<QLabel*>("lblStatusSize")->text(); };
  // Answers the resize dialog by typing width 30 and accepting.
  prompter_.dialogs = {[](QDialog& dialog) {
    auto& form = dynamic_cast<TfrmResize&>(dialog);
    form.edtWidth->setText("30");  // the proportions give 20 for the height
    form.done(QDialog::Accepted);
    return form.result();
  }};
  command("ActionImageSize")->trigger();
  ASSERT_EQ(entries().size(), 2);
  EXPECT_EQ(sizeText(), " Size: 30 x 20");
  // Jumping back over the resize step shows 60 by 40 in the status bar again, and jumping forward
  // shows 30 by 20.
  clickEntry(0);
  EXPECT_EQ(sizeText(), " Size: 60 x 40");
  clickEntry(1);
  EXPECT_EQ(sizeText(), " Size: 30 x 20");
}

}  // namespace
}  // namespace lumo
