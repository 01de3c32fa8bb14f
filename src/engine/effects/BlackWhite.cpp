#include "engine/effects/BlackWhite.h"

#include <array>

#include "engine/effects/EffectPixels.h"
#include "engine/effects/OrderedDither.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

// The luminance as 8-bit grey, each pixel replaced by white(grey, x, y) ? 255 : 0, and
// the result in the source's format.
template <class White>
Bitmap blackWhite(const Bitmap& source, White white) {
  if (source.isNull()) return source;
  Bitmap grey = convertPixelFormat(source, PixelFormat::ie8g);
  uint8_t* bits = grey.mutableBits();
  effects::forRowBands(grey.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      uint8_t* row = bits + grey.rowBytes() * size_t(y);
      for (int x = 0; x < grey.width(); ++x) row[x] = white(row[x], x, y) ? 255 : 0;
    }
  });
  return convertPixelFormat(grey, source.format());
}

}  // namespace

int otsuThreshold(const Bitmap& source) {
  if (source.isNull()) return 0;
  const Bitmap grey = convertPixelFormat(source, PixelFormat::ie8g);
  std::array<uint64_t, 256> histogram{};
  for (int y = 0; y < grey.height(); ++y) {
    const uint8_t* row = grey.scanline(y);
    for (int x = 0; x < grey.width(); ++x) ++histogram[row[x]];
  }
  const double total = double(grey.width()) * grey.height();
  double sumAll = 0;
  for (size_t v = 0; v < 256; ++v) sumAll += double(v) * double(histogram[v]);

  // Between-class variance for each threshold t (dark class 0 ... t), the first largest.
  double darkCount = 0, darkSum = 0, best = -1;
  int threshold = 0;
  for (size_t t = 0; t < 255; ++t) {
    darkCount += double(histogram[t]);
    darkSum += double(t) * double(histogram[t]);
    const double lightCount = total - darkCount;
    if (darkCount == 0 || lightCount == 0) continue;
    const double meanDifference = darkSum / darkCount - (sumAll - darkSum) / lightCount;
    const double between = darkCount * lightCount * meanDifference * meanDifference;
    if (between > best) {
      best = between;
      threshold = int(t);
    }
  }
  return threshold;
}

Bitmap thresholdBlackWhite(const Bitmap& source, int threshold) {
  if (threshold == -1) threshold = otsuThreshold(source);
  return blackWhite(source, [threshold](int v, int, int) { return v > threshold; });
}

Bitmap orderedBlackWhite(const Bitmap& source) {
  // Rank r of 64 turns white from the grey 4r + 2 upwards: grey 0 stays black, 255 white.
  return blackWhite(source, [](int v, int x, int y) { return v > 4 * effects::bayerRank(x, y) + 2; });
}

}  // namespace lumo
