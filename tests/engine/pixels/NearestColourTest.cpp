#include "engine/pixels/NearestColour.h"

#include <gtest/gtest.h>

#include <random>

namespace lumo {
namespace {

TEST(NearestColourTest, FindsWhatAFullSearchFindsForCellCentres) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const size_t size : {size_t(1), size_t(5), size_t(256), size_t(3000)}) {
    std::vector<PaletteEntry> palette(size);
    for (PaletteEntry& e : palette) e = {uint8_t(byte(random)), uint8_t(byte(random)), uint8_t(byte(random))};
    palette.push_back(palette.front());  // a tie goes to the lower index
    const NearestColour nearest(palette);
    for (int i = 0; i < 2000; ++i) {
      // The centre of a cell of 6 bits a channel, where the search is exact.
      const int b = (byte(random) & ~3) | 2, g = (byte(random) & ~3) | 2, r = (byte(random) & ~3) | 2;
      int best = 0, bestDistance = INT32_MAX;
      for (size_t k = 0; k < palette.size(); ++k) {
        const int d = (b - palette[k].b) * (b - palette[k].b) + (g - palette[k].g) * (g - palette[k].g) + (r - palette[k].r) * (r - palette[k].r);
        if (d < bestDistance) bestDistance = d, best = int(k);
      }
      ASSERT_EQ(nearest(b, g, r), best) << size;
    }
  }
  EXPECT_THROW(NearestColour({}), std::invalid_argument);
}

}  // namespace
}  // namespace lumo
