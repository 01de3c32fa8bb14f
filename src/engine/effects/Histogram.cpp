#include "engine/effects/Histogram.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/effects/WorkingFormat.h"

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

// Neighbouring pixels often share a level; counting four of them into four tables keeps
// each increment from waiting for the one before it.
constexpr int kTables = 4;
using Tables = std::array<std::array<std::array<uint32_t, 256>, kTables>, 5>;

struct Luma {
  // The luminance rounded as levelHistogram rounds it: (299 R + 587 G + 114 B + 500) / 1000.
  std::array<uint32_t, 256> r{}, g{}, b{};
  constexpr Luma() {
    for (uint32_t i = 0; i < 256; ++i) r[i] = i * 299 + 500, g[i] = i * 587, b[i] = i * 114;
  }
};

// The hue of a pixel in 256 steps for a chroma `delta` of 1 ... 255: the sixth of the
// circle times delta plus the position within it, divided by 6 delta, as one
// multiplication by a rounded-up reciprocal (exact for every value that occurs).
struct HueScale {
  std::array<uint64_t, 256> reciprocal{};
  constexpr HueScale() {
    for (uint64_t d = 1; d < 256; ++d) reciprocal[d] = ((uint64_t(256) << 32) + 6 * d - 1) / (6 * d);
  }
};

constexpr Luma luma;
constexpr HueScale hueScale;

template <unsigned Kinds>
inline void countPixel(const uint8_t* p, Tables& t, int k) {
  const int b = p[0], g = p[1], r = p[2];
  if constexpr (Kinds & hkGray) ++t[0][k][(luma.r[r] + luma.g[g] + luma.b[b]) / 1000];
  if constexpr (Kinds & hkRed) ++t[1][k][r];
  if constexpr (Kinds & hkGreen) ++t[2][k][g];
  if constexpr (Kinds & hkBlue) ++t[3][k][b];
  if constexpr (Kinds & hkHue) {
    const int hi = std::max(r, std::max(g, b)), d = hi - std::min(r, std::min(g, b));
    if (d == 0) return;  // a grey has no hue
    // The position on the circle in units of delta / 6 of a turn: red 0, green 2, blue 4.
    // Chosen without branches, which the colours of a photo would keep mispredicting.
    const int fromRed = g - b + (g < b ? 6 * d : 0), fromGreen = 2 * d + b - r, fromBlue = 4 * d + r - g;
    const int pos = hi == r ? fromRed : hi == g ? fromGreen : fromBlue;
    ++t[4][k][(uint64_t(pos) * hueScale.reciprocal[size_t(d)]) >> 32];
  }
}

template <unsigned Kinds, bool Alpha>
void countRows(const Bitmap& rgb, Tables& t) {
  const int w = rgb.width();
  for (int y = 0; y < rgb.height(); ++y) {
    const uint8_t* p = rgb.scanline(y);  // blue, green, red
    if constexpr (Alpha) {
      const uint8_t* a = rgb.alphaScanline(y);
      for (int x = 0; x < w; ++x, p += 3)
        if (a[x]) countPixel<Kinds>(p, t, x & (kTables - 1));
    } else {
      int x = 0;
      for (; x + kTables <= w; x += kTables, p += 3 * kTables) {
        countPixel<Kinds>(p, t, 0);
        countPixel<Kinds>(p + 3, t, 1);
        countPixel<Kinds>(p + 6, t, 2);
        countPixel<Kinds>(p + 9, t, 3);
      }
      for (int k = 0; x < w; ++x, ++k, p += 3) countPixel<Kinds>(p, t, k);
    }
  }
}

using CountRows = void (*)(const Bitmap&, Tables&);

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
  static const auto opaque = counters(false, std::make_index_sequence<kAllHistogramKinds + 1>());
  static const auto masked = counters(true, std::make_index_sequence<kAllHistogramKinds + 1>());
  auto tables = std::make_unique<Tables>();
  (rgb.hasAlpha() ? masked : opaque)[kinds](rgb, *tables);
  for (size_t kind = 0; kind < 5; ++kind)
    for (const auto& table : (*tables)[kind])
      for (size_t level = 0; level < 256; ++level) result.levels[kind][level] += table[level];
  return result;
}

}  // namespace lumo
