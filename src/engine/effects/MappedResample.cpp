#include "engine/effects/MappedResample.h"

#include <array>
#include <cmath>
#include <vector>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/effects/EffectPixels.h"
#include "engine/effects/WorkingFormat.h"

namespace lumo {

namespace {

using effects::Layout;

// The Catmull-Rom weights of the four pixels around `position` (source pixel
// coordinates), and the first of them.
struct Taps {
  float w[4];
  int first;
};

inline Taps taps(float position) {
  // Far points (a perspective near its horizon) are kept where int holds them.
  const float f = std::clamp(position - 0.5f, -8.0f, 1.0e8f);
  const float base = std::floor(f);
  const float t = f - base;
  return {{((-0.5f * t + 1.0f) * t - 0.5f) * t, (1.5f * t - 2.5f) * t * t + 1.0f, ((-1.5f * t + 2.0f) * t + 0.5f) * t,
           (0.5f * t - 0.5f) * t * t},
          int(base) - 1};
}

template <class T>
inline T rounded(float v) {
  return T(std::clamp(v + 0.5f, 0.0f, float(Layout<T>::kMax)));
}

// 8-bit pixels are weighed in fixed point: weights of kOne, horizontal sums kept at that
// scale, so a pixel costs integer work only. The weights still add up to exactly kOne.
constexpr int kShift = 11, kOne = 1 << kShift;

struct FixedTaps {
  const int* w;  // four weights
  int first;
};

// The weights of 1024 phases between two pixels, each adding up to exactly kOne.
constexpr int kPhases = 1024;
const std::array<std::array<int, 4>, kPhases + 1>& phaseWeights() {
  static const auto table = [] {
    std::array<std::array<int, 4>, kPhases + 1> t{};
    for (int i = 0; i <= kPhases; ++i) {
      const Taps k = taps(0.5f + float(i) / kPhases);
      auto& w = t[size_t(i)];
      for (int j = 0; j < 4; ++j) w[size_t(j)] = int(std::floor(k.w[j] * kOne + 0.5f));
      w[1] = kOne - w[0] - w[2] - w[3];
    }
    return t;
  }();
  return table;
}

inline FixedTaps fixedTaps(const std::array<std::array<int, 4>, kPhases + 1>& table, float position) {
  // Shifted by 16 pixels the position is positive, so cutting off the fraction floors it.
  const float f = std::clamp(position + 15.5f, 8.0f, 1.0e8f);
  const int whole = int(f);
  return {table[size_t((f - float(whole)) * kPhases + 0.5f)].data(), whole - 17};
}

inline uint8_t fixedRounded(int v) { return uint8_t(std::clamp((v + (1 << (2 * kShift - 1))) >> (2 * kShift), 0, 255)); }

// One result pixel from the 4 × 4 source pixels: rows `row` (and alpha rows `alpha`),
// columns at the byte offsets `xs` (3 per pixel).
inline void weighFixed(const uint8_t* const* row, const uint8_t* const* alpha, const int* xs, const FixedTaps& kx,
                       const FixedTaps& ky, uint8_t* o, uint8_t* a) {
  int c0 = 0, c1 = 0, c2 = 0, ca = 0;
  const int w0 = kx.w[0], w1 = kx.w[1], w2 = kx.w[2], w3 = kx.w[3];
  for (int r = 0; r < 4; ++r) {
    const uint8_t* p = row[r];
    const int x0 = 3 * xs[0], x1 = 3 * xs[1], x2 = 3 * xs[2], x3 = 3 * xs[3];
    c0 += ky.w[r] * (w0 * p[x0] + w1 * p[x1] + w2 * p[x2] + w3 * p[x3]);
    c1 += ky.w[r] * (w0 * p[x0 + 1] + w1 * p[x1 + 1] + w2 * p[x2 + 1] + w3 * p[x3 + 1]);
    c2 += ky.w[r] * (w0 * p[x0 + 2] + w1 * p[x1 + 2] + w2 * p[x2 + 2] + w3 * p[x3 + 2]);
    if (a) {
      const uint8_t* q = alpha[r];
      ca += ky.w[r] * (w0 * q[xs[0]] + w1 * q[xs[1]] + w2 * q[xs[2]] + w3 * q[xs[3]]);
    }
  }
  o[0] = fixedRounded(c0), o[1] = fixedRounded(c1), o[2] = fixedRounded(c2);
  if (a) *a = fixedRounded(ca);
}

#if defined(__x86_64__) || defined(__i386__)
// The same pixel where six whole source pixels follow `first` on each row, with the
// vector unit: each row's four pixels are paired (0 with 1, 2 with 3) channel by channel
// and weighed across in two steps, then the four rows down.
[[gnu::target("sse4.1")]] void weighFixedWide(const uint8_t* const* row, int first, const FixedTaps& kx,
                                              const FixedTaps& ky, uint8_t* o) {
  const __m128i firstPair = _mm_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
  const __m128i secondPair = _mm_setr_epi8(6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1);
  const __m128i w01 = _mm_set1_epi32(int(uint32_t(kx.w[1]) << 16 | (uint32_t(kx.w[0]) & 0xffff)));
  const __m128i w23 = _mm_set1_epi32(int(uint32_t(kx.w[3]) << 16 | (uint32_t(kx.w[2]) & 0xffff)));
  __m128i sum = _mm_setzero_si128();
  for (int r = 0; r < 4; ++r) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row[r] + 3 * first));
    const __m128i across = _mm_add_epi32(_mm_madd_epi16(_mm_shuffle_epi8(pixels, firstPair), w01),
                                         _mm_madd_epi16(_mm_shuffle_epi8(pixels, secondPair), w23));
    sum = _mm_add_epi32(sum, _mm_mullo_epi32(across, _mm_set1_epi32(ky.w[r])));
  }
  sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (2 * kShift - 1))), 2 * kShift);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sum, sum), sum);
  const uint32_t rgb = uint32_t(_mm_cvtsi128_si32(bytes));
  std::memcpy(o, &rgb, 3);
}

