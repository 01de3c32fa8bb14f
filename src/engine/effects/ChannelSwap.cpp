#include "engine/effects/ChannelSwap.h"

#include <array>
#include <cstring>
#include <stdexcept>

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

// Each pixel of `Bytes` bytes whose first three hold blue, green and red; the fixed
// order lets the compiler keep the moves in registers.
template <int Bytes, int B, int G, int R>
void rearrangeRow(const uint8_t* s, uint8_t* d, int width) {
  for (int x = 0; x < width; ++x, s += Bytes, d += Bytes) {
    d[0] = s[B];
    d[1] = s[G];
    d[2] = s[R];
    if constexpr (Bytes == 4) d[3] = s[3];
  }
}

template <int Bytes>
using RowFunction = void (*)(const uint8_t*, uint8_t*, int);

template <int Bytes>
RowFunction<Bytes> rowFunctionFor(const Order& o) {
  // Every permutation of three channels, one instance each.
  if (o == Order{0, 1, 2}) return rearrangeRow<Bytes, 0, 1, 2>;
  if (o == Order{0, 2, 1}) return rearrangeRow<Bytes, 0, 2, 1>;
  if (o == Order{1, 0, 2}) return rearrangeRow<Bytes, 1, 0, 2>;
  if (o == Order{1, 2, 0}) return rearrangeRow<Bytes, 1, 2, 0>;
  if (o == Order{2, 0, 1}) return rearrangeRow<Bytes, 2, 0, 1>;
  return rearrangeRow<Bytes, 2, 1, 0>;
}

}  // namespace

bool isChannelCode(std::string_view code) {
  return code.size() == 3 && code.find('R') != code.npos && code.find('G') != code.npos && code.find('B') != code.npos;
}

Bitmap swapChannels(const Bitmap& source, std::string_view code) {
  const Order order = orderOf(code);
  if (source.isNull()) return source;
  switch (source.format()) {
    case F::ie24RGB:
      return rearranged(source, rowFunctionFor<3>(order));
    case F::ie32RGB:
      return rearranged(source, rowFunctionFor<4>(order));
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
