// The layers panel driven through its widgets: the opacity box, the blend list, the lock
// button, the list's selection and dragging, and what the controls show.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>

#include "LayersFixture.h"

namespace lumo {
namespace {

// Each test opens the real window through the fixture and reaches the panel's controls by their
// object names, much as a user would by clicking and typing.
class LayersPanelTest : public LayersTest {
 protected:
  template <class W = QWidget>
  W* control(const char* name) {
    // The search runs from the list's top-level window, so it finds controls anywhere in the main
    // window and not only inside the panel; on a missing name it records the name as a failure and
    // returns null.
    W* w = panel().list()->window()->findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
  }
  // Centre of a row in viewport coordinates, which is where the QTest mouse calls aim.
  QPoint rowCentre(int row) { return list()->visualRect(model()->index(row)).center(); }
};

TEST_F(LayersPanelTest, WithOnlyTheBackgroundTheConvertCardShowsAndOpacityStaysEditable) {
  open();
  select({0});
  // The refresh is called directly so that the card and the enabling follow the selection that was
  // just set.
  panel().UpdateOperationAndOpacityControls();
  EXPECT_EQ(control<QStackedWidget>("CardPanel1")->currentWidget()->objectName(), "CardConvertBackgroundToLayer");
  EXPECT_FALSE(control("cmbOperation")->isEnabled());
  EXPECT_FALSE(control("btnLock")->isEnabled());
  EXPECT_TRUE(control("edOpacity")->isEnabled());
  EXPECT_TRUE(control("lbOpacity")->isEnabled());
  EXPECT_TRUE(control("SpeedButton56")->isEnabled());
  // Converting adds one layer over the background, so the count goes from 1 to 2, layer 1 becomes
  // current, and the card switches.
  QTest::mouseClick(control<QToolButton>("btnConvertBackgroundToLayer"), Qt::LeftButton);
  EXPECT_EQ(layers().count(), 2);
  EXPECT_EQ(layers().currentIndex(), 1);
  EXPECT_EQ(control<QStackedWidget>("CardPanel1")->currentWidget()->objectName(), "CardLayerOperationAndLock");
}

TEST_F(LayersPanelTest, OpacityTypedOverThreeSelectedLayersIsOneStepAndShowsAgain) {
  open();
  addNamedLayers(3);
  select({1, 2, 3});
  // The count is taken first, so typing over three layers has to add exactly one step, not one per
  // layer or one per keystroke.
  const int steps = version().history().undoCount();
  auto* edit = control<QLineEdit>("edOpacity");
  edit->setFocus();
  edit->selectAll();
  // The box holds a percentage: typing "37" gives an fOpacity of 0.37.
  QTest::keyClicks(edit, "37");
  EXPECT_EQ(version().history().undoCount(), steps + 1);
  EXPECT_EQ(version().history().undoCaption(), "Edit Layer Properties");
  for (int i : {1, 2, 3}) EXPECT_DOUBLE_EQ(layers().at(i).fOpacity, 0.37) << i;
  EXPECT_DOUBLE_EQ(layers().at(0).fOpacity, 1.0);
  // The box is spoiled first, so its showing "37" after the refresh proves the value was read back
  // from layer 2.
  edit->setText("x");
  select({2});
  panel().UpdateOperationAndOpacityControls();
  EXPECT_EQ(edit->text(), "37");
  version().history().undo();
  for (int i : {1, 2, 3}) EXPECT_DOUBLE_EQ(layers().at(i).fOpacity, 1.0) << i;
}

TEST_F(LayersPanelTest, TheBlendListHoldsEveryOperationAndSetsThemOnTheSelectedLayers) {
  open();
  addNamedLayers(2);
  select({1, 2});
  auto* box = control<QComboBox>("cmbOperation");
  ASSERT_EQ(box->count(), 44);
  EXPECT_EQ(box->itemText(8), "Max (Lighten)");
  EXPECT_EQ(box->itemText(43), "Luminosity 2");
  // The box's positions follow the RenderOperation order, so the enum value serves as the item
  // index.
  box->setCurrentIndex(int(RenderOperation::ielMul));
  EXPECT_EQ(layers().at(1).fOperation, RenderOperation::ielMul);
  EXPECT_EQ(layers().at(2).fOperation, RenderOperation::ielMul);
}

TEST_F(LayersPanelTest, TheLockButtonLocksAndUnlocksTheSelectedLayersAndSaysWhichItWillDo) {
  open();
  addNamedLayers(2);
  // The selection takes in the background (index 0) as well as the two added layers.
  select({0, 1, 2});
  auto* lock = control<QToolButton>("btnLock");
  // The tooltip names what the next click will do.
  EXPECT_EQ(lock->toolTip(), "Lock");
  QTest::mouseClick(lock, Qt::LeftButton);
  EXPECT_TRUE(layers().at(1).fLocked);
  EXPECT_TRUE(layers().at(2).fLocked);
  EXPECT_TRUE(layers().at(0).fLocked);  // the background was locked and stays so
  EXPECT_EQ(lock->toolTip(), "Unlock");
  EXPECT_EQ(lock->accessibleName(), "Unlock");
  QTest::mouseClick(lock, Qt::LeftButton);
  EXPECT_FALSE(layers().at(1).fLocked);
  EXPECT_EQ(lock->toolTip(), "Lock");
}

TEST_F(LayersPanelTest, APathDisablesOpacityAndBlend) {
  open();
  const int index = addLayer(LayerKind::ielkPolyline, QRectF(5, 5, 50, 50));
  // The flag is set on the added polyline, and the refresh that follows is what brings the
  // controls in line with it.
  static_cast<PolylineLayer&>(layers().at(index)).fIsPath = true;
  panel().UpdateOperationAndOpacityControls();
  EXPECT_FALSE(control("edOpacity")->isEnabled());
  EXPECT_FALSE(control("cmbOperation")->isEnabled());
  EXPECT_TRUE(control("btnLock")->isEnabled());
}

TEST_F(LayersPanelTest, TheListSelectsByClickShiftCtrlAndRegionAndMovesLayersByDragging) {
  open();
  addNamedLayers(4);
  // Six rows of height keep all five entries in view, with empty space under the last one for the
  // region drag.
  list()->setMinimumHeight(6 * LayerListView::kRowHeight);  // every entry in sight
  select({4});
  QApplication::processEvents();
  // The rows run opposite to the stack, top layer first, so row r is layer 4 - r; the background's
  // entry shows an empty name.
  EXPECT_EQ(listNames(), (QStringList{"4", "3", "2", "1", ""}));
  QWidget* area = list()->viewport();
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
  EXPECT_EQ(layers().selectedIndices(), std::vector<int>{3});
  EXPECT_EQ(layers().currentIndex(), 3);
  // Shift on row 3 (layer 1) extends the selection from the current layer 3, giving 1 to 3.
  QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
  EXPECT_EQ(layers().selectedIndices(), (std::vector<int>{1, 2, 3}));
  // Ctrl on row 2 (layer 2) toggles just that layer off.
  QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
  EXPECT_EQ(layers().selectedIndices(), (std::vector<int>{1, 3}));
  // A right click selects too.
  QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, rowCentre(0));
  EXPECT_EQ(layers().selectedIndices(), std::vector<int>{4});
  // A drag from the empty part of the list over the entries selects those it meets.
  const QPoint empty(rowCentre(4).x(), list()->visualRect(model()->index(4)).bottom() + 10);
  ASSERT_FALSE(list()->indexAt(empty).isValid());
  QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, empty);
  QTest::mouseMove(area, rowCentre(3));
  QTest::mouseMove(area, rowCentre(2));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, rowCentre(2));
  // The drag crosses rows 4, 3 and 2, which are layers 0, 1 and 2.
  EXPECT_EQ(layers().selectedIndices(), (std::vector<int>{0, 1, 2}));
  // Dragging entry "1" to the top moves its layer there as one step.
  const int steps = version().history().undoCount();
  // The middle move carries the press past the drag threshold before the drop on row 0.
  QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, rowCentre(3));
  QTest::mouseMove(area, rowCentre(2));
  QTest::mouseMove(area, rowCentre(0));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
  EXPECT_EQ(listNames(), (QStringList{"1", "4", "3", "2", ""}));
  EXPECT_EQ(version().history().undoCount(), steps + 1);
  // Nothing goes below the background.
  QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
  QTest::mouseMove(area, rowCentre(2));
  QTest::mouseMove(area, rowCentre(4));
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, rowCentre(4));
  EXPECT_EQ(listNames(), (QStringList{"4", "3", "2", "1", ""}));
}

