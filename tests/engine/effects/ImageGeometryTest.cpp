// Turning, mirroring, resizing and cropping a whole version: every layer goes with the
// background and keeps its place on it.
#include "engine/effects/ImageGeometry.h"

#include <QTransform>

#include "GeometryFixture.h"
#include "engine/effects/ApplyEffect.h"
#include "support/GuiEnvironment.h"

namespace lumo {
namespace {

using testing::imageLayer;
using testing::meanDifference;

// A 400 x 300 background, a 100 x 50 layer at (10, 20), a mirrored layer and a layer
// mirrored both ways near the corners.
LayerStack photo() {
  LayerStack stack;
  stack.add(imageLayer(QRectF(0, 0, 400, 300), 0));
  stack.add(imageLayer(QRectF(10, 20, 100, 50), 1));
  auto mirrored = imageLayer(QRectF(250, 200, 60, 40), 2);
  mirrored->fFlip = 1;
  stack.add(std::move(mirrored));
  auto both = imageLayer(QRectF(320, 10, 30, 70), 3);
  both->fFlip = 3;
  stack.add(std::move(both));
  return stack;
}

TEST(ImageGeometry, AQuarterTurnTurnsTheBackgroundAndCarriesEveryLayer) {
  struct Case {
    bool clockwise;
    int angle;       // of the picture's own turn
    QRectF layer1;   // where the 100 x 50 layer at (10, 20) lands
  } cases[] = {
      {true, 90, QRectF(300 - 20 - 50, 10, 50, 100)},
      {false, -90, QRectF(20, 400 - 10 - 100, 50, 100)},
  };
  for (const Case& c : cases) {
    LayerStack stack = photo();
    const QImage before = composeLayers(stack);
    rotateImage(stack, c.clockwise);
    EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 300, 400)) << c.angle;
    EXPECT_EQ(stack.background()->bitmap.width(), 300);
    EXPECT_EQ(stack.at(1).rect(), c.layer1) << c.angle;
    EXPECT_EQ(static_cast<ImageLayer&>(stack.at(1)).bitmap.width(), 50);
    // A mirror across one axis, turned, is a mirror across the other.
    EXPECT_EQ(stack.at(2).fFlip, 2) << c.angle;
    EXPECT_EQ(stack.at(3).fFlip, 3) << c.angle;
    // Pixel for pixel the picture turned.
    const QImage expected = before.transformed(QTransform().rotate(c.angle));
    EXPECT_EQ(meanDifference(composeLayers(stack), expected), 0) << c.angle;
  }
}

TEST(ImageGeometry, AFlipMirrorsTheBackgroundAndCarriesEveryLayer) {
  for (const bool horizontal : {true, false}) {
    LayerStack stack = photo();
    const QImage before = composeLayers(stack);
    flipImage(stack, horizontal);
    EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(stack.at(1).rect(), horizontal ? QRectF(400 - 10 - 100, 20, 100, 50) : QRectF(10, 300 - 20 - 50, 100, 50));
    EXPECT_EQ(stack.at(2).fFlip, 1);  // the layer's own mirror stays
    EXPECT_EQ(meanDifference(composeLayers(stack), before.mirrored(horizontal, !horizontal)), 0) << horizontal;
  }
}

// A turned layer keeps its turn as a property: turning or mirroring the picture moves
// its centre of rotation along and, for a mirror, turns it the other way.
TEST(ImageGeometry, TurnedLayersLookTheSameAfterwards) {
  LayerStack base = photo();
  auto turned = imageLayer(QRectF(150, 100, 80, 60), 4);
  turned->fRotate = 30;
  turned->fRotateCenterX = 0.25;
  turned->fRotateCenterY = 0.75;
  turned->fFlip = 1;
  base.add(std::move(turned));
  const QImage before = composeLayers(base);
  for (const bool clockwise : {true, false}) {
    LayerStack stack = base;
    rotateImage(stack, clockwise);
    EXPECT_EQ(stack.at(4).fRotate, 30);
    EXPECT_LT(meanDifference(composeLayers(stack), before.transformed(QTransform().rotate(clockwise ? 90 : -90))), 0.05);
  }
  for (const bool horizontal : {true, false}) {
    LayerStack stack = base;
    flipImage(stack, horizontal);
    EXPECT_EQ(stack.at(4).fRotate, -30);
    EXPECT_LT(meanDifference(composeLayers(stack), before.mirrored(horizontal, !horizontal)), 0.05);
  }
}

TEST(ImageGeometry, OtherKindsBecomeImageLayersBeforeTheyTurn) {
  LayerStack stack = photo();
  auto shape = std::make_unique<ShapeLayer>();
  shape->setRect(QRectF(40, 100, 80, 60));
  shape->fFillColor = 0x00FF00;
  stack.add(std::move(shape));
  rotateImage(stack, true);
  ASSERT_TRUE(stack.at(4).isImage());
  EXPECT_EQ(stack.at(4).rect(), QRectF(300 - 100 - 60, 40, 60, 80));
}

