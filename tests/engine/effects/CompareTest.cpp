/*
 * Checks how two pictures are compared: a similarity taken from the mean channel difference, an
 * 8-bit grey map of each pixel's largest channel difference, the common area when sizes differ,
 * and the signal-to-noise and structural measures. Cases cover identical and opposite pictures,
 * rows long enough to span several blocks, other formats with alpha, an empty picture, growing
 * noise and large pictures.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/effects/Compare.h"

namespace lumo {
namespace {

// Fills a 24-bit picture with one colour, its bytes stored in blue, green, red order.
Bitmap filled(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap out(w, h, PixelFormat::ie24RGB);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = out.mutableScanline(y) + 3 * x;
      p[0] = b, p[1] = g, p[2] = r;
    }
  return out;
}

TEST(Compare, SimilarityIsOneMinusTheMeanChannelDifference) {
  struct Case {
    const char* what;
    Bitmap a, b;
    double similarity;
    uint8_t difference;
  };
  // In the last case the channel differences of 60, 30 and 10 sum to 100 over three channels, so
  // the similarity is 1 - 100 / 765 while the map shows the largest, 60.
  const Case cases[] = {
      {"identical", filled(5, 4, 10, 20, 30), filled(5, 4, 10, 20, 30), 1.0, 0},
      {"black and white", filled(5, 4, 0, 0, 0), filled(5, 4, 255, 255, 255), 0.0, 255},
      // One channel off by 51: a mean of 17 over three channels; the grey shows the 51.
      {"one channel", filled(5, 4, 100, 100, 100), filled(5, 4, 100, 151, 100), 1.0 - 17.0 / 255.0, 51},
      {"every channel differently", filled(3, 3, 0, 30, 200), filled(3, 3, 60, 0, 190), 1.0 - 100.0 / 765.0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Comparison result = compareImages(c.a, c.b);
    EXPECT_NEAR(result.similarity, c.similarity, 1e-9);
    ASSERT_EQ(result.difference.format(), PixelFormat::ie8g);
    // One map pixel stands for all, since every picture here is uniform.
    EXPECT_EQ(result.difference.scanline(1)[1], c.difference);
    EXPECT_FALSE(result.sizesDiffer);
  }
}

TEST(Compare, EveryPixelOfAWideRowIsCompared) {
  // 37 pixels: two blocks of 16 and a rest of 5, each pixel different in its own way.
  Bitmap a(37, 3, PixelFormat::ie24RGB), b(37, 3, PixelFormat::ie24RGB);
  uint64_t sum = 0;
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 37 * 3; ++i) {
      const uint8_t p = uint8_t((i * 37 + y * 101) % 256), q = uint8_t((i * 91 + y * 7 + 13) % 256);
      a.mutableScanline(y)[i] = p;
      b.mutableScanline(y)[i] = q;
      sum += uint64_t(std::abs(int(p) - int(q)));
    }
  const Comparison result = compareImages(a, b);
  // Similarity divides the summed byte differences by 255 times every channel of all 37 x 3
  // pixels.
  EXPECT_NEAR(result.similarity, 1.0 - double(sum) / (255.0 * 37 * 3 * 3), 1e-12);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 37; ++x) {
      int largest = 0;
      for (int c = 0; c < 3; ++c)
        largest = std::max(largest, std::abs(int(a.scanline(y)[3 * x + c]) - int(b.scanline(y)[3 * x + c])));
      // Each map pixel must hold the largest of its three channel differences, the last five
      // pixels of each row included.
      ASSERT_EQ(result.difference.scanline(y)[x], largest) << x << "," << y;
    }
}

TEST(Compare, DifferentSizesAreComparedOverTheirCommonArea) {
  Bitmap wide = filled(300, 70, 0, 0, 0);
  Bitmap tall = filled(200, 130, 0, 0, 0);
  // Outside the common area the wide picture is white: that must not count.
  for (int y = 0; y < 70; ++y)
    for (int x = 200; x < 300; ++x) wide.mutableScanline(y)[3 * x] = 255;
  const Comparison result = compareImages(wide, tall);
  EXPECT_TRUE(result.sizesDiffer);
  // The common area takes the smaller width and the smaller height, 200 x 70.
  EXPECT_EQ(result.common, QSize(200, 70));
  EXPECT_EQ(result.difference.width(), 200);
  EXPECT_EQ(result.difference.height(), 70);
  // Only the white band at x 200 to 299 differs, and it lies outside the common area.
  EXPECT_DOUBLE_EQ(result.similarity, 1.0);
}

TEST(Compare, OtherPixelFormatsAndAlphaAreComparedByColour) {
  Bitmap grey(8, 8, PixelFormat::ie8g);
  grey.fill(128);
  Bitmap colour = filled(8, 8, 128, 128, 128);
  colour.addAlpha(0);  // alpha takes no part
  EXPECT_DOUBLE_EQ(compareImages(grey, colour).similarity, 1.0);
  // Zero error gives an infinite signal-to-noise ratio.
  EXPECT_TRUE(std::isinf(peakSignalToNoise(grey, colour)));
  EXPECT_NEAR(structuralSimilarity(grey, colour), 1.0, 1e-6);
}

TEST(Compare, NothingToCompareGivesAnEmptyResult) {
  const Comparison result = compareImages(Bitmap(), filled(4, 4, 0, 0, 0));
  EXPECT_TRUE(result.difference.isNull());
  EXPECT_EQ(result.similarity, 0.0);
}

TEST(Compare, SignalToNoiseAndStructureFallAsNoiseGrows) {
  Bitmap base(64, 64, PixelFormat::ie24RGB);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 192; ++x) base.mutableScanline(y)[x] = uint8_t((x * 7 + y * 13) % 256);
  auto noisy = [&](int amount) {
    Bitmap out = base;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 192; ++x) {
        // Adds -amount, 0 or +amount depending on position, clamped to 0 to 255.
        uint8_t* p = out.mutableScanline(y) + x;
        *p = uint8_t(std::clamp(int(*p) + ((x * 31 + y * 17) % 3 - 1) * amount, 0, 255));
      }
    return out;
  };
  const Bitmap little = noisy(4), much = noisy(40);
  // A uniform error of 1 in every channel is about 48.1 dB.
  EXPECT_NEAR(peakSignalToNoise(filled(4, 4, 10, 10, 10), filled(4, 4, 11, 11, 11)), 48.13, 0.01);
  // More noise must lower both measures, and at 40 the structure must fall below 0.99.
  EXPECT_GT(peakSignalToNoise(base, little), peakSignalToNoise(base, much));
  EXPECT_GT(structuralSimilarity(base, little), structuralSimilarity(base, much));
  EXPECT_LT(structuralSimilarity(base, much), 0.99);
}

TEST(Compare, LargePicturesAreReducedBeforeTheirStructureIsCompared) {
  // 600 pixels high: reduced by 2 first. Stripes against their inverse share no structure.
  Bitmap stripes(700, 600, PixelFormat::ie24RGB), inverse(700, 600, PixelFormat::ie24RGB);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 2100; ++x) {
      // Each stripe is 60 bytes, or 20 pixels, wide and switches between 20 and 230; the inverse
      // swaps the two levels, so the structures are anti-correlated.
      stripes.mutableScanline(y)[x] = (x / 60) % 2 ? 230 : 20;
      inverse.mutableScanline(y)[x] = (x / 60) % 2 ? 20 : 230;
    }
  EXPECT_NEAR(structuralSimilarity(stripes, stripes), 1.0, 1e-6);
  EXPECT_LT(structuralSimilarity(stripes, inverse), 0.0);
}

}  // namespace
}  // namespace lumo
