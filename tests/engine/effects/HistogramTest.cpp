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

}  // namespace
}  // namespace lumo
