#include "engine/effects/MappedResample.h"

#include <cmath>
#include <vector>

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

template <class T>
void rows(const Bitmap& source, Bitmap& target, const QRect& area, const RowMap& map) {
  const int sw = source.width(), sh = source.height();
  const bool alpha = source.hasAlpha();
  effects::forRowBands(area.height(), [&](int b0, int b1) {
    std::vector<float> sx(size_t(area.width())), sy(size_t(area.width()));
    for (int band = b0; band < b1; ++band) {
      const int y = area.top() + band;
      map(y, area.left(), area.width(), sx.data(), sy.data());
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
    rows<uint8_t>(source, target, inside, map);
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
