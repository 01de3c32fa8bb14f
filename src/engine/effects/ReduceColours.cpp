#include "engine/effects/ReduceColours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/effects/EffectPixels.h"
#include "engine/effects/OrderedDither.h"
#include "engine/pixels/NearestColour.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/pixels/Quantize.h"

namespace lumo {
namespace {

// Whether the ie24RGB picture has no more than `limit` distinct colours; stops reading
// as soon as it has more. One bit for each of the 2^24 colours, whatever the limit.
bool hasAtMostColours(const Bitmap& rgb, int64_t limit) {
  std::vector<uint64_t> seen(size_t(1) << 18);
  int64_t count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const uint8_t* s = rgb.scanline(y);
    for (int x = 0; x < rgb.width(); ++x, s += 3) {
      const uint32_t c = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16;
      uint64_t& word = seen[c >> 6];
      const uint64_t bit = uint64_t(1) << (c & 63);
      if (word & bit) continue;
      word |= bit;
      if (++count > limit) return false;
    }
  }
  return true;
}

// How far the dithering moves a colour on each channel: the mean distance from an entry
// to its nearest neighbour (from up to 256 entries spread over the palette), spread
// over the three channels it moves together.
double ditherSpread(const std::vector<PaletteEntry>& palette) {
  if (palette.size() < 2) return 0;
  const size_t step = std::max<size_t>(1, palette.size() / 256);
  double sum = 0;
  int samples = 0;
  for (size_t i = 0; i < palette.size(); i += step) {
    int nearest = std::numeric_limits<int>::max();
    for (size_t j = 0; j < palette.size(); ++j) {
      if (j == i) continue;
      const int db = palette[i].b - palette[j].b, dg = palette[i].g - palette[j].g, dr = palette[i].r - palette[j].r;
      nearest = std::min(nearest, db * db + dg * dg + dr * dr);
    }
    sum += std::sqrt(double(nearest));
    ++samples;
  }
  return sum / samples / std::sqrt(3.0);
}

}  // namespace

Bitmap reduceColours(const Bitmap& source, int colours) {
  if (colours < 1) throw std::invalid_argument("a picture keeps at least one colour");
  if (source.isNull() || int64_t(colours) >= int64_t(source.width()) * source.height()) return source;
  const Bitmap rgb = convertToRGB24(source);
  if (hasAtMostColours(rgb, colours)) return source;

  const NearestColour nearest(medianCutPalette(rgb, colours));
  const std::vector<PaletteEntry>& palette = nearest.palette();
  // The offset of each rank of the matrix, centred on 0.
  std::array<int, 64> offset{};
  const double spread = ditherSpread(palette);
  for (int rank = 0; rank < 64; ++rank) offset[size_t(rank)] = int(std::lround((rank + 0.5) / 64.0 * spread - spread / 2));

  Bitmap out = effects::newBitmap(rgb.width(), rgb.height(), PixelFormat::ie24RGB, rgb);
  uint8_t* bits = out.mutableBits();
  effects::forRowBands(rgb.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = rgb.scanline(y);
      uint8_t* d = bits + out.rowBytes() * size_t(y);
      const auto& ranks = effects::kBayer8[size_t(y & 7)];
      for (int x = 0; x < rgb.width(); ++x, s += 3, d += 3) {
        const int o = offset[ranks[size_t(x & 7)]];
        const PaletteEntry& e = palette[size_t(nearest(std::clamp(s[0] + o, 0, 255), std::clamp(s[1] + o, 0, 255),
                                                       std::clamp(s[2] + o, 0, 255)))];
        d[0] = e.b, d[1] = e.g, d[2] = e.r;
      }
    }
  });
  out.shareAlphaFrom(rgb);
  out.info() = rgb.info();
  return convertFromRGB24(out, source.format());
}

}  // namespace lumo
