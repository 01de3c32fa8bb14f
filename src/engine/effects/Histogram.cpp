#include "engine/effects/Histogram.h"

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

}  // namespace lumo
