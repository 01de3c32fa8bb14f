// Layer effects at the largest values the effects page accepts, and effects drawn smaller.
#include <gtest/gtest.h>

#include "engine/layers/LayerKinds.h"
#include "engine/render/Compositor.h"

namespace lumo {
namespace {

// A white w x h background and a black, opaque 100 x 50 image layer at (100, 100).
LayerStack stackWithLayer(int w, int h) {
  LayerStack stack;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = Bitmap(w, h, PixelFormat::ie24RGB);
  background->bitmap.fill(255);
  background->setRect({0, 0, double(w), double(h)});
  stack.add(std::move(background));
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(100, 50, PixelFormat::ie24RGB);
  layer->bitmap.fill(0);
  layer->setRect({100, 100, 100, 50});
  stack.add(std::move(layer));
  return stack;
}

TEST(EffectLimits, TheLargestAcceptedValuesDrawMergeAndReduce) {
  LayerStack stack = stackWithLayer(400, 300);
  Layer& layer = stack.at(1);
  layer.SoftShadow = {.Enabled = true, .Radius = 100000, .OffsetX = 1000000, .OffsetY = -1000000,
                      .Intensity = 100000, .ShadowColor = {}};
  layer.InnerGlow = {.Enabled = true, .Radius = 50, .ShadowColor = {255, 255, 255}};
  layer.fAlphaEdgeFeathering = 255;
  const QImage full = composeLayers(stack);
  ASSERT_EQ(full.size(), QSize(400, 300));
  // The shadow is thrown far off the canvas: the corner stays white.
  EXPECT_EQ(full.pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_FALSE(mergeLayersToBitmap(stack).isNull());
  EXPECT_EQ(composeLayersReduced(stack, 8).size(), QSize(50, 38));

  // Offsets the other way.
  layer.SoftShadow.OffsetX = -1000000;
  layer.SoftShadow.OffsetY = 1000000;
  EXPECT_EQ(composeLayers(stack).pixel(5, 5), qRgb(255, 255, 255));
  // Right under the layer, as wide as it may be.
  layer.SoftShadow.OffsetX = layer.SoftShadow.OffsetY = 0;
  EXPECT_EQ(composeLayers(stack).size(), QSize(400, 300));
}

TEST(EffectLimits, ReducedPicturesShrinkTheEffectsWithTheLayers) {
  LayerStack stack = stackWithLayer(400, 300);
  Layer& layer = stack.at(1);
  layer.SoftShadow = {.Enabled = true, .Radius = 0, .OffsetX = 40, .OffsetY = 0, .Intensity = 100, .ShadowColor = {}};
  const QImage full = composeLayers(stack);
  const QImage half = composeLayersReduced(stack, 2);
  // The shadow reaches 40 pixels past the layer's right side at full size, 20 at half.
  EXPECT_LT(qRed(full.pixel(230, 125)), 128);
  EXPECT_EQ(qRed(full.pixel(245, 125)), 255);
  EXPECT_LT(qRed(half.pixel(115, 62)), 128);
  EXPECT_EQ(qRed(half.pixel(123, 62)), 255);
}

}  // namespace
}  // namespace lumo
