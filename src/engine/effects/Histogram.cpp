#include "engine/effects/Histogram.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/effects/WorkingFormat.h"
#include "platform/ParallelFor.h"

namespace lumo {

std::array<uint32_t, 256> levelHistogram(const Bitmap& picture, HistogramChannel channel) {
  std::array<uint32_t, 256> counts{};
  if (picture.isNull()) return counts;
  const Bitmap rgb = toWorkingFormat(picture, KernelDepth::Bits8);
  for (int y = 0; y < rgb.height(); ++y) {
    const uint8_t* p = rgb.scanline(y);  // blue, green, red
    for (int x = 0; x < rgb.width(); ++x, p += 3) {
      switch (channel) {
        case HistogramChannel::Luminance: ++counts[(p[2] * 299 + p[1] * 587 + p[0] * 114 + 500) / 1000]; break;
        case HistogramChannel::Red: ++counts[p[2]]; break;
        case HistogramChannel::Green: ++counts[p[1]]; break;
        case HistogramChannel::Blue: ++counts[p[0]]; break;
      }
    }
  }
  return counts;
}

namespace {

// Neighbouring pixels often share a level; counting them alternately into two tables
// keeps each increment from waiting for the one before it.
struct Tables {
  std::array<uint32_t, 256> count[5][2];
};

struct Luma {
  // The luminance rounded as levelHistogram rounds it: (299 R + 587 G + 114 B + 500) / 1000.
  std::array<uint32_t, 256> r, g, b;
  Luma() {
    for (uint32_t i = 0; i < 256; ++i) r[i] = i * 299 + 500, g[i] = i * 587, b[i] = i * 114;
  }
};

// The hue of a pixel in 256 steps for a chroma `delta` of 1 ... 255: the sixth of the
// circle times delta plus the position within it, divided by 6 delta, as one
// multiplication by a rounded-up reciprocal (exact for every value that occurs).
struct HueScale {
  std::array<uint64_t, 256> reciprocal{};
  HueScale() {
    for (uint64_t d = 1; d < 256; ++d) reciprocal[d] = ((uint64_t(256) << 32) + 6 * d - 1) / (6 * d);
  }
};

template <unsigned Kinds, bool Alpha>
void countRows(const Bitmap& rgb, int top, int bottom, Tables& t) {
  static const Luma luma;
  static const HueScale hueScale;
  const int w = rgb.width();
  for (int y = top; y < bottom; ++y) {
    const uint8_t* p = rgb.scanline(y);  // blue, green, red
    const uint8_t* a = Alpha ? rgb.alphaScanline(y) : nullptr;
    for (int x = 0; x < w; ++x, p += 3) {
      if constexpr (Alpha)
        if (a[x] == 0) continue;
      const uint32_t b = p[0], g = p[1], r = p[2];
      const int k = x & 1;
      if constexpr (Kinds & hkGray) ++t.count[0][k][(luma.r[r] + luma.g[g] + luma.b[b]) / 1000];
      if constexpr (Kinds & hkRed) ++t.count[1][k][r];
      if constexpr (Kinds & hkGreen) ++t.count[2][k][g];
      if constexpr (Kinds & hkBlue) ++t.count[3][k][b];
      if constexpr (Kinds & hkHue) {
        const uint32_t hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b)), d = hi - lo;
        if (d == 0) continue;
        // The position on the circle in units of delta / 6 of a turn: red 0, green 2, blue 4.
        const uint32_t pos = hi == r ? (g >= b ? g - b : 6 * d - (b - g)) : hi == g ? 2 * d + b - r : 4 * d + r - g;
        ++t.count[4][k][(pos * hueScale.reciprocal[d]) >> 32];
      }
    }
  }
}

using CountRows = void (*)(const Bitmap&, int, int, Tables&);

template <size_t... I>
constexpr std::array<CountRows, sizeof...(I)> counters(bool alpha, std::index_sequence<I...>) {
  return alpha ? std::array<CountRows, sizeof...(I)>{&countRows<unsigned(I), true>...}
               : std::array<CountRows, sizeof...(I)>{&countRows<unsigned(I), false>...};
}

}  // namespace

HistogramCounts countHistograms(const Bitmap& picture, unsigned kinds) {
  HistogramCounts result;
  kinds &= kAllHistogramKinds;
  if (picture.isNull() || kinds == 0) return result;
  const Bitmap rgb = toWorkingFormat(picture, KernelDepth::Bits8);
  const bool alpha = rgb.hasAlpha();
  static const auto opaque = counters(false, std::make_index_sequence<kAllHistogramKinds + 1>());
  static const auto masked = counters(true, std::make_index_sequence<kAllHistogramKinds + 1>());
  const CountRows count = (alpha ? masked : opaque)[kinds];

  // Bands of rows on every core, each worker counting into tables of its own.
  constexpr int kBandRows = 64;
  const size_t bands = size_t((rgb.height() + kBandRows - 1) / kBandRows);
  std::vector<Tables> tables(parallelWorkers(bands));
  parallelFor(bands, [&](size_t band, size_t worker) {
    const int top = int(band) * kBandRows;
    count(rgb, top, std::min(rgb.height(), top + kBandRows), tables[worker]);
  });
  for (const Tables& t : tables)
    for (size_t kind = 0; kind < 5; ++kind)
      for (size_t level = 0; level < 256; ++level)
        result.levels[kind][level] += t.count[kind][0][level] + t.count[kind][1][level];
  return result;
}

}  // namespace lumo
