#include <gtest/gtest.h>

#include <numeric>

#include "EffectTestImages.h"
#include "engine/effects/Histogram.h"

namespace lumo {
namespace {

using namespace test;
using C = HistogramChannel;

TEST(Histogram, CountsEachChannelAndTheLuminance) {
  // Three columns: pure red, pure green and a grey of 100, on two rows.
  const Bitmap picture = makeRgb24(3, 2, [](int x, int) {
    return x == 0 ? Rgb{255, 0, 0} : x == 1 ? Rgb{0, 255, 0} : Rgb{100, 100, 100};
  });
  const auto red = levelHistogram(picture, C::Red);
  EXPECT_EQ(red[255], 2u);
  EXPECT_EQ(red[0], 2u);
  EXPECT_EQ(red[100], 2u);
  EXPECT_EQ(levelHistogram(picture, C::Blue)[0], 4u);
  const auto luminance = levelHistogram(picture, C::Luminance);
  EXPECT_EQ(luminance[76], 2u);   // 0.299 x 255
  EXPECT_EQ(luminance[150], 2u);  // 0.587 x 255
  EXPECT_EQ(luminance[100], 2u);
  EXPECT_EQ(std::accumulate(luminance.begin(), luminance.end(), 0u), 6u);
  // Other formats are read at 8 bits; nothing counts in an empty picture.
  const Bitmap deep = makeRgb48(2, 2, [](int, int) { return Rgb{65535, 0, 32896}; });
  EXPECT_EQ(levelHistogram(deep, C::Red)[255], 4u);
  EXPECT_EQ(levelHistogram(deep, C::Blue)[128], 4u);
  const auto none = levelHistogram(Bitmap(), C::Green);
  EXPECT_EQ(std::accumulate(none.begin(), none.end(), 0u), 0u);
}


// A picture of every kind of pixel, in several bands of rows (the counting splits them).
Bitmap noisePicture(int width, int height) {
  uint32_t state = 12345;
  return makeRgb24(width, height, [&state](int, int) {
    state = state * 1664525u + 1013904223u;
    return Rgb{int(state >> 24), int(state >> 16 & 0xFF), int(state >> 8 & 0xFF)};
  });
}

TEST(Histogram, TheBoxCountsAgreeWithTheLevelsOfEachChannelForAnySetOfKinds) {
  const Bitmap picture = noisePicture(97, 150);
  const HistogramCounts all = countHistograms(picture, kAllHistogramKinds);
  const std::pair<HistogramKind, C> channels[] = {{hkGray, C::Luminance}, {hkRed, C::Red}, {hkGreen, C::Green}, {hkBlue, C::Blue}};
  for (const auto& [kind, channel] : channels) {
    SCOPED_TRACE(int(kind));
    EXPECT_EQ(all.of(kind), levelHistogram(picture, channel));
    EXPECT_EQ(countHistograms(picture, kind).of(kind), all.of(kind));
  }
  const HistogramCounts rgb = countHistograms(picture, hkRed | hkGreen | hkBlue);
  EXPECT_EQ(rgb.of(hkGreen), all.of(hkGreen));
  EXPECT_EQ(std::accumulate(rgb.of(hkGray).begin(), rgb.of(hkGray).end(), 0u), 0u);  // not asked for
  EXPECT_EQ(countHistograms(picture, hkHue).of(hkHue), all.of(hkHue));
}

TEST(Histogram, HueInTwoHundredFiftySixStepsOfTheCircle) {
  struct HueCase {
    Rgb color;
    int level;  // hue degrees x 256 / 360, rounded down
  };
  const HueCase cases[] = {
      {{255, 0, 0}, 0},      {{255, 255, 0}, 42},  {{0, 255, 0}, 85},    {{0, 255, 255}, 128},
      {{0, 0, 255}, 170},    {{255, 0, 255}, 213}, {{255, 0, 1}, 255},   {{200, 100, 100}, 0},
      {{100, 200, 100}, 85}, {{1, 0, 0}, 0},       {{255, 128, 0}, 21},  {{128, 0, 255}, 192},
  };
  for (const HueCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.color.r << ' ' << c.color.g << ' ' << c.color.b);
    const auto hue = countHistograms(uniform(2, 3, c.color), hkHue).of(hkHue);
    EXPECT_EQ(hue[size_t(c.level)], 6u);
  }
  // Greys have no hue: they are left out of it, but not out of the others.
  const HistogramCounts grey = countHistograms(uniform(2, 2, {90, 90, 90}), kAllHistogramKinds);
  EXPECT_EQ(std::accumulate(grey.of(hkHue).begin(), grey.of(hkHue).end(), 0u), 0u);
  EXPECT_EQ(grey.of(hkGray)[90], 4u);
}

TEST(Histogram, FullyTransparentPixelsShowNothingAndAreNotCounted) {
  Bitmap picture = makeRgb24(4, 1, [](int x, int) { return Rgb{x * 50, 0, 0}; });
  picture.addAlpha();
  picture.mutableAlphaScanline(0)[0] = 0;    // left out
  picture.mutableAlphaScanline(0)[1] = 1;    // counted: it shows, however faintly
  picture.setAlphaFull(false);
  const auto red = countHistograms(picture, hkRed).of(hkRed);
  EXPECT_EQ(red[0], 0u);
  EXPECT_EQ(red[50], 1u);
  EXPECT_EQ(std::accumulate(red.begin(), red.end(), 0u), 3u);
  const auto none = countHistograms(Bitmap(), kAllHistogramKinds).of(hkGray);
  EXPECT_EQ(std::accumulate(none.begin(), none.end(), 0u), 0u);
}

}  // namespace
}  // namespace lumo
