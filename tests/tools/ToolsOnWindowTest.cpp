// Each tool of the palette used with the mouse on the real window's view: what the user
// sees change, in the view, the status bar and the history.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "engine/view/tools/HandTool.h"
#include "engine/view/tools/LayerTool.h"
#include "engine/view/tools/RulerTool.h"
#include "tools/RulerPage.h"
#include "tools/ZoomPage.h"

namespace lumo {
namespace {

class ToolsOnWindowTest : public ToolsTest {
 protected:
  // Reads the zoom edit box that the test expects to track the view's zoom, rounded to a whole
  // number and followed by "%".
  QString zoomShown() { return window().findChild<QLineEdit*>("EdZoom")->text(); }
};

TEST_F(ToolsOnWindowTest, TheZoomToolZoomsWhereClickedAndTheStatusBarFollows) {
  open();
  QTest::mouseClick(button("btnZoomTool"), Qt::LeftButton);
  view()->setZoom(300);  // larger than the view, so the point clicked can stay under the mouse
  const double before = view()->zoom();
  const QPoint at = shown({100, 80});
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // One click with the zoom tool multiplies the zoom by 1.5, so from 300 the test expects 450.
  EXPECT_NEAR(view()->zoom(), before * 1.5, 1e-9);
  EXPECT_EQ(zoomShown(), QString::number(qRound(view()->zoom())) + "%");
  // Mapping the clicked viewport point back to the picture must land within a pixel of (100, 80),
  // so the zoom stays anchored where the user clicked.
  const QPointF under = view()->viewToImage(at);
  EXPECT_NEAR(under.x(), 100, 1);
  EXPECT_NEAR(under.y(), 80, 1);
  // The page's buttons.
  palette().zoomPage().btn100zoom->click();
  EXPECT_EQ(zoomShown(), "100%");
  palette().zoomPage().btnFitArea->click();
  // Fit Area picks a zoom from the view's size, so the test only checks that it moved off 100 and
  // that the box shows it.
  EXPECT_NE(view()->zoom(), 100);
  EXPECT_EQ(zoomShown(), QString::number(qRound(view()->zoom())) + "%");
  // "Full Screen" on the zoom page turns full screen on.
  palette().zoomPage().btnFullScreen->click();
  EXPECT_TRUE(window().isFullScreen());
  // Full screen is turned off again before the test ends.
  window().SetFullScreen(false);
}

TEST_F(ToolsOnWindowTest, TheHandDragsThePicture) {
  open();
  QTest::mouseClick(button("btnHandTool"), Qt::LeftButton);
  view()->setZoom(400);
  // Scroll positions before the drag; zoom 400 makes the picture larger than the view, so both
  // bars have room to move.
  const QPoint from(view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value());
  drag(QPoint(300, 200), QPoint(250, 170));
  // The mouse moves by (-50, -30) and the picture follows it, so the scroll bars move the opposite
  // way, by (+50, +30).
  EXPECT_EQ(QPoint(view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value()) - from,
            QPoint(50, 30));
}

TEST_F(ToolsOnWindowTest, TheRulerMeasuresAnAngleOnThePicture) {
  open();
  QTest::mouseClick(button("btnRulerTool"), Qt::LeftButton);
  // The ruler type chosen here must give the single angle reading checked below.
  palette().rulerPage().cmbRulerType->setCurrentIndex(3);
  auto* ruler = dynamic_cast<RulerTool*>(view()->tool());
  ASSERT_NE(ruler, nullptr);
  const QImage before = view()->viewport()->grab().toImage();
  drag(shown({200, 150}), shown({300, 150}));
  // The drag gives the first two points and the click the third; from (200,150) one arm goes right
  // to (300,150) and the other up to (200,50), a right angle.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({200, 50}));
  EXPECT_EQ(ruler->values(), QStringList({"Angle: 90.0°"}));
  // It is drawn over the picture, and goes when another tool is chosen.
  EXPECT_NE(view()->viewport()->grab().toImage(), before);
  QTest::mouseClick(button("btnHandTool"), Qt::LeftButton);
  // Choosing another tool clears the ruler's points, so the viewport grab matches the one taken
  // before measuring.
  EXPECT_TRUE(ruler->points().empty());
  EXPECT_EQ(view()->viewport()->grab().toImage(), before);
}

TEST_F(ToolsOnWindowTest, TheLayerToolMovesALayerAsOneStepOfTheHistory) {
  open();
  const int layer = addLayer(LayerKind::ielkShape, {100, 100, 80, 60});
  // Only the background is selected, so the drag below must still pick the shape under the mouse.
  view()->version().Layers.selectOnly(0);
  view()->updateImage();
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  const int refreshes = window().refreshCount();
  auto* history = window().findChild<QListWidget*>("lbHistory");
  const int entries = history->count();
  // (140,130) is inside the shape's rect of 100..180 by 100..160; the drag moves it by (30, 20),
  // from (100,100) to (130,120).
  drag(shown({140, 130}), shown({170, 150}));
  const Layer& moved = view()->version().Layers.at(layer);
  EXPECT_NEAR(moved.PosX, 130, 1);
  EXPECT_NEAR(moved.PosY, 120, 1);
  EXPECT_EQ(view()->history().undoCaption(), "Move Layer");
  EXPECT_EQ(history->count(), entries + 1);
  EXPECT_EQ(history->item(history->count() - 1)->text(), "Move Layer");
  EXPECT_EQ(window().refreshCount(), refreshes + 1);  // the window refreshed once, at the end
  EXPECT_TRUE(view()->isModified());
  window().actions().action("ActionUndo")->trigger();
  // One undo restores the exact starting position, since the whole drag was recorded as one step.
  EXPECT_NEAR(view()->version().Layers.at(layer).PosX, 100, 1e-9);
}

TEST_F(ToolsOnWindowTest, EscapeCancelsADragWithoutDeselectingAndSpaceTypesInAnEditBox) {
  LumoraMainForm& w = open();
  w.activateWindow();
  // Key clicks below reach the view only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const int layer = addLayer(LayerKind::ielkShape, {100, 100, 80, 60});
  view()->updateImage();
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  // A 20 x 20 selection in the corner; if Escape ran "Deselect" it would come back empty.
  SelectionMask selection(400, 300);
  selection.addRect(QRect(0, 0, 20, 20));
  view()->model().setSelection(selection);
  view()->setFocus();
  auto* tool = dynamic_cast<LayerTool*>(view()->tool());
  ASSERT_NE(tool, nullptr);
  QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({140, 130}));
  QTest::mouseMove(view()->viewport(), shown({150, 140}));
  QTest::mouseMove(view()->viewport(), shown({190, 170}));
  // A press and two moves are needed before the layer tool counts it as a drag.
  ASSERT_TRUE(tool->dragging());
  QTest::keyClick(view(), Qt::Key_Escape);
  EXPECT_FALSE(tool->dragging());
  EXPECT_FALSE(view()->version().Selection.isEmpty());  // "Deselect" did not run
  QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({190, 170}));
  // The release after Escape must not apply the move: the rect is unchanged and the last undo step
  // is still the layer's addition.
  EXPECT_EQ(view()->version().Layers.at(layer).rect(), QRectF(100, 100, 80, 60));
  EXPECT_EQ(view()->history().undoCaption(), "Add Layer");

  // Space in an edit box is a space; the view's tool stays.
  auto* zoomBox = w.findChild<QLineEdit*>("EdZoom");
  zoomBox->setFocus();
  zoomBox->setText("12");
  zoomBox->setCursorPosition(2);
  QTest::keyClick(zoomBox, Qt::Key_Space);
  EXPECT_EQ(zoomBox->text(), "12 ");
  // The space went into the box as text, and the view's active tool is still the same layer tool.
  EXPECT_EQ(view()->activeTool(), tool);
}

}  // namespace
}  // namespace lumo
