#include <gtest/gtest.h>

#include "engine/effects/LayerTransforms.h"
#include "engine/layers/LayerStack.h"
#include "engine/layers/LayerStack.h"

namespace lumo {
namespace {

// A w x h 24-bit bitmap of one grey, opaque unless `alpha` says otherwise.
Bitmap plain(int w, int h, uint8_t grey = 128) {
  Bitmap b(w, h, PixelFormat::ie24RGB);
  b.fill(grey);
  return b;
}

TEST(RoundCorners, CutsQuarterEllipsesOfTheGivenRadii) {
  // 50 on a 400 x 200 layer: radii 100 and 50.
  Bitmap b = plain(400, 200);
  roundCorners(b, 100, 50);
  ASSERT_TRUE(b.hasAlpha());
  auto alpha = [&](int x, int y) { return b.alphaScanline(y)[x]; };
  for (const auto [x, y] : {std::pair{0, 0}, std::pair{399, 0}, std::pair{0, 199}, std::pair{399, 199}})
    EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  EXPECT_EQ(alpha(200, 0), 255);   // the middle of the long side
  EXPECT_EQ(alpha(0, 100), 255);   // the middle of the short side
  EXPECT_EQ(alpha(100, 1), 255);   // where the long radius ends
  EXPECT_EQ(alpha(20, 5), 0);      // outside the ellipse: (80/100)^2 + (45/50)^2 > 1
  EXPECT_EQ(alpha(80, 20), 255);   // inside: (20/100)^2 + (30/50)^2 < 1
  // Mirrored on every corner.
  EXPECT_EQ(alpha(399 - 20, 199 - 5), 0);
  EXPECT_EQ(alpha(399 - 80, 199 - 20), 255);
}

TEST(RoundCorners, ZeroChangesNothingAndRadiiStayWithinTheBitmap) {
  Bitmap b = plain(10, 6);
  roundCorners(b, 0, 3);
  EXPECT_FALSE(b.hasAlpha());
  roundCorners(b, 1000, 1000);  // no more than half of each side
  ASSERT_TRUE(b.hasAlpha());
  EXPECT_EQ(b.alphaScanline(3)[5], 255);
  EXPECT_EQ(b.alphaScanline(0)[0], 0);
}

TEST(CropTransparentBorder, KeepsTheContentWhereItWasOnThePicture) {
  ImageLayer layer;
  layer.bitmap = plain(100, 80);
  layer.bitmap.addAlpha(0);
  for (int y = 20; y < 50; ++y)
    for (int x = 10; x < 70; ++x) layer.bitmap.mutableAlphaScanline(y)[x] = 255;
  // Drawn at twice its size at (5, 7).
  layer.setRect({5, 7, 200, 160});
  ASSERT_TRUE(cropTransparentBorder(layer));
  EXPECT_EQ(layer.bitmap.width(), 60);
  EXPECT_EQ(layer.bitmap.height(), 30);
  EXPECT_EQ(layer.rect(), QRectF(5 + 20, 7 + 40, 120, 60));
  EXPECT_EQ(layer.bitmap.alphaScanline(0)[0], 255);
  // Nothing more to cut.
  EXPECT_FALSE(cropTransparentBorder(layer));
}

TEST(CropTransparentBorder, LeavesFullyTransparentAndOpaqueLayersAsTheyAre) {
  ImageLayer clear;
  clear.bitmap = plain(20, 10);
  clear.bitmap.addAlpha(0);
  clear.setRect({3, 4, 20, 10});
  EXPECT_FALSE(cropTransparentBorder(clear));
  EXPECT_EQ(clear.bitmap.width(), 20);
  EXPECT_EQ(clear.rect(), QRectF(3, 4, 20, 10));

  ImageLayer opaque;
  opaque.bitmap = plain(20, 10);
  opaque.setRect({0, 0, 20, 10});
  EXPECT_FALSE(cropTransparentBorder(opaque));
}

TEST(TurnBackground, GrowsTheCanvasWithTransparentCornersAndKeepsLayersInPlace) {
  LayerStack stack;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = plain(200, 100, 200);
  background->setRect({0, 0, 200, 100});
  stack.add(std::move(background));
  auto layer = createLayer(LayerKind::ielkShape);
  layer->setRect({90, 40, 20, 20});  // at the centre
  stack.add(std::move(layer));

  turnBackground(stack, 90);
  const Bitmap& turned = stack.background()->bitmap;
  EXPECT_EQ(turned.width(), 100);
  EXPECT_EQ(turned.height(), 200);
  EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 100, 200));
  // Still over the centre of the picture.
  EXPECT_EQ(stack.at(1).rect().center(), QPointF(50, 100));

  turnBackground(stack, 45);
  const Bitmap& grown = stack.background()->bitmap;
  // 100 x 200 turned by 45 degrees needs (100 + 200) / sqrt(2) on each side.
  EXPECT_NEAR(grown.width(), 213, 1);
  EXPECT_NEAR(grown.height(), 213, 1);
  ASSERT_TRUE(grown.hasAlpha());
  EXPECT_EQ(grown.alphaScanline(0)[0], 0);
  EXPECT_EQ(grown.alphaScanline(grown.height() / 2)[grown.width() / 2], 255);
  EXPECT_NEAR(stack.at(1).rect().center().x(), grown.width() / 2.0, 1);
  EXPECT_NEAR(stack.at(1).rect().center().y(), grown.height() / 2.0, 1);
}

}  // namespace
}  // namespace lumo
