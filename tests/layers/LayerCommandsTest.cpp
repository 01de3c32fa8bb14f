// Every layer command of the menus on the real window: what it does, its caption, and
// undo and redo putting the stack back exactly.
#include <QMenu>

#include "LayersFixture.h"
#include "core/Workspace.h"
#include "layers/LayerCommands.h"

namespace lumo {
namespace {

// Fixture with nothing of its own: open, addNamedLayers, select, run, state, layers and version
// all come from LayersTest.
class LayerCommandsTest : public LayersTest {};

// Each case runs one menu command on a stack of the background plus three named layers, then
// checks that exactly one undo step was added with the expected caption, that the state snapshot
// changed, that undo brings the snapshot back, and that redo reproduces the changed snapshot.
TEST_F(LayerCommandsTest, EachCommandRecordsOneStepThatUndoAndRedoRestoreExactly) {
  // command is the action's object name as run() takes it; selected holds stack indices, where 0
  // is the background and 1 to 3 are the layers added below.
  struct Case {
    const char* command;
    std::vector<int> selected;  // the last is current
    const char* caption;
  };
  // Each selection gives its command something to change: for example, SendBackward and SendToBack
  // take layer 3, the topmost, and BringForward and BringToFront take layer 1, the lowest above
  // the background.
  const Case cases[] = {
      {"ActionNewLayer", {1}, "Add Layer"},
      {"ActionLayerDuplicate", {0, 1, 2}, "Duplicate Layer"},
      {"ActionLayerRemove", {0, 2}, "Remove Layer"},
      {"ActionLayerConvertToImage", {1}, "Convert to Image"},
      {"ActionLayerConvertToPolyline", {1, 2}, "Convert to Polyline"},
      {"ActionLayerGroup", {1, 2}, "Group Layers"},
      {"ActionLayerMerge", {1, 2}, "Merge Layers"},
      {"ActionLayerArrangeBringToFront", {1}, "Bring to Front"},
      {"ActionLayerArrangeBringForward", {1}, "Bring Forward"},
      {"ActionLayerArrangeSendBackward", {3}, "Send Backward"},
      {"ActionLayerArrangeSendToBack", {3}, "Send to Back"},
      {"ActionConvertBackgroundToLayer", {0}, "Convert Background to Layer"},
      {"ActionMergeAll", {2}, "Merge All Layers"},
      {"ActionRevealAll", {1}, "Reveal All"},
      {"ActionCropToSelected", {1, 2}, "Crop to Selected"},
      {"ActionLayerMaskAddEmpty", {1, 2}, "Add empty mask"},
      {"ActionLayerMaskAddGradient", {1}, "Add gradient mask"},
      {"ActionLayerMaskAddShape", {1}, "Add shape mask"},
      {"ActionLayerMaskAddText", {1}, "Add shape mask"},
  };
  open();
  addNamedLayers(3);
  layers().at(3).PosX = 390;  // reaches out of the picture, for "Reveal All"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Every case sets its own selection from scratch, and the last listed index becomes current.
    layers().deselectAll();
    for (int i : c.selected) layers().at(i).fSelected = true;
    layers().setCurrentIndex(c.selected.back());
    const QStringList before = state();
    const int steps = version().history().undoCount();
    run(c.command);
    // ASSERT rather than EXPECT: without exactly one new step, the undo below would take back some
    // other change, so the test stops here.
    ASSERT_EQ(version().history().undoCount(), steps + 1);
    EXPECT_EQ(version().history().undoCaption(), c.caption);
    const QStringList after = state();
    // A command that left the snapshot unchanged would make the undo and redo checks below prove
    // nothing.
    EXPECT_NE(after, before);
    version().history().undo();
    EXPECT_EQ(state(), before);
    // After undo, the list must again have one row per layer in the stack.
    EXPECT_EQ(listNames().size(), layers().count());
    version().history().redo();
    EXPECT_EQ(state(), after);
    // The final undo puts the stack back as it was before this case, so every case starts from the
    // same four layers.
    version().history().undo();
  }
}

// The picture is 400 by 300. With the background and one named layer, the new layer goes on top at
// index 2, fully transparent, and becomes the only selected layer and the current one.
TEST_F(LayerCommandsTest, AddingALayerGivesATransparentLayerOfThePicturesSizeSelectedAlone) {
  open();
  addNamedLayers(1);
  QTest::mouseClick(window().findChild<QToolButton*>("btnLayerAdd"), Qt::LeftButton);
  ASSERT_EQ(layers().count(), 3);
  const auto* added = layerAs<ImageLayer>(&layers().at(2));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->bitmap.width(), 400);
  EXPECT_EQ(added->bitmap.height(), 300);
  EXPECT_EQ(added->bitmap.format(), layers().background()->bitmap.format());
  ASSERT_TRUE(added->bitmap.hasAlpha());
  // Row 150, column 200 is the centre of the picture. Alpha 0 there means the layer is
  // transparent.
  EXPECT_EQ(added->bitmap.alphaScanline(150)[200], 0);
  EXPECT_EQ(layers().selectedIndices(), std::vector<int>{2});
  EXPECT_EQ(layers().currentIndex(), 2);
  EXPECT_FALSE(added->fLocked);
}

