/*
 * Tests colour picking and colour replacement on the fixture's stacks. pickedColour reads the
 * composed colour at a picture point and falls back to a given background. replaceColour swaps
 * colours near a target for a new one, returns the changed rectangle and reports changed areas
 * through a callback.
 */
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "engine/paint/ColourPick.h"

namespace lumo {
namespace {

TEST(ColourPick, TakesTheComposedColourOrTheBackgroundWhereNothingShows) {
  LayerStack stack = paintStack(10, 10);
  Bitmap& b = imageAt(stack).bitmap;
  setRgb(b, 2, 3, {10, 20, 30});
  b.addAlpha(255);
  b.mutableAlphaScanline(5)[5] = 0;
  auto top = std::make_unique<ImageLayer>();
  top->bitmap = Bitmap(2, 2, PixelFormat::ie24RGB);
  top->bitmap.fill(200);
  top->setRect(QRectF(6, 6, 2, 2));
  stack.add(std::move(top));
  const TColor background = rgbColor(1, 2, 3);
  EXPECT_EQ(pickedColour(stack, {2, 3}, background), rgbColor(10, 20, 30));
  EXPECT_EQ(pickedColour(stack, {7, 7}, background), rgbColor(200, 200, 200)) << "the top layer shows";
  // Pixel (5, 5) has alpha 0 and (50, 5) lies outside every layer, so both give the background.
  EXPECT_EQ(pickedColour(stack, {5, 5}, background), background);
  EXPECT_EQ(pickedColour(stack, {50, 5}, background), background);
}

TEST(ColourPick, ReplacesColoursWithinTheToleranceKeepingAlpha) {
  LayerStack stack = paintStack(4, 1);
  Bitmap& b = imageAt(stack).bitmap;
  setRgb(b, 0, 0, {100, 100, 100});
  setRgb(b, 1, 0, {151, 100, 100});
  setRgb(b, 2, 0, {152, 100, 100});
  setRgb(b, 3, 0, {49, 49, 151});
  b.addAlpha(77);
  int reported = 0;
  // Tolerance 51 per channel: 151 is 51 from 100 and is replaced, 152 is 52 away and is not, and
  // (49, 49, 151) lies within 51 in every channel.
  const QRect changed = replaceColour(imageAt(stack), rgbColor(100, 100, 100), rgbColor(1, 2, 3), 51,
                                     [&](const QRect&) { ++reported; });
  EXPECT_EQ(rgbAt(b, 0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(rgbAt(b, 1, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(rgbAt(b, 2, 0), (Rgb{152, 100, 100}));
  EXPECT_EQ(rgbAt(b, 3, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(b.alphaScanline(0)[1], 77);
  // The four pixels of the row span the changed rectangle, and this one fill reports a single
  // area.
  EXPECT_EQ(changed, QRect(0, 0, 4, 1));
  EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace lumo