TEST_F(LayersPanelTest, ADoubleClickOnAnEntryIsOneOnItsLayer) {
  open();
  addNamedLayers(2, LayerKind::ielkText);
  select({2});
  QApplication::processEvents();
  QSignalSpy notified(view(), &ImageView::layerNotify);
  // The signal is emitted directly; with two layers, row 1 is layer 1.
  emit list()->doubleClicked(model()->index(1));  // as the list reports a double click
  // The spy may catch other notifications too, so the double-click event is searched for; its
  // arguments are the layer index, then the event.
  const auto doubleClicked = std::find_if(notified.begin(), notified.end(), [](const QList<QVariant>& args) {
    return args.at(1).value<LayerEvent>() == LayerEvent::ielDblClicked;
  });
  ASSERT_NE(doubleClicked, notified.end());
  EXPECT_EQ(doubleClicked->at(0).toInt(), 1);
}

TEST_F(LayersPanelTest, TheVisibilityButtonHidesALayerAsAStepAndEveryControlHasAName) {
  open();
  addNamedLayers(1);
  QApplication::processEvents();
  QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, list()->visibilityButtonRect(0).center());
  EXPECT_FALSE(layers().at(1).fVisible);
  EXPECT_EQ(version().history().undoCaption(), "Edit Layer Properties");
  version().history().undo();
  EXPECT_TRUE(layers().at(1).fVisible);
  // Each control must carry an accessible name and take focus by Tab.
  for (const char* name : {"btnLayerAdd", "btnLayerRemove", "btnLayerUngroup", "btnLayerGroup", "btnLayerDuplicate",
                           "btnLock", "cmbOperation", "edOpacity", "ImageEnLayerMView1"}) {
    QWidget* w = control(name);
    EXPECT_FALSE(w->accessibleName().isEmpty()) << name;
    EXPECT_NE(w->focusPolicy() & Qt::TabFocus, 0) << name;
  }
}

}  // namespace
}  // namespace lumo
