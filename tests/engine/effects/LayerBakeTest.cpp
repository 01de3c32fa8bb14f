// A layer's flip, size and rotation moved into its pixels: the layer looks the same.
#include "engine/effects/LayerBake.h"

#include "GeometryFixture.h"
#include "support/GuiEnvironment.h"

namespace lumo {
namespace {

using testing::imageLayer;
using testing::meanDifference;

// `layer` alone over a 200 x 160 background.
LayerStack over(std::unique_ptr<Layer> layer) {
  // The background always goes in first, so the added layer is at index 1, which is where second()
  // looks.
  LayerStack stack;
  stack.add(imageLayer(QRectF(0, 0, 200, 160), 0));
  stack.add(std::move(layer));
  return stack;
}

// The cast only holds while the layer at index 1 is an image layer, as every call here makes it.
ImageLayer& second(LayerStack& stack) { return static_cast<ImageLayer&>(stack.at(1)); }

TEST(LayerBake, AFlipGoesIntoThePixels) {
  for (const uint8_t flip : {1, 2, 3}) {
    auto layer = imageLayer(QRectF(30, 20, 90, 70), 1);
    layer->fFlip = flip;
    // The turn is set so the test can check that baking the mirror leaves fRotate as it was.
    layer->fRotate = 20;  // a turn stays a property and still fits
    LayerStack stack = over(std::move(layer));
    const QImage before = composeLayers(stack);
    bakeLayerFlip(second(stack));
    EXPECT_EQ(second(stack).fFlip, 0);
    EXPECT_EQ(second(stack).fRotate, 20);
    // The bar is an exact zero: once the mirror is moved into the pixels, the composite matches to
    // the level.
    EXPECT_EQ(meanDifference(composeLayers(stack), before), 0) << int(flip);
  }
}

TEST(LayerBake, ASizeGoesIntoThePixels) {
  auto layer = imageLayer(QRectF(0, 0, 40, 30), 1);
  // A 40 x 30 bitmap drawn 120.4 wide: fixing rounds the width to 120 and resamples the bitmap to
  // 120 x 90, so the pixels can differ slightly.
  layer->setRect(QRectF(20, 10, 120.4, 90));
  LayerStack stack = over(std::move(layer));
  const QImage before = composeLayers(stack);
  fixLayerSize(second(stack));
  EXPECT_EQ(second(stack).rect(), QRectF(20, 10, 120, 90));
  EXPECT_EQ(second(stack).bitmap.width(), 120);
  EXPECT_EQ(second(stack).bitmap.height(), 90);
  EXPECT_EQ(second(stack).bitmap.format(), PixelFormat::ie24RGB);
  EXPECT_LT(meanDifference(composeLayers(stack), before), 0.5);
}

TEST(LayerBake, ARotationGoesIntoThePixels) {
  auto layer = imageLayer(QRectF(50, 40, 90, 60), 1);
  layer->fRotate = 35;
  layer->fRotateCenterX = 0.3;
  layer->fFlip = 1;
  LayerStack stack = over(std::move(layer));
  const QImage before = composeLayers(stack);
  // A mirrored, off-centre turn is baked in one step, which clears both the rotation and the flip.
  fixLayerRotation(second(stack));
  EXPECT_EQ(second(stack).fRotate, 0);
  EXPECT_EQ(second(stack).fFlip, 0);
  EXPECT_TRUE(second(stack).bitmap.hasAlpha());  // the corners are transparent
  EXPECT_EQ(second(stack).bitmap.width(), int(second(stack).Width));
  EXPECT_LT(meanDifference(composeLayers(stack), before), 0.5);
}

TEST(LayerBake, RasterizingConvertsAndBakesOnlyTheLayersAsked) {
  LayerStack stack;
  stack.add(imageLayer(QRectF(0, 0, 200, 160), 0));
  auto text = std::make_unique<TextLayer>();
  text->setRect(QRectF(10, 10, 120, 40));
  text->fText = "Hello";
  stack.add(std::move(text));
  auto flipped = imageLayer(QRectF(40, 60, 50, 40), 1);
  flipped->fFlip = 1;
  stack.add(std::move(flipped));
  auto other = std::make_unique<TextLayer>();
  other->setRect(QRectF(20, 100, 120, 40));
  stack.add(std::move(other));
  // Layers 1 and 2 are selected and layer 2 is current, so the test can check that both survive
  // rasterizing.
  stack.at(1).fSelected = stack.at(2).fSelected = true;
  stack.setCurrentIndex(2);
  const QImage before = composeLayers(stack);

  // Only indices 1 and 2 are asked: the text layer becomes an image, the flipped image loses its
  // flip, and layer 3 stays text.
  rasterizeLayers(stack, {1, 2}, false);
  EXPECT_TRUE(stack.at(1).isImage());
  EXPECT_EQ(stack.at(2).fFlip, 0);
  EXPECT_FALSE(stack.at(3).isImage());  // not asked
  EXPECT_EQ(stack.selectedIndices(), std::vector<int>({1, 2}));
  EXPECT_EQ(stack.currentIndex(), 2);
  EXPECT_LT(meanDifference(composeLayers(stack), before), 1.0);
}

}  // namespace
}  // namespace lumo
