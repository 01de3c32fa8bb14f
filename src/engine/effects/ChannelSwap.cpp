#include "engine/effects/ChannelSwap.h"

#include <array>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/effects/EffectPixels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

using F = PixelFormat;

// For each channel of the result (blue, green, red) the channel of the source (0 blue,
// 1 green, 2 red) it takes.
using Order = std::array<int, 3>;

Order orderOf(std::string_view code) {
  if (!isChannelCode(code)) throw std::invalid_argument("a channel code names R, G and B once each");
  Order order{};
  for (size_t i = 0; i < 3; ++i) order[i] = code[i] == 'B' ? 0 : code[i] == 'G' ? 1 : 2;
  return order;
}

// A new plane of the source's layout whose pixels `row(source, target, width)` writes whole;
// alpha, palette and stored properties come along.
template <class Row>
Bitmap rearranged(const Bitmap& source, Row row) {
  const size_t stride = source.rowBytes();
  const size_t used = size_t(source.width()) * size_t(bitsPerPixel(source.format()) / 8);
  ByteBuffer plane(source.byteCount());
  effects::forRowBands(source.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = source.scanline(y);
      uint8_t* d = plane.data() + stride * size_t(y);
      row(s, d, source.width());
      std::memcpy(d + used, s + used, stride - used);  // the padding
    }
  });
  Bitmap out = Bitmap::adoptRows(source.width(), source.height(), source.format(), source.bitAlignment(),
                                 std::move(plane), 0);
  out.shareAlphaFrom(source);
  out.info() = source.info();
  return out;
}

// Pixels of `bytes` (3 or 4) bytes whose first three hold blue, green and red; the
// fourth is copied.
void rearrangeByPixel(const uint8_t* s, uint8_t* d, int width, int bytes, const Order& o) {
  for (int x = 0; x < width; ++x, s += bytes, d += bytes) {
    d[0] = s[o[0]], d[1] = s[o[1]], d[2] = s[o[2]];
    if (bytes == 4) d[3] = s[3];
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same by sixteen bytes: five 3-byte pixels (the sixteenth byte is written as it
// comes and rewritten by the next group, so a group needs a pixel after it) or four
// 4-byte ones.
[[gnu::target("ssse3")]] void rearrangeSsse3(const uint8_t* s, uint8_t* d, int width, int bytes, const Order& o) {
  alignas(16) uint8_t lanes[16];
  const int group = 16 / bytes;
  for (int i = 0; i < 16; ++i) {
    const int c = i % bytes;
    lanes[i] = uint8_t(i >= group * bytes || c == 3 ? i : i - c + o[size_t(c)]);
  }
  const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
  const int reach = bytes == 3 ? group + 1 : group;
  int x = 0;
  for (; x + reach <= width; x += group, s += group * bytes, d += group * bytes)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), mask));
  rearrangeByPixel(s, d, width - x, bytes, o);
}

const bool kHasSsse3 = __builtin_cpu_supports("ssse3");

void rearrangeRow(const uint8_t* s, uint8_t* d, int width, int bytes, const Order& o) {
  if (kHasSsse3)
    rearrangeSsse3(s, d, width, bytes, o);
  else
    rearrangeByPixel(s, d, width, bytes, o);
}
#else
void rearrangeRow(const uint8_t* s, uint8_t* d, int width, int bytes, const Order& o) {
  rearrangeByPixel(s, d, width, bytes, o);
}
#endif

}  // namespace

bool isChannelCode(std::string_view code) {
  return code.size() == 3 && code.find('R') != code.npos && code.find('G') != code.npos && code.find('B') != code.npos;
}

Bitmap swapChannels(const Bitmap& source, std::string_view code) {
  const Order order = orderOf(code);
  if (source.isNull()) return source;
  switch (source.format()) {
    case F::ie24RGB:
    case F::ie32RGB:
      return rearranged(source, [order, bytes = bitsPerPixel(source.format()) / 8](const uint8_t* s, uint8_t* d, int w) {
        rearrangeRow(s, d, w, bytes, order);
      });
    case F::ie48RGB:
      // Red, green and blue words: stored channel 2 - c holds colour channel c.
      return rearranged(source, [order](const uint8_t* s, uint8_t* d, int w) {
        for (int x = 0; x < w; ++x, s += 6, d += 6)
          for (int c = 0; c < 3; ++c) std::memcpy(d + 2 * (2 - c), s + 2 * (2 - order[size_t(c)]), 2);
      });
    case F::ie8p: {
      Bitmap out = source;
      std::vector<PaletteEntry> palette = source.palette();
      for (PaletteEntry& e : palette) {
        const uint8_t bgr[3] = {e.b, e.g, e.r};
        e = {bgr[order[0]], bgr[order[1]], bgr[order[2]]};
      }
      out.setPalette(std::move(palette));
      return out;
    }
    case F::ieCMYK:
    case F::ieCIELab:  // no red, green and blue samples: rearranged as 24-bit RGB
      return convertFromRGB24(swapChannels(convertToRGB24(source), code), source.format());
    default:  // grey and 1-bit pictures: every channel is the same
      return source;
  }
}

}  // namespace lumo
