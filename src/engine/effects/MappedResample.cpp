#include "engine/effects/MappedResample.h"

#include <cmath>
#include <vector>

#include "engine/effects/EffectPixels.h"
#include "engine/effects/WorkingFormat.h"

namespace lumo {

namespace {

using effects::Layout;

// The Catmull-Rom weights of the four pixels around a point `t` (0 … 1) past the second.
struct Taps {
  float w[4];
  int at[4];
};

inline Taps taps(float position, int size) {
  const float f = position - 0.5f;
  const float base = std::floor(f);
  const float t = f - base;
  Taps k;
  k.w[0] = ((-0.5f * t + 1.0f) * t - 0.5f) * t;
  k.w[1] = (1.5f * t - 2.5f) * t * t + 1.0f;
  k.w[2] = ((-1.5f * t + 2.0f) * t + 0.5f) * t;
  k.w[3] = (0.5f * t - 0.5f) * t * t;
  const int i = int(base);
  for (int j = 0; j < 4; ++j) k.at[j] = std::clamp(i - 1 + j, 0, size - 1);
  return k;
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
        const Taps kx = taps(sx[size_t(i)], sw), ky = taps(sy[size_t(i)], sh);
        float c[3] = {0, 0, 0}, a = 0;
        for (int r = 0; r < 4; ++r) {
          const T* row = effects::samples<T>(source, ky.at[r]);
          float h[3] = {0, 0, 0};
          for (int j = 0; j < 4; ++j) {
            const T* p = row + 3 * kx.at[j];
            h[0] += kx.w[j] * float(p[0]);
            h[1] += kx.w[j] * float(p[1]);
            h[2] += kx.w[j] * float(p[2]);
          }
          c[0] += ky.w[r] * h[0];
          c[1] += ky.w[r] * h[1];
          c[2] += ky.w[r] * h[2];
          if (alpha) {
            const uint8_t* ar = source.alphaScanline(ky.at[r]);
            float ha = 0;
            for (int j = 0; j < 4; ++j) ha += kx.w[j] * float(ar[kx.at[j]]);
            a += ky.w[r] * ha;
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