const bool kWide = __builtin_cpu_supports("sse4.1");
#else
constexpr bool kWide = false;
void weighFixedWide(const uint8_t* const*, int, const FixedTaps&, const FixedTaps&, uint8_t*) {}
#endif

// Calls `row(y, sx, sy)` for each row of `area` with the source points the map gives it;
// rows are split over the cores.
template <class Row>
void mappedRows(const QRect& area, const RowMap& map, Row&& row) {
  effects::forRowBands(area.height(), [&](int b0, int b1) {
    std::vector<float> sx(size_t(area.width())), sy(size_t(area.width()));
    for (int band = b0; band < b1; ++band) {
      map(area.top() + band, area.left(), area.width(), sx.data(), sy.data());
      row(area.top() + band, sx.data(), sy.data());
    }
  });
}

void rows8(const Bitmap& source, Bitmap& target, const QRect& area, const RowMap& map) {
  const int sw = source.width(), sh = source.height();
  const bool alpha = source.hasAlpha();
  const auto& table = phaseWeights();
  mappedRows(area, map, [&](int y, const float* sx, const float* sy) {
    uint8_t* out = effects::mutableSamples<uint8_t>(target, y);
    uint8_t* outAlpha = alpha ? target.mutableAlphaScanline(y) : nullptr;
    for (int i = 0; i < area.width(); ++i) {
      if (std::isnan(sx[size_t(i)])) continue;
      const FixedTaps kx = fixedTaps(table, sx[size_t(i)]), ky = fixedTaps(table, sy[size_t(i)]);
      const uint8_t* rowsAt[4];
      const uint8_t* alphaAt[4] = {};
      int xs[4];
      if (kx.first >= 0 && kx.first + 3 < sw && ky.first >= 0 && ky.first + 3 < sh) {
        for (int j = 0; j < 4; ++j) {
          rowsAt[j] = effects::samples<uint8_t>(source, ky.first + j);
          if (alpha) alphaAt[j] = source.alphaScanline(ky.first + j);
          xs[j] = kx.first + j;
        }
      } else {
        // At the edges the edge pixels repeat.
        for (int j = 0; j < 4; ++j) {
          const int ry = std::clamp(ky.first + j, 0, sh - 1);
          rowsAt[j] = effects::samples<uint8_t>(source, ry);
          if (alpha) alphaAt[j] = source.alphaScanline(ry);
          xs[j] = std::clamp(kx.first + j, 0, sw - 1);
        }
      }
      const int x = area.left() + i;
      if (kWide && !alpha && xs[0] == kx.first && kx.first + 6 <= sw) {
        weighFixedWide(rowsAt, kx.first, kx, ky, out + 3 * x);
        continue;
      }
      weighFixed(rowsAt, alphaAt, xs, kx, ky, out + 3 * x, outAlpha ? outAlpha + x : nullptr);
    }
  });
}