// Three selected, but the count only goes from 3 to 5: only layers 1 and 2 get copies, at 3 and 4.
// The background is then left out of the selection.
TEST_F(LayerCommandsTest, DuplicatingTheBackgroundAndTwoLayersCopiesTheTwoAndSelectsAllFour) {
  open();
  addNamedLayers(2);
  select({0, 1, 2});
  QTest::mouseClick(window().findChild<QToolButton*>("btnLayerDuplicate"), Qt::LeftButton);
  ASSERT_EQ(layers().count(), 5);
  EXPECT_EQ(layers().selectedIndices(), (std::vector<int>{1, 2, 3, 4}));
  // The copy of layer "1" keeps its name but gets a new guid.
  EXPECT_EQ(layers().at(3).fName, "1");
  EXPECT_NE(layers().at(3).fGuid, layers().at(1).fGuid);
}

TEST_F(LayerCommandsTest, RemovingNeverTakesTheBackground) {
  open();
  addNamedLayers(2);
  select({0});
  // The button state is refreshed explicitly before it is read.
  window().UpdateButtonStatus();
  EXPECT_FALSE(window().findChild<QToolButton*>("btnLayerRemove")->isEnabled());
  // With the background and layer 2 selected, only layer 2 goes: three layers become two, and
  // layer "1" stays at index 1.
  select({0, 2});
  run("ActionLayerRemove");
  EXPECT_EQ(layers().count(), 2);
  EXPECT_EQ(layers().at(1).fName, "1");
}

// A path polyline from (0,0) to (1000,1000) with a 20-wide border crosses the 200 by 200 rect
// diagonally. After Merge All, the points on that diagonal must still show the background colour,
// so the path puts nothing into the flattened picture.
TEST_F(LayerCommandsTest, MergeAllLeavesNoTraceOfAPath) {
  open();
  const int index = addLayer(LayerKind::ielkPolyline, QRectF(50, 50, 200, 200));
  auto& path = static_cast<PolylineLayer&>(layers().at(index));
  path.fIsPath = true;
  path.Points = {{0, 0}, {1000, 1000}};
  path.fBorderWidth = 20;
  run("ActionMergeAll");
  ASSERT_EQ(layers().count(), 1);
  const QImage merged = composeLayers(layers());
  for (const QPoint at : {QPoint(150, 150), QPoint(60, 60), QPoint(240, 240)})
    EXPECT_EQ(QColor(merged.pixel(at)), QColor(40, 90, 160)) << at.x();
  // Once the stack is down to one layer, the background is current.
  EXPECT_EQ(layers().currentIndex(), 0);
}

TEST_F(LayerCommandsTest, CropToSelectedWithoutSelectedLayersWarnsAndChangesNothing) {
  open();
  addNamedLayers(1);
  layers().deselectAll();
  const QStringList before = state();
  run("ActionCropToSelected");
  EXPECT_EQ(prompter_.asked, QStringList{"Select at least one layer."});
  // An unchanged snapshot shows that the refused command touched no layer.
  EXPECT_EQ(state(), before);
}

// Cutting the rect (10,20,30,40) out of the background makes a new layer with exactly that rect,
// clears those background pixels and the selection, and selects only the new layer.
TEST_F(LayerCommandsTest, LayerViaCopyAndCutTakeTheSelectedArea) {
  open();
  window().UpdateButtonStatus();
  EXPECT_FALSE(action("ActionLayerViaCopy")->isEnabled());  // no selection
  SelectionMask selection(400, 300);
  selection.addRect(QRect(10, 20, 30, 40));
  version().setSelection(selection);
  select({0});
  run("ActionLayerViaCut");
  ASSERT_EQ(layers().count(), 2);
  EXPECT_EQ(layers().at(1).rect(), QRectF(10, 20, 30, 40));
  EXPECT_EQ(version().history().undoCaption(), "Layer Via Cut");
  // Row 30, column 20 lies inside the cut rect, which spans x 10 to 40 and y 20 to 60.
  EXPECT_EQ(layers().background()->bitmap.alphaScanline(30)[20], 0);
  EXPECT_TRUE(version().version().Selection.isEmpty());
  EXPECT_EQ(layers().selectedIndices(), std::vector<int>{1});
  // Without a selection "Copy To New Layer" duplicates.
  window().layers().commands().ActionCopyToNewLayerExecute();  // a hidden command of the Edit menu
  // The cut above emptied the selection, so this call falls back to duplicating and adds a third
  // layer.
  EXPECT_EQ(layers().count(), 3);
  EXPECT_EQ(version().history().undoCaption(), "Duplicate Layer");
}

TEST_F(LayerCommandsTest, DuplicateIntoListsTheOtherTabsAndCopiesTheCurrentLayerThere) {
  open();
  window().UpdateButtonStatus();
  EXPECT_FALSE(action("ActionLayerDuplicateInto")->isEnabled());
  window().CreateEditorTab(picture("second.png", 50, 40), false);
  window().CreateEditorTab(picture("third.png", 60, 40), false);
  window().UpdateButtonStatus();
  EXPECT_TRUE(action("ActionLayerDuplicateInto")->isEnabled());
  QMenu* menu = window().actions().duplicateIntoMenu();
  QStringList captions;
  for (QAction* item : menu->actions()) captions << item->text();
  // The menu names the other tabs without their extensions. "third", created last and shown, is
  // not listed.
  EXPECT_EQ(captions, (QStringList{"photo", "second"}));
  addNamedLayers(1);
  // The first entry, "photo", is document 0. The current layer lands on top of its background at
  // index 1, with a "Paste Layer" step in that document's own history.
  menu->actions().at(0)->trigger();
  VersionModel* first = window().document(0)->current();
  ASSERT_EQ(first->layers().count(), 2);
  EXPECT_EQ(first->layers().at(1).fName, "1");
  EXPECT_EQ(first->history().undoCaption(), "Paste Layer");
}

}  // namespace
}  // namespace lumo
