// Red eyes are found among other red things and neutralised.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectTestImages.h"
#include "engine/effects/RedEye.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

using test::Rgb;
using test::pixel;

constexpr Rgb kSkin{225, 180, 150}, kSclera{240, 240, 235}, kIris{110, 70, 40}, kPupil{200, 35, 40}, kGlint{255, 250, 250};
constexpr Rgb kApple{190, 25, 30}, kAppleShade{120, 10, 15};

bool within(int x, int y, double cx, double cy, double rx, double ry) {
  const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

// A face's eye on the left with a flash-red pupil and its highlight, a shaded red apple
// on the right, and a thin red line below.
Bitmap eyeAndApple() {
  return test::makeRgb24(240, 160, [](int x, int y) {
    if (within(x, y, 58, 82, 2, 2)) return kGlint;
    if (within(x, y, 60, 80, 6, 6)) return kPupil;
    if (within(x, y, 60, 80, 11, 11)) return kIris;
    if (within(x, y, 60, 80, 24, 13)) return kSclera;
    if (within(x, y, 170, 80, 36, 36)) return x > 185 ? kAppleShade : kApple;
    if (y == 140 && x > 20 && x < 220) return kApple;
    return kSkin;
  });
}

bool stillRed(const Rgb& c) { return c.r > std::max(c.g, c.b) + 20; }

TEST(RedEyeTest, ThePupilTurnsDarkAndOtherRedStays) {
  const Bitmap photo = eyeAndApple();
  const Bitmap fixed = removeRedEyes(photo);
  ASSERT_EQ(fixed.format(), PixelFormat::ie24RGB);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) {
      const Rgb before = pixel(photo, x, y), after = pixel(fixed, x, y);
      if (before == kPupil) {
        ASSERT_FALSE(stillRed(after)) << x << "," << y;
        ASSERT_EQ(after.g, before.g);
        ASSERT_EQ(after.b, before.b);
      } else {
        ASSERT_EQ(after, before) << x << "," << y;  // apple, line, glint, iris, skin
      }
    }
}

TEST(RedEyeTest, RoundSpotsOfOtherRedsStay) {
  // A brown button, and a pupil-red spot on the orange-red shell of a beetle.
  const Bitmap picture = test::makeRgb24(200, 120, [](int x, int y) {
    if (within(x, y, 40, 60, 6, 6)) return Rgb{100, 48, 2};
    if (within(x, y, 140, 60, 5, 5)) return kPupil;
    if (within(x, y, 140, 60, 30, 22)) return Rgb{205, 80, 5};
    return kSkin;
  });
  EXPECT_TRUE(removeRedEyes(picture).samePixels(picture));
}

TEST(RedEyeTest, OnlyTheSelectionIsSearched) {
  const Bitmap photo = eyeAndApple();
  // A selection around the apple alone, small enough that the apple might pass for a
  // pupil if it were round and alone: the eye outside is not touched.
  SelectionMask apple(240, 160);
  apple.addRect(QRect(120, 30, 100, 100));
  EXPECT_TRUE(removeRedEyes(photo, &apple).samePixels(photo));

  SelectionMask eye(240, 160);
  eye.addRect(QRect(30, 60, 60, 40));
  const Bitmap fixed = removeRedEyes(photo, &eye);
  EXPECT_FALSE(stillRed(pixel(fixed, 60, 80)));
  EXPECT_EQ(pixel(fixed, 170, 80), kApple);

  // Partly selected pixels change partly.
  SelectionMask half(240, 160, 0);
  for (int y = 60; y < 100; ++y)
    for (int x = 30; x < 90; ++x) half.mutableRow(y)[x] = 128;
  const Rgb partly = pixel(removeRedEyes(photo, &half), 60, 80);
  EXPECT_LT(partly.r, kPupil.r);
  EXPECT_GT(partly.r, pixel(fixed, 60, 80).r);
}

TEST(RedEyeTest, KeepsTheFormatAsTheEffectsDo) {
  Bitmap photo = convertPixelFormat(eyeAndApple(), PixelFormat::ie48RGB);
  photo.addAlpha(200);
  const Bitmap fixed = removeRedEyes(photo);
  EXPECT_EQ(fixed.format(), PixelFormat::ie48RGB);
  EXPECT_TRUE(fixed.sharesAlphaWith(photo));
  EXPECT_FALSE(stillRed(pixel(convertToRGB24(fixed), 60, 80)));
  const Bitmap grey = convertPixelFormat(eyeAndApple(), PixelFormat::ie8g);
  EXPECT_TRUE(removeRedEyes(grey).samePixels(grey));
}

}  // namespace
}  // namespace lumo