template <class T>
void rows(const Bitmap& source, Bitmap& target, const QRect& area, const RowMap& map) {
  const int sw = source.width(), sh = source.height();
  const bool alpha = source.hasAlpha();
  mappedRows(area, map, [&](int y, const float* sx, const float* sy) {
    T* out = effects::mutableSamples<T>(target, y);
    uint8_t* outAlpha = alpha ? target.mutableAlphaScanline(y) : nullptr;
    for (int i = 0; i < area.width(); ++i) {
      if (std::isnan(sx[size_t(i)])) continue;
      const Taps kx = taps(sx[size_t(i)]), ky = taps(sy[size_t(i)]);
      float c[3] = {0, 0, 0}, a = 0;
      if (kx.first >= 0 && kx.first + 3 < sw && ky.first >= 0 && ky.first + 3 < sh) {
        // Inside: four runs of four pixels, no edge to mind.
        for (int r = 0; r < 4; ++r) {
          const T* p = effects::samples<T>(source, ky.first + r) + 3 * kx.first;
          const float h0 = kx.w[0] * p[0] + kx.w[1] * p[3] + kx.w[2] * p[6] + kx.w[3] * p[9];
          const float h1 = kx.w[0] * p[1] + kx.w[1] * p[4] + kx.w[2] * p[7] + kx.w[3] * p[10];
          const float h2 = kx.w[0] * p[2] + kx.w[1] * p[5] + kx.w[2] * p[8] + kx.w[3] * p[11];
          c[0] += ky.w[r] * h0, c[1] += ky.w[r] * h1, c[2] += ky.w[r] * h2;
          if (alpha) {
            const uint8_t* q = source.alphaScanline(ky.first + r) + kx.first;
            a += ky.w[r] * (kx.w[0] * q[0] + kx.w[1] * q[1] + kx.w[2] * q[2] + kx.w[3] * q[3]);
          }
        }
      } else {
        // At the edges the edge pixels repeat.
        int xs[4], ys[4];
        for (int j = 0; j < 4; ++j) {
          xs[j] = std::clamp(kx.first + j, 0, sw - 1);
          ys[j] = std::clamp(ky.first + j, 0, sh - 1);
        }
        for (int r = 0; r < 4; ++r) {
          const T* row = effects::samples<T>(source, ys[r]);
          for (int j = 0; j < 4; ++j) {
            const T* p = row + 3 * xs[j];
            const float w = ky.w[r] * kx.w[j];
            c[0] += w * p[0], c[1] += w * p[1], c[2] += w * p[2];
            if (alpha) a += w * source.alphaScanline(ys[r])[xs[j]];
          }
        }
      }
      T* o = out + 3 * (area.left() + i);
      o[0] = rounded<T>(c[0]);
      o[1] = rounded<T>(c[1]);
      o[2] = rounded<T>(c[2]);
      if (outAlpha) outAlpha[area.left() + i] = rounded<uint8_t>(a);
    }
  });
}

}  // namespace

void resampleMapped(const Bitmap& source, Bitmap& target, const QRect& area, const RowMap& map) {
  const QRect inside = area & QRect(0, 0, target.width(), target.height());
  if (inside.isEmpty() || source.isNull()) return;
  if (source.hasAlpha()) target.addAlpha(255);
  // Rows are written from several threads: the planes are made the target's own first.
  target.mutableBits();
  if (target.hasAlpha()) target.mutableAlphaBits();
  if (effects::isDeep(source))
    rows<uint16_t>(source, target, inside, map);
  else
    rows8(source, target, inside, map);
}

Bitmap resampleMapped(const Bitmap& source, int width, int height, const RowMap& map) {
  effects::checkResultSize(width, height);
  const bool deep = source.format() == PixelFormat::ie48RGB || source.format() == PixelFormat::ie16g;
  const Bitmap working = toWorkingFormat(source, deep ? KernelDepth::Bits16 : KernelDepth::Bits8);
  Bitmap out = effects::newBitmap(width, height, working.format(), working);
  out.info() = source.info();
  resampleMapped(working, out, QRect(0, 0, width, height), map);
  return fromWorkingFormat(out, source.format());
}

}  // namespace lumo
