#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "EffectTestImages.h"
#include "engine/effects/EffectKernels.h"

namespace lumo {
namespace {

using namespace test;

// Each pixel tells where it was: red = x * 10, green = y * 10.
Bitmap numbered(int w, int h) {
  return makeRgb24(w, h, [](int x, int y) { return Rgb{x * 10, y * 10, 77}; });
}

Rgb at(int x, int y) { return {x * 10, y * 10, 77}; }

TEST(GeometryEffects, QuarterTurnsAndFlips) {
  const Bitmap picture = numbered(3, 2);
  struct Case {
    const char* text;
    int width, height;
    int x, y;  // where the source's top-left pixel lands
  } cases[] = {
      {"10/1/90/0/0/clWhite/2/0/0", 2, 3, 1, 0},   // clockwise: top-left goes to top-right
      {"10/1/180/0/0/clWhite/2/0/0", 3, 2, 2, 1},
      {"10/1/270/0/0/clWhite/2/0/0", 2, 3, 0, 2},
      {"10/1/-90/0/0/clWhite/2/0/0", 2, 3, 0, 2},
      {"10/1/450/0/0/clWhite/2/0/0", 3, 2, 0, 0},   // beyond the range: read as 360
      {"10/1/0/0/0/clWhite/2/1/0", 3, 2, 2, 0},
      {"10/1/0/0/0/clWhite/2/0/1", 3, 2, 0, 1},
      {"10/1/0/0/0/clWhite/2/1/1", 3, 2, 2, 1},
      {"10/1/90/0/0/clWhite/2/1/0", 2, 3, 0, 0},    // turned first, then mirrored
  };
  for (const Case& c : cases) {
    const Bitmap out = effects::rotate(picture, effect(c.text));
    ASSERT_EQ(out.width(), c.width) << c.text;
    ASSERT_EQ(out.height(), c.height) << c.text;
    EXPECT_EQ(pixel(out, c.x, c.y), at(0, 0)) << c.text;
  }
  // Every pixel of a quarter turn moves exactly: (x, y) -> (h - 1 - y, x).
  const Bitmap big = numbered(7, 5), turned = effects::rotate(big, effect("10/1/90/0/0/clWhite/2/0/0"));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(pixel(turned, 5 - 1 - y, x), at(x, y));
}

TEST(GeometryEffects, QuarterTurnsCarryAlphaAndSixteenBits) {
  Bitmap picture = numbered(3, 2);
  picture.addAlpha(255);
  picture.mutableAlphaScanline(0)[0] = 10;
  const Bitmap out = effects::rotate(picture, effect("10/1/90/0/0/clWhite/2/0/0"));
  ASSERT_TRUE(out.hasAlpha());
  EXPECT_EQ(out.alphaScanline(0)[1], 10);
  EXPECT_EQ(out.alphaScanline(0)[0], 255);
  const Bitmap deep = makeRgb48(3, 2, [](int x, int y) { return Rgb{x * 1001 + 1, y * 3001 + 2, 3}; });
  const Bitmap deepOut = effects::rotate(deep, effect("10/1/90/0/0/clWhite/2/0/0"));
  EXPECT_EQ(deepOut.format(), PixelFormat::ie48RGB);
  EXPECT_EQ(pixel(deepOut, 1, 0), (Rgb{1, 2, 3}));
}

TEST(GeometryEffects, FreeRotation) {
  const Bitmap square = uniform(40, 20, {10, 200, 30});
  const double r = 30 * M_PI / 180;
  // The canvas grows to hold the turned picture; its corners take the background.
  const Bitmap turned = effects::rotate(square, effect("10/1/30/0/0/clRed/2/0/0"));
  EXPECT_EQ(turned.width(), int(std::ceil(40 * std::cos(r) + 20 * std::sin(r))));
  EXPECT_EQ(turned.height(), int(std::ceil(40 * std::sin(r) + 20 * std::cos(r))));
  EXPECT_FALSE(turned.hasAlpha());
  EXPECT_EQ(pixel(turned, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(turned, turned.width() / 2, turned.height() / 2), (Rgb{10, 200, 30}));
  // Without a background colour the corners are transparent.
  const Bitmap clear = effects::rotate(square, effect("10/1/30/0/0/clNone/1/0/0"));
  ASSERT_TRUE(clear.hasAlpha());
  EXPECT_EQ(clear.alphaScanline(0)[0], 0);
  EXPECT_EQ(clear.alphaScanline(clear.height() / 2)[clear.width() / 2], 255);
  // Cropped, no background shows (sampled without anti-aliasing, so no edge blends).
  for (const char* text : {"10/1/30/1/0/clRed/0/0/0", "10/1/30/1/1/clRed/0/0/0", "10/1/-10/1/1/clRed/0/0/0"}) {
    const Bitmap cropped = effects::rotate(square, effect(text));
    for (int y = 0; y < cropped.height(); ++y)
      for (int x = 0; x < cropped.width(); ++x) ASSERT_EQ(pixel(cropped, x, y), (Rgb{10, 200, 30})) << text;
  }
  // Same proportions keeps 2:1; the largest area is at least as large.
  const Bitmap same = effects::rotate(square, effect("10/1/30/1/0/clRed/0/0/0"));
  EXPECT_NEAR(double(same.width()) / same.height(), 2.0, 0.15);
  const Bitmap largest = effects::rotate(square, effect("10/1/30/1/1/clRed/0/0/0"));
  EXPECT_GE(largest.width() * largest.height(), same.width() * same.height());
}

TEST(GeometryEffects, Resize) {
  const Bitmap picture = numbered(20, 10);
  struct Case {
    const char* text;
    int width, height;
  } cases[] = {
      {"14/1/50/50/1/18/1", 10, 5},
      {"14/1/200/50/0/9/1", 40, 5},
      {"14/1/200/50/1/9/1", 10, 5},   // keeping the proportions, the smaller scale wins
      {"14/1/5/5/1/18/0", 5, 3},      // fits inside 5 x 5
      {"14/1/7/30/0/7/0", 7, 30},
      {"14/1/0/20/1/18/0", 40, 20},   // width follows the height
      {"14/1/30/0/0/18/0", 30, 15},
      {"14/1/1/1/0/18/1", 1, 1},
  };
  for (const Case& c : cases) {
    const Bitmap out = effects::resize(picture, effect(c.text));
    EXPECT_EQ(out.width(), c.width) << c.text;
    EXPECT_EQ(out.height(), c.height) << c.text;
    EXPECT_FALSE(out.hasAlpha()) << c.text;
  }
  EXPECT_TRUE(effects::resize(picture, effect("14/1/100/100/1/18/1")).samePixels(picture));
  EXPECT_TRUE(effects::resize(picture, effect("14/1/0/0/1/18/0")).samePixels(picture));
  EXPECT_THROW(effects::resize(picture, effect("14/1/100000/100000/0/18/0")), std::length_error);
  // Nearest neighbour doubling copies pixels; alpha goes along.
  Bitmap alpha = numbered(2, 2);
  alpha.addAlpha(255);
  alpha.mutableAlphaScanline(0)[0] = 100;
  const Bitmap doubled = effects::resize(alpha, effect("14/1/200/200/1/7/1"));
  EXPECT_EQ(pixel(doubled, 3, 3), at(1, 1));
  ASSERT_TRUE(doubled.hasAlpha());
  EXPECT_EQ(doubled.alphaScanline(1)[1], 100);
  EXPECT_EQ(doubled.alphaScanline(3)[3], 255);
}

TEST(GeometryEffects, SoftShadow) {
  const Bitmap picture = uniform(10, 10, {200, 100, 50});
  // Bottom right: the picture stays at the corner, the shadow reaches past it.
  const Bitmap out = effects::softShadow(picture, effect("15/1/3/5/8/clBlack"));
  ASSERT_TRUE(out.hasAlpha());
  ASSERT_GT(out.width(), 10);
  EXPECT_EQ(out.width(), out.height());
  EXPECT_EQ(pixel(out, 0, 0), (Rgb{200, 100, 50}));
  EXPECT_EQ(out.alphaScanline(0)[0], 255);
  EXPECT_GT(out.alphaScanline(12)[12], 100);
  EXPECT_EQ(pixel(out, 12, 12), (Rgb{0, 0, 0}));
  EXPECT_EQ(out.alphaScanline(0)[out.width() - 1], 0);
  // Top left: the picture moves right and down by what the shadow adds there.
  const Bitmap topLeft = effects::softShadow(picture, effect("15/1/3/5/0/clBlack"));
  const int shift = topLeft.width() - 10;
  EXPECT_EQ(pixel(topLeft, shift, shift), (Rgb{200, 100, 50}));
  EXPECT_EQ(topLeft.alphaScanline(topLeft.height() - 1)[topLeft.width() - 1], 255);
}

TEST(GeometryEffects, CropAndCanvas) {
  const Bitmap picture = numbered(10, 10);
  const Bitmap cut = effects::crop(picture, effect("17/1/2/1/3/4/clWhite"));
  EXPECT_EQ(cut.width(), 5);
  EXPECT_EQ(cut.height(), 5);
  EXPECT_EQ(pixel(cut, 0, 0), at(2, 1));
  EXPECT_FALSE(cut.hasAlpha());
  // Negative margins add canvas of the background colour.
  const Bitmap grown = effects::crop(picture, effect("17/1/-2/-3/0/1/clRed"));
  EXPECT_EQ(grown.width(), 12);
  EXPECT_EQ(grown.height(), 12);
  EXPECT_EQ(pixel(grown, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(grown, 2, 3), at(0, 0));
  EXPECT_EQ(pixel(grown, 11, 11), at(9, 8));
  EXPECT_FALSE(grown.hasAlpha());
  // Without a colour the added canvas is transparent.
  const Bitmap clear = effects::crop(picture, effect("17/1/-2/-3/0/0/clNone"));
  ASSERT_TRUE(clear.hasAlpha());
  EXPECT_EQ(clear.alphaScanline(0)[0], 0);
  EXPECT_EQ(clear.alphaScanline(3)[2], 255);
  // 16 bits stay.
  const Bitmap deep = makeRgb48(4, 4, [](int x, int y) { return Rgb{x * 1001, y * 3001, 7}; });
  const Bitmap deepGrown = effects::crop(deep, effect("17/1/-1/0/0/0/clWhite"));
  EXPECT_EQ(pixel(deepGrown, 0, 0), (Rgb{65535, 65535, 65535}));
  EXPECT_EQ(pixel(deepGrown, 2, 3), (Rgb{1001, 9003, 7}));
}

TEST(GeometryEffects, CropMarginsLeaveAPixel) {
  struct Case {
    const char* text;
    CropMargins margins;
  } cases[] = {
      {"17/1/2/1/3/4/clWhite", {2, 1, 3, 4}},
      {"17/1/-5/-6/-7/-8/clWhite", {-5, -6, -7, -8}},
      {"17/1/8/0/8/0/clWhite", {8, 0, 1, 0}},
      {"17/1/20/30/0/0/clWhite", {9, 9, 0, 0}},
      {"17/1/-10/0/25/0/clWhite", {-10, 0, 19, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(appliedCropMargins(effect(c.text), 10, 10), c.margins) << c.text;
    const Bitmap out = effects::crop(numbered(10, 10), effect(c.text));
    EXPECT_EQ(out.width(), 10 - c.margins.left - c.margins.right) << c.text;
  }
  EXPECT_THROW(effects::crop(numbered(10, 10), effect("17/1/-100000/-100000/-100000/-100000/clWhite")),
               std::length_error);
}

}  // namespace
}  // namespace lumo