TEST(ImageGeometry, ResizingScalesEveryKindByItsRule) {
  LayerStack stack;
  stack.add(imageLayer(QRectF(0, 0, 400, 300), 0));
  stack.add(imageLayer(QRectF(10, 20, 100, 50), 1));
  auto shape = std::make_unique<ShapeLayer>();
  shape->setRect(QRectF(100, 60, 80, 40));
  shape->fBorderWidth = 1;
  shape->fAspectRatioLocked = true;
  stack.add(std::move(shape));
  auto text = std::make_unique<TextLayer>();
  text->setRect(QRectF(200, 100, 120, 30));
  text->fFont.Height = fontHeightFromSize(20);
  text->fBorderWidth = 3;
  stack.add(std::move(text));
  auto line = std::make_unique<LineLayer>();
  line->setRect(QRectF(40, 150, 200, 40));
  line->fPoints = {DPoint{10, 20}, DPoint{190, 21}};
  line->fLineWidth = 1;
  line->fShapeSize = 20;
  stack.add(std::move(line));

  struct Case {
    int width, height;
    double cx, cy;
  } cases[] = {{200, 150, 0.5, 0.5}, {200, 450, 0.5, 1.5}};
  for (const Case& c : cases) {
    LayerStack resized = stack;
    resizeImage(resized, c.width, c.height);
    const auto& background = static_cast<const ImageLayer&>(resized.at(0));
    EXPECT_EQ(background.rect(), QRectF(0, 0, c.width, c.height));
    EXPECT_EQ(background.bitmap.width(), c.width);
    EXPECT_EQ(background.bitmap.height(), c.height);
    // Positions and widths by cx, heights by cy; image pixels follow their layer's size.
    const auto& image = static_cast<const ImageLayer&>(resized.at(1));
    EXPECT_EQ(image.rect(), QRectF(10 * c.cx, 20 * c.cy, 100 * c.cx, 50 * c.cy)) << c.height;
    EXPECT_EQ(image.bitmap.width(), 50);
    EXPECT_EQ(image.bitmap.height(), int(50 * c.cy));
    // A drawn border stays drawn: 1 x 0.5 rounds to 0 and becomes 1.
    const Layer& shape = resized.at(2);
    EXPECT_EQ(shape.rect(), QRectF(100 * c.cx, 60 * c.cy, 80 * c.cx, 40 * c.cy));
    EXPECT_EQ(shape.fBorderWidth, 1);
    EXPECT_FALSE(shape.fAspectRatioLocked);
    const auto& text = static_cast<const TextLayer&>(resized.at(3));
    EXPECT_EQ(fontSizeFromHeight(text.fFont.Height), 10);
    EXPECT_EQ(text.fBorderWidth, 2);  // 1.5 to the even neighbour
    // The line's points scale where they lie on the picture.
    const auto& line = static_cast<const LineLayer&>(resized.at(4));
    EXPECT_EQ(line.fLineWidth, 1);
    EXPECT_EQ(line.fShapeSize, 10);
    EXPECT_DOUBLE_EQ(line.PosX + line.fPoints[0].x, 25);
    EXPECT_DOUBLE_EQ(line.PosY + line.fPoints[0].y, std::nearbyint(170 * c.cy));
    EXPECT_DOUBLE_EQ(line.PosX + line.fPoints[1].x, 115);
    EXPECT_DOUBLE_EQ(line.PosY + line.fPoints[1].y, std::nearbyint(171 * c.cy));
  }
}

TEST(ImageGeometry, ResizingFixesTurnedAndResizedImageLayersFirst) {
  LayerStack stack;
  stack.add(imageLayer(QRectF(0, 0, 400, 300), 0));
  auto stretched = imageLayer(QRectF(0, 0, 50, 50), 1);
  stretched->setRect(QRectF(100, 100, 100, 80));  // drawn at twice its width
  stretched->fRotate = 90;
  stack.add(std::move(stretched));
  resizeImage(stack, 800, 600);
  const auto& layer = static_cast<const ImageLayer&>(stack.at(1));
  EXPECT_EQ(layer.fRotate, 0);
  // Its turned box (80 x 100 about the same centre) at twice the size.
  EXPECT_EQ(layer.rect(), QRectF(220, 180, 160, 200));
  EXPECT_EQ(layer.bitmap.width(), 160);
  EXPECT_EQ(layer.bitmap.height(), 200);
}

TEST(ImageGeometry, AResultTooLargeLeavesTheStackAsItWas) {
  LayerStack stack = photo();
  EXPECT_THROW(resizeImage(stack, 2000000, 10), std::length_error);
  EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 400, 300));
  EXPECT_EQ(stack.background()->bitmap.width(), 400);
}

TEST(ImageGeometry, CroppingTheCanvasMovesTheLayersByTheCut) {
  LayerStack stack = photo();
  ImageEffect first(PreviewEffect::peCrop), second(PreviewEffect::peCrop);
  first.setInteger("CROP_LEFT", 30);
  first.setInteger("CROP_TOP", -20);  // adds canvas above
  first.setInteger("CROP_RIGHT", 10);
  second.setInteger("CROP_LEFT", 5);
  second.setInteger("CROP_BOTTOM", 15);
  const Bitmap expected = applyEffect(second, applyEffect(first, stack.background()->bitmap));
  cropCanvas(stack, EffectsList{{first, second}});
  EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 400 - 30 - 10 - 5, 300 + 20 - 15));
  EXPECT_TRUE(stack.background()->bitmap.samePixels(expected));
  EXPECT_EQ(stack.at(1).rect(), QRectF(10 - 35, 20 + 20, 100, 50));
  EXPECT_EQ(stack.at(3).rect(), QRectF(320 - 35, 10 + 20, 30, 70));
}

}  // namespace
}  // namespace lumo
