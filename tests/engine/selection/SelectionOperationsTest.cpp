// The operations on the selection: the magic wand, cropping to it, filling it, blurring
// around it, its closed outlines and object detection.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/effects/BlendPicture.h"
#include "engine/layers/LayerKinds.h"
#include "engine/selection/BlurOutside.h"
#include "engine/selection/CropToSelection.h"
#include "engine/selection/DetectObject.h"
#include "engine/selection/MagicWand.h"
#include "engine/selection/SelectionContours.h"
#include "engine/selection/SelectionFill.h"

namespace lumo {
namespace {

// A 24-bit bitmap filled with one colour (red, green, blue).
Bitmap filled(int w, int h, int r, int g, int b) {
  Bitmap bitmap(w, h, PixelFormat::ie24RGB);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bitmap.mutableScanline(y) + 3 * x;
      p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r);
    }
  return bitmap;
}

void paint(Bitmap& bitmap, const QRect& area, int r, int g, int b) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      uint8_t* p = bitmap.mutableScanline(y) + 3 * x;
      p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r);
    }
}

int red(const Bitmap& bitmap, int x, int y) { return bitmap.scanline(y)[3 * x + 2]; }

LayerStack stackOf(Bitmap background) {
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(QRectF(0, 0, background.width(), background.height()));
  layer->bitmap = std::move(background);
  stack.add(std::move(layer));
  return stack;
}

int area(const SelectionMask& mask) {
  int n = 0;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) n += mask.at(x, y) >= 128;
  return n;
}

TEST(MagicWand, TakesTheContiguousBlockWithinTheTolerance) {
  // Two blocks of a near colour side by side, a third apart from them, and grey around.
  Bitmap picture = filled(40, 20, 128, 128, 128);
  paint(picture, QRect(2, 2, 10, 10), 200, 40, 40);
  paint(picture, QRect(12, 2, 10, 10), 210, 40, 40);  // 10 apart in red: within 5 %, not within 0 %
  paint(picture, QRect(28, 2, 10, 10), 200, 40, 40);  // the same colour, not touching
  const LayerStack stack = stackOf(picture);
  struct Case {
    int tolerance;
    QRect box;
    int area;
  };
  for (const Case& c : {Case{0, QRect(2, 2, 10, 10), 100}, Case{5, QRect(2, 2, 20, 10), 200},
                        Case{100, QRect(0, 0, 40, 20), 800}}) {
    const SelectionMask mask = magicWandShape(stack, QPoint(5, 5), c.tolerance);
    EXPECT_EQ(mask.boundingBox(), c.box) << c.tolerance;
    EXPECT_EQ(area(mask), c.area) << c.tolerance;
  }
  EXPECT_TRUE(magicWandShape(stack, QPoint(40, 5), 50).isEmpty());
}

TEST(MagicWand, LooksAtTheComposedPicture) {
  // A layer over the background hides its colour: the wand sees the layer's.
  LayerStack stack = stackOf(filled(30, 30, 0, 0, 255));
  auto top = std::make_unique<ImageLayer>();
  top->bitmap = filled(10, 10, 255, 0, 0);
  top->setRect(QRectF(10, 10, 10, 10));
  stack.add(std::move(top));
  const SelectionMask mask = magicWandShape(stack, QPoint(15, 15), 0);
  EXPECT_EQ(mask.boundingBox(), QRect(10, 10, 10, 10));
  const SelectionMask around = magicWandShape(stack, QPoint(0, 0), 0);
  EXPECT_EQ(area(around), 900 - 100);
}

TEST(CropToSelection, KeepsTheBoxAndMakesTheRestTransparent) {
  Bitmap picture = filled(50, 40, 10, 20, 30);
  paint(picture, QRect(10, 10, 1, 1), 250, 0, 0);
  LayerStack stack = stackOf(picture);
  auto top = std::make_unique<ImageLayer>();
  top->bitmap = filled(5, 5, 0, 255, 0);
  top->setRect(QRectF(20, 15, 5, 5));
  stack.add(std::move(top));
  SelectionMask selection(50, 40);
  selection.addEllipse(QRectF(10, 10, 30, 20));
  ASSERT_TRUE(cropToSelection(stack, selection));
  const Bitmap& kept = stack.background()->bitmap;
  EXPECT_EQ(QSize(kept.width(), kept.height()), QSize(30, 20));
  EXPECT_EQ(stack.background()->rect(), QRectF(0, 0, 30, 20));
  ASSERT_TRUE(kept.hasAlpha());
  EXPECT_EQ(kept.alphaScanline(10)[15], 255);  // the middle of the ellipse
  EXPECT_EQ(kept.alphaScanline(0)[0], 0);      // its corner lies outside it
  EXPECT_EQ(red(kept, 0, 0), 250);             // the pixel that was at (10, 10)
  EXPECT_EQ(stack.at(1).rect(), QRectF(10, 5, 5, 5));  // the layer stays where it was on the picture

  SelectionMask elsewhere(80, 80);
  elsewhere.addRect(QRect(60, 60, 10, 10));  // beyond the picture: nothing changes
  EXPECT_FALSE(cropToSelection(stack, elsewhere));
  EXPECT_EQ(stack.background()->bitmap.width(), 30);
}

