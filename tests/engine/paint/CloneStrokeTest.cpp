#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace lumo {
namespace {

BrushOptions cloneBrush(int size, QPointF offset) {
  BrushOptions b = hardBrush(size);
  b.fill = BrushFill::Clone;
  b.cloneOffset = offset;
  return b;
}

// A 40 × 10 layer whose every pixel tells its place: red = x, green = y.
LayerStack placesStack() {
  LayerStack stack = paintStack(40, 10);
  Bitmap& b = imageAt(stack).bitmap;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) setRgb(b, x, y, {x, y, 7});
  return stack;
}

TEST(CloneStroke, PaintsThePixelsFromTheOffsetAsTheyWereBeforeTheStroke) {
  LayerStack stack = placesStack();
  // A stroke rightwards taking from 5 pixels to its left: it passes over its own source,
  // yet every pixel takes the picture as it was, not what the stroke painted there.
  paint(stack, cloneBrush(3, {-5, 0}), {{10.5, 4.5}, {30.5, 4.5}});
  const Bitmap& b = imageAt(stack).bitmap;
  for (int x = 9; x <= 31; ++x) EXPECT_EQ(rgbAt(b, x, 4), (Rgb{x - 5, 4, 7})) << x;
  EXPECT_EQ(rgbAt(b, 20, 3), (Rgb{15, 3, 7})) << "the dab's upper row";
  EXPECT_EQ(rgbAt(b, 20, 2), (Rgb{20, 2, 7})) << "outside the dab";
  EXPECT_EQ(rgbAt(b, 33, 4), (Rgb{33, 4, 7}));
}

TEST(CloneStroke, TakesNothingFromBeyondTheLayer) {
  LayerStack stack = placesStack();
  paint(stack, cloneBrush(5, {-8, 0}), {{4.5, 4.5}, {12.5, 4.5}});
  const Bitmap& b = imageAt(stack).bitmap;
  EXPECT_EQ(rgbAt(b, 4, 4), (Rgb{4, 4, 7})) << "its source lies left of the layer";
  EXPECT_EQ(rgbAt(b, 12, 4), (Rgb{4, 4, 7}));
  for (const QPointF offset : {QPointF(1e12, 0), QPointF(qQNaN(), 3)}) {
    LayerStack far = placesStack(), untouched = placesStack();
    paint(far, cloneBrush(5, offset), {{20.5, 4.5}, {25.5, 4.5}});
    EXPECT_TRUE(imageAt(far).bitmap.samePixels(imageAt(untouched).bitmap)) << offset.x();
  }
}

TEST(CloneStroke, FollowsTheLayersPlaceOnThePicture) {
  LayerStack stack = placesStack();
  imageAt(stack).setRect(QRectF(100, 50, 40, 10));
  paint(stack, cloneBrush(1, {3, 2}), {{110.5, 52.5}});
  EXPECT_EQ(rgbAt(imageAt(stack).bitmap, 10, 2), (Rgb{13, 4, 7}));
}

}  // namespace
}  // namespace lumo
