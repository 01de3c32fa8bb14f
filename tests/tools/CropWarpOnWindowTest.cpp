// The crop and warp tools used with the mouse and the keys on the real window: the
// picture, the buttons of their pages and the history.
#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "engine/effects/PerspectiveCrop.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/view/tools/CropTool.h"
#include "engine/view/tools/WarpTool.h"
#include "settings/MainSettings.h"
#include "tools/CropAreaPage.h"
#include "tools/WarpAreaPage.h"

namespace lumo {
namespace {

// Drives the crop and warp pages through the window's own buttons, mouse and keys, reading the
// results back from the tools, the background bitmap and the history.
class CropWarpTest : public ToolsTest {
 protected:
  // The window with a 400 x 300 picture of a diagonal gradient, so every move shows.
  void openGradient() {
    // The window and photo come first; only then is the background's bitmap replaced, so the tests
    // work on a known 400 × 300 picture.
    open();
    QImage picture(400, 300, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 400, 300);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, QColor(255, 200, 40));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    // Without updateImage the view would keep showing the photo that was opened.
    view()->version().Layers.background()->bitmap = fromQImage(picture);
    view()->updateImage();
  }
  QSize pictureSize() {
    const Bitmap& b = view()->version().Layers.background()->bitmap;
    return {b.width(), b.height()};
  }
  // Null when the window has no such button.
  QPushButton* pushButton(const char* name) { return window().findChild<QPushButton*>(name); }
  // Keys go to the view's viewport, where the tools receive them.
  void key(int k) { QTest::keyClick(view()->viewport(), Qt::Key(k)); }
  CropAreaPage& cropPage() { return palette().cropPage(); }
  WarpAreaPage& warpPage() { return palette().warpPage(); }
};

// Worked through: the drag gives corners (50, 40) and (250, 200); the right side's grip at y (40 +
// 200) / 2 = 120 moves to x 270, so the crop is 220 × 160 and the layer at (100, 100) ends at (50,
// 60).
TEST_F(CropWarpTest, ADraggedAreaIsCroppedByEnterAsOneStepAndTheLayersKeepTheirPlace) {
  openGradient();
  const int layer = addLayer(LayerKind::ielkShape, {100, 100, 80, 60});
  // The background is made the only selected and current layer, so the crop is applied to it.
  view()->version().Layers.selectOnly(0);
  view()->version().Layers.setCurrentIndex(0);
  QTest::mouseClick(button("btnCropAreaTool"), Qt::LeftButton);
  EXPECT_EQ(pages()->currentWidget()->objectName(), "TabCardCropAreaTool");
  ASSERT_EQ(view()->tool(), &cropPage().tool());
  EXPECT_FALSE(pushButton("btnOK_Crop")->isEnabled());
  EXPECT_FALSE(pushButton("btnCancel_Crop")->isEnabled());
  // The count is taken after the tool was chosen, so only the crop itself is counted.
  const int steps = view()->history().undoCount();

  drag(shown({50, 40}), shown({250, 200}));
  EXPECT_TRUE(pushButton("btnOK_Crop")->isEnabled());
  EXPECT_TRUE(pushButton("btnCancel_Crop")->isEnabled());
  // A side grip moves its side only.
  drag(shown({250, 120}), shown({270, 120}));
  const Quad& q = cropPage().tool().corners();
  EXPECT_NEAR(q[0].x(), 50, 1.5);
  EXPECT_NEAR(q[2].x(), 270, 1.5);
  EXPECT_NEAR(q[2].y(), 200, 1.5);

  key(Qt::Key_Return);
  EXPECT_NEAR(pictureSize().width(), 220, 2);
  EXPECT_NEAR(pictureSize().height(), 160, 2);
  EXPECT_NEAR(view()->version().Layers.at(layer).PosX, 50, 2);
  EXPECT_NEAR(view()->version().Layers.at(layer).PosY, 60, 2);
  EXPECT_EQ(view()->history().undoCount(), steps + 1);
  EXPECT_EQ(view()->history().undoCaption(), "Crop");
  EXPECT_FALSE(pushButton("btnOK_Crop")->isEnabled());
  EXPECT_FALSE(cropPage().tool().cropping());

  // Undo brings back both the picture size and the layer's old place.
  window().actions().action("ActionUndo")->trigger();
  EXPECT_EQ(pictureSize(), QSize(400, 300));
  EXPECT_EQ(view()->version().Layers.at(layer).PosX, 100);
}

// Both tools, each cancelled once by Escape and once by its Cancel button.
TEST_F(CropWarpTest, EscapeAndCancelDropTheAreaAndLeaveNoStep) {
  openGradient();
  for (const char* tool : {"btnCropAreaTool", "btnWarpAreaTool"}) {
    QTest::mouseClick(button(tool), Qt::LeftButton);
    const int steps = view()->history().undoCount();
    const char* cancel = QByteArray(tool) == "btnCropAreaTool" ? "btnCancel_Crop" : "btnCancel_Warp";
    // Once with Escape, once with the page's button.
    for (const bool escape : {true, false}) {
      drag(shown({60, 60}), shown({200, 180}));
      ASSERT_TRUE(pushButton(cancel)->isEnabled()) << tool;
      if (escape)
        key(Qt::Key_Escape);
      else
        QTest::mouseClick(pushButton(cancel), Qt::LeftButton);
      EXPECT_FALSE(pushButton(cancel)->isEnabled()) << tool << escape;
      // Return after a cancel checks that nothing of the dropped area is left to apply.
      key(Qt::Key_Return);  // nothing in progress: nothing applied
      EXPECT_EQ(pictureSize(), QSize(400, 300)) << tool;
      EXPECT_EQ(view()->history().undoCount(), steps) << tool << escape;
    }
  }
}

// In the perspective mode the top right corner moves alone instead of dragging its sides with it.
TEST_F(CropWarpTest, APerspectiveCropStraightensTheDraggedCornersWithTheOkButton) {
  openGradient();
  QTest::mouseClick(button("btnCropAreaTool"), Qt::LeftButton);
  cropPage().cmbCropType->setCurrentIndex(1);
  EXPECT_EQ(cropPage().tool().mode(), CropMode::Perspective);
  drag(shown({50, 40}), shown({250, 200}));
  drag(shown({250, 40}), shown({230, 70}));  // the top right corner, freely
  const Quad quad = cropPage().tool().corners();
  EXPECT_NEAR(quad[1].x(), 230, 1.5);
  EXPECT_NEAR(quad[1].y(), 70, 1.5);
  EXPECT_NEAR(quad[0].x(), 50, 1.5);
  QTest::mouseClick(pushButton("btnOK_Crop"), Qt::LeftButton);
  // The size of the result is whatever perspectiveCropSize works out for the dragged corners.
  EXPECT_EQ(pictureSize(), perspectiveCropSize(quad));
  EXPECT_EQ(view()->history().undoCaption(), "Crop");
}

// 12 grips is the default; the second warp type fixes the count at 4 and greys out the grip-count
// choice.
TEST_F(CropWarpTest, TheWarpTypeAndGripCountFollowThePage) {
  open();
  MainSettings& settings = window().settings();
  QTest::mouseClick(button("btnWarpAreaTool"), Qt::LeftButton);
  WarpTool& tool = warpPage().tool();
  EXPECT_EQ(tool.gripCount(), 12);
  EXPECT_EQ(warpPage().cmbGripCount->currentText(), "12");
  warpPage().cmbWarpType->setCurrentIndex(1);
  EXPECT_EQ(tool.gripCount(), 4);
  EXPECT_FALSE(warpPage().cmbGripCount->isEnabled());
  EXPECT_FALSE(warpPage().lblGripCount->isEnabled());
  EXPECT_TRUE(tool.look.hint.contains("tint"));
  warpPage().cmbWarpType->setCurrentIndex(0);
  EXPECT_EQ(tool.gripCount(), 12);
  EXPECT_TRUE(warpPage().cmbGripCount->isEnabled());
  warpPage().cmbGripCount->setCurrentIndex(1);
  // The grip count chosen on the page is stored in the settings, which is what the next choice of
  // the tool reads.
  EXPECT_EQ(settings.fCurrentWarpToolGripCount, 8);
  // The next choice of the tool uses 8 grips.
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  QTest::mouseClick(button("btnWarpAreaTool"), Qt::LeftButton);
  EXPECT_EQ(warpPage().cmbGripCount->currentText(), "8");
  drag(shown({100, 80}), shown({300, 220}));
  EXPECT_EQ(tool.grips().size(), 8u);
}

// Run twice: once the warp joins the step made by choosing the tool, once a layer added in between
// makes the warp a step of its own.
TEST_F(CropWarpTest, AWarpJoinsTheStepOfChoosingTheToolOrMakesItsOwnAfterAnother) {
  for (const bool stepBetween : {false, true}) {
    openGradient();
    const Bitmap before = view()->version().Layers.background()->bitmap;
    const int steps = view()->history().undoCount();
    QTest::mouseClick(button("btnWarpAreaTool"), Qt::LeftButton);
    EXPECT_EQ(view()->history().undoCount(), steps + 1);  // chosen, even before any warp
    EXPECT_EQ(view()->history().undoCaption(), "Warp / Perspective");
    if (stepBetween) {
      addLayer(LayerKind::ielkShape, {10, 10, 20, 20});
      // The new shape is on top, so the background is made current again before warping.
      view()->version().Layers.setCurrentIndex(0);
    }
    drag(shown({100, 80}), shown({300, 220}));
    ASSERT_EQ(warpPage().tool().grips().size(), 12u);
    // The area from x 100 to 300 has 12 grips, four to a side with the corners shared, so the top
    // side's second grip sits at 100 + 200 / 3 ≈ 166.67; it moves 30 pixels up.
    drag(shown({166.67, 80}), shown({166.67, 50}));  // a grip of the top side, up
    EXPECT_FALSE(warpPage().tool().preview().isNull());
    EXPECT_TRUE(pushButton("btnOK_Warp")->isEnabled());
    key(Qt::Key_Return);
    EXPECT_FALSE(pushButton("btnOK_Warp")->isEnabled());
    const Bitmap& after = view()->version().Layers.background()->bitmap;
    // Above the old top side the picture now shows what was below it; far away nothing moved.
    EXPECT_NE(std::memcmp(after.scanline(70) + 3 * 166, before.scanline(70) + 3 * 166, 3), 0);
    // Row 280 is well below the area's bottom at 220.
    EXPECT_EQ(std::memcmp(after.scanline(280), before.scanline(280), 3 * 400), 0);
    // With a step between: the tool's step, the layer's, and the warp's own.
    EXPECT_EQ(view()->history().undoCount(), steps + (stepBetween ? 3 : 1)) << stepBetween;
    window().actions().action("ActionUndo")->trigger();
    const Bitmap& undone = view()->version().Layers.background()->bitmap;
    EXPECT_EQ(std::memcmp(undone.scanline(70), before.scanline(70), 3 * 400), 0) << stepBetween;
    // The step in between stays when the warp alone is undone.
    EXPECT_EQ(view()->version().Layers.count(), stepBetween ? 2 : 1);
  }
}

// A command, not a drag, offers the whole 400 × 300 layer as the area, with the hint it gives.
TEST_F(CropWarpTest, ACommandOffersTheWholeLayerWithItsOwnHint) {
  open();
  cropPage().offerArea(QRectF(0, 0, 400, 300), "Resize crop area and press ENTER to apply, or ESC to cancel");
  EXPECT_EQ(view()->tool(), &cropPage().tool());
  EXPECT_TRUE(pushButton("btnOK_Crop")->isEnabled());
  EXPECT_EQ(cropPage().tool().corners()[2], QPointF(400, 300));
  EXPECT_EQ(cropPage().tool().look.hint, "Resize crop area and press ENTER to apply, or ESC to cancel");
  // A first argument of 1 gives the perspective warp with its 4 grips.
  warpPage().offerArea(1, QRectF(0, 0, 400, 300), "Tint the image by dragging the points. Press ENTER to apply or ESC to cancel.");
  EXPECT_EQ(view()->tool(), &warpPage().tool());
  EXPECT_TRUE(warpPage().tool().perspective());
  EXPECT_EQ(warpPage().tool().grips().size(), 4u);
  EXPECT_TRUE(pushButton("btnOK_Warp")->isEnabled());
  EXPECT_FALSE(pushButton("btnOK_Crop")->isEnabled());  // the crop went when the tool changed
}

}  // namespace
}  // namespace lumo