TEST(SelectionFill, FillsWithinTheSelection) {
  SelectionMask selection(20, 10);
  selection.addRect(QRect(5, 0, 10, 10));
  {
    Bitmap b = filled(20, 10, 0, 0, 0);
    SelectionFill fill;
    fill.colour = 0x0000FF;  // red
    EXPECT_EQ(fillSelection(b, &selection, fill), QRect(5, 0, 10, 10));
    EXPECT_EQ(red(b, 5, 5), 255);
    EXPECT_EQ(red(b, 4, 5), 0);
  }
  {
    // 50 % opacity: 127.5 goes to the even neighbour, 128.
    Bitmap b = filled(20, 10, 0, 0, 0);
    SelectionFill fill;
    fill.kind = SelectionFillKind::Alpha;
    fill.alpha = uint8_t(std::nearbyint(50 * 255 / 100.0));
    fillSelection(b, &selection, fill);
    ASSERT_TRUE(b.hasAlpha());
    EXPECT_EQ(b.alphaScanline(3)[7], 128);
    EXPECT_EQ(b.alphaScanline(3)[2], 255);
  }
  {
    // A horizontal alpha gradient fades from opaque to transparent across the selection.
    Bitmap b = filled(20, 10, 0, 0, 0);
    SelectionFill fill;
    fill.kind = SelectionFillKind::AlphaGradient;
    fill.alpha = 255, fill.alpha2 = 0;
    fillSelection(b, &selection, fill);
    EXPECT_EQ(b.alphaScanline(0)[5], 255);
    EXPECT_EQ(b.alphaScanline(0)[14], 0);
    EXPECT_GT(b.alphaScanline(0)[8], b.alphaScanline(0)[11]);
  }
  {
    // A gradient runs between its colours across the selection.
    Bitmap b = filled(20, 10, 0, 0, 0);
    SelectionFill fill;
    fill.kind = SelectionFillKind::Gradient;
    fill.colour = 0x000000, fill.colour2 = 0x0000FF;
    fillSelection(b, nullptr, fill);
    EXPECT_EQ(red(b, 0, 0), 0);
    EXPECT_EQ(red(b, 19, 0), 255);
  }
}

TEST(BlurOutside, BlursAroundTheSelectionAndLeavesItSharp) {
  // A checkerboard: blurred, its squares run into grey.
  Bitmap b = filled(60, 60, 0, 0, 0);
  for (int y = 0; y < 60; y += 2)
    for (int x = 0; x < 60; x += 2) paint(b, QRect(x, y, 1, 1), 255, 255, 255);
  const Bitmap before = b;
  SelectionMask selection(60, 60);
  selection.addEllipse(QRectF(20, 20, 20, 20));
  blurOutside(b, selection, 20);
  EXPECT_EQ(red(b, 30, 30), red(before, 30, 30));
  EXPECT_EQ(red(b, 31, 30), red(before, 31, 30));
  EXPECT_NEAR(red(b, 2, 2), 64, 30);
  EXPECT_NEAR(red(b, 3, 2), 64, 30);
}

TEST(SelectionContours, IslandsAndHolesEachHaveTheirOutline) {
  SelectionMask selection(60, 40);
  selection.addRect(QRect(5, 5, 20, 20));
  selection.addRect(QRect(10, 10, 5, 5), SelectionOp::Subtract);  // a hole
  selection.addRect(QRect(40, 10, 10, 10));                       // an island
  const auto outlines = selectionContours(selection);
  ASSERT_EQ(outlines.size(), 3u);
  for (const auto& outline : outlines) EXPECT_GE(outline.size(), 4u);
  EXPECT_TRUE(selectionContours(SelectionMask(10, 10)).empty());
}

TEST(BlendPicture, MixesTheStretchedPictureByItsWeight) {
  Bitmap pixels = filled(20, 10, 0, 0, 0);
  const Bitmap picture = filled(4, 2, 200, 0, 0);
  blendPicture(pixels, picture, 50);
  EXPECT_EQ(red(pixels, 0, 0), 100);
  EXPECT_EQ(red(pixels, 19, 9), 100);
  blendPicture(pixels, picture, 0);
  EXPECT_EQ(red(pixels, 5, 5), 100);
}

TEST(DetectObject, FindsTheObjectInTheRectangle) {
  // A red disc on a noisy blue background.
  Bitmap picture = filled(200, 150, 20, 40, 200);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      uint8_t* p = picture.mutableScanline(y) + 3 * x;
      const double dx = x - 100, dy = y - 75;
      if (dx * dx + dy * dy < 40 * 40) p[0] = 30, p[1] = 20, p[2] = uint8_t(220 + (x * 7 + y * 3) % 20);
      else p[0] = uint8_t(190 + (x * 5 + y * 11) % 30);
    }
  const LayerStack stack = stackOf(picture);
  DetectFailure failure = DetectFailure::Failed;
  const SelectionMask found = detectObject(stack, QRect(45, 20, 110, 110), &failure);
  ASSERT_EQ(failure, DetectFailure::None);
  EXPECT_EQ(found.at(100, 75), 255);
  EXPECT_EQ(found.at(50, 25), 0);
  EXPECT_NEAR(area(found), 3.14159 * 40 * 40, 400);
  // The whole picture is taken inset by a pixel, so there is background to learn from.
  const SelectionMask whole = detectObject(stack, QRect(0, 0, 200, 150), &failure);
  EXPECT_EQ(failure, DetectFailure::None);
  EXPECT_EQ(whole.at(100, 75), 255);
  EXPECT_EQ(whole.at(0, 0), 0);

  EXPECT_TRUE(detectObject(stack, QRect(10, 10, 2, 2), &failure).isEmpty());
  EXPECT_EQ(failure, DetectFailure::TooSmall);
}

}  // namespace
}  // namespace lumo
