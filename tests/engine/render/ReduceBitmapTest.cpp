// Reducing a bitmap by whole factors: exact block averages whatever path computes them.
#include <gtest/gtest.h>

#include "engine/render/ReduceBitmap.h"

namespace lumo {
namespace {

// A 24-bit bitmap of busy colours; with `alpha`, an alpha plane whose even block rows
// (of 4) are opaque and the others vary, zero included.
Bitmap busyBitmap(int w, int h, int seed, bool alpha) {
  Bitmap b(w, h, PixelFormat::ie24RGB);
  if (alpha) b.addAlpha();
  uint32_t state = uint32_t(seed) * 2654435761u + 7;
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.mutableScanline(y);
    for (int x = 0; x < w * 3; ++x) p[x] = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    if (!alpha) continue;
    uint8_t* a = b.mutableAlphaScanline(y);
    for (int x = 0; x < w; ++x) a[x] = (y / 4) % 2 ? uint8_t((x * 37 + y * 11) % 256) : 255;
  }
  b.setAlphaFull(!alpha);
  return b;
}

// The definition, block by block: colours weighted by alpha, each rounded to the nearest.
Bitmap referenceReduce(const Bitmap& s, int f) {
  const int w = (s.width() + f - 1) / f, h = (s.height() + f - 1) / f;
  Bitmap out(w, h, PixelFormat::ie24RGB);
  if (s.hasAlpha()) out.addAlpha();
  for (int oy = 0; oy < h; ++oy)
    for (int ox = 0; ox < w; ++ox) {
      uint64_t sum[3] = {0, 0, 0}, weight = 0, n = 0;
      for (int y = oy * f; y < std::min(s.height(), (oy + 1) * f); ++y)
        for (int x = ox * f; x < std::min(s.width(), (ox + 1) * f); ++x, ++n) {
          const uint64_t a = s.hasAlpha() ? s.alphaScanline(y)[x] : 255;
          for (int k = 0; k < 3; ++k) sum[k] += s.scanline(y)[x * 3 + k] * a;
          weight += a;
        }
      for (int k = 0; k < 3; ++k)
        out.mutableScanline(oy)[ox * 3 + k] = uint8_t(weight ? (sum[k] + weight / 2) / weight : 0);
      if (s.hasAlpha()) out.mutableAlphaScanline(oy)[ox] = uint8_t((weight + n / 2) / n);
    }
  return out;
}

struct Case {
  int w, h, factor;
  bool alpha;
};
// Widths around the quick paths' groups of four blocks, partial blocks at both edges,
// factors with quick paths (2, 3, 4) and without.
const Case kCases[] = {{67, 13, 2, false}, {67, 13, 3, false}, {67, 13, 4, false}, {64, 16, 4, false},
                       {29, 11, 5, false}, {103, 40, 8, false}, {7, 3, 16, false},  {1, 1, 2, false},
                       {67, 13, 2, true},  {50, 17, 3, true},   {67, 21, 4, true},  {31, 9, 6, true},
                       {601, 301, 300, false}};

TEST(ReduceBitmap, EveryBlockIsTheRoundedAverageOfItsPixels) {
  int seed = 0;
  for (const Case& c : kCases) {
    const Bitmap source = busyBitmap(c.w, c.h, ++seed, c.alpha);
    const Bitmap reduced = reduceBitmap(source, c.factor);
    EXPECT_TRUE(reduced.samePixels(referenceReduce(source, c.factor)))
        << c.w << "x" << c.h << " by " << c.factor << (c.alpha ? " with alpha" : "");
    EXPECT_EQ(reduced.alphaFull(), reduced.isOpaque());
  }
  // Saturated sums: all white stays white.
  Bitmap white(64, 8, PixelFormat::ie24RGB);
  white.fill(255);
  for (int f : {2, 3, 4}) EXPECT_EQ(reduceBitmap(white, f).scanline(1)[7], 255) << f;
}

TEST(ReduceBitmap, ReducingAChangedRegionAgainEqualsReducingTheWhole) {
  int seed = 100;
  for (const Case& c : kCases) {
    Bitmap source = busyBitmap(c.w, c.h, ++seed, c.alpha);
    Bitmap reduced = reduceBitmap(source, c.factor);
    const QRect changed(c.w / 3, c.h / 4, std::max(1, c.w / 3), std::max(1, c.h / 2));
    const Bitmap other = busyBitmap(c.w, c.h, seed + 1000, c.alpha);
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
      const int x = changed.left(), w = changed.width();
      std::copy_n(other.scanline(y) + x * 3, w * 3, source.mutableScanline(y) + x * 3);
      if (c.alpha) std::copy_n(other.alphaScanline(y) + x, w, source.mutableAlphaScanline(y) + x);
    }
    reduceBitmapInto(source, c.factor, changed, reduced);
    EXPECT_TRUE(reduced.samePixels(referenceReduce(source, c.factor))) << c.w << "x" << c.h << " by " << c.factor;
  }
}

}  // namespace
}  // namespace lumo
