/*
 * Makes grey and negative versions of a picture, choosing the method by pixel format. changedRows
 * copies the bitmap and runs a row function over bands of rows through forRowBands. Palette
 * pictures change only their palette entries, while CMYK and CIELab pictures go through 24-bit RGB
 * and back. Formats with nothing to change come back as they are.
 */
#include "engine/effects/LayerColours.h"

#include <cstring>

#include "engine/effects/EffectPixels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

using F = PixelFormat;

// Runs `row(uint8_t* samples, int width)` over every row of a private copy of `source`
// (the alpha plane stays shared) and returns it.
template <class Row>
Bitmap changedRows(const Bitmap& source, Row row) {
  Bitmap out = source;
  if (out.isNull()) return out;
  uint8_t* bits = out.mutableBits();
  const size_t stride = out.rowBytes();
  // Each band covers its own rows, so bands never write the same bytes.
  effects::forRowBands(out.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) row(bits + stride * size_t(y), out.width());
  });
  return out;
}

uint16_t load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Rec. 601 weights in 16-bit fixed point, as luminance() has them, for 16-bit samples.
uint16_t luminance16(uint32_t r, uint32_t g, uint32_t b) {
  // The weights add up to 65536, so 65535 on all three channels stays 65535; adding 32768 rounds
  // to the nearest value.
  return uint16_t((uint64_t(19595) * r + uint64_t(38470) * g + uint64_t(7471) * b + 32768) >> 16);
}

void greyRgbPixels(uint8_t* p, int width, int step) {
  // With a step of 4, the fourth byte of each 32-bit pixel is left as it was.
  for (int x = 0; x < width; ++x, p += step) p[0] = p[1] = p[2] = luminance(p[0], p[1], p[2]);
}

void invertBytes(uint8_t* p, size_t count) {
  for (size_t i = 0; i < count; ++i) p[i] = uint8_t(~p[i]);
}

template <class Entry>
std::vector<PaletteEntry> mapPalette(std::vector<PaletteEntry> palette, Entry entry) {
  for (PaletteEntry& e : palette) entry(e);
  return palette;
}

}  // namespace

Bitmap greyScale(const Bitmap& source) {
  switch (source.format()) {
    case F::ie24RGB:
      return changedRows(source, [](uint8_t* p, int w) { greyRgbPixels(p, w, 3); });
    case F::ie32RGB:
      return changedRows(source, [](uint8_t* p, int w) { greyRgbPixels(p, w, 4); });
    case F::ie48RGB:
      return changedRows(source, [](uint8_t* p, int w) {
        for (int x = 0; x < w; ++x, p += 6) {
          // Read and written through memcpy in native byte order, so the rows need no 2-byte
          // alignment.
          const uint16_t v = luminance16(load16(p), load16(p + 2), load16(p + 4));
          store16(p, v), store16(p + 2, v), store16(p + 4, v);
        }
      });
    case F::ie8p: {
      Bitmap out = source;
      // The pixel indices stay as they are; only the colours they point to become grey.
      out.setPalette(mapPalette(source.palette(), [](PaletteEntry& e) { e.b = e.g = e.r = luminance(e.b, e.g, e.r); }));
      return out;
    }
    case F::ieCMYK:
    case F::ieCIELab:  // no red, green and blue samples: changed as 24-bit RGB
      return convertFromRGB24(greyScale(convertToRGB24(source)), source.format());
    default:  // grey and 1-bit pictures have nothing else
      return source;
  }
}

Bitmap negative(const Bitmap& source) {
  switch (source.format()) {
    case F::ie24RGB:
    case F::ie48RGB:
    case F::ie8g:
    case F::ie16g:
      // In these formats every byte is part of a sample, so each whole row is inverted. The bytes
      // per pixel are computed once, outside the row function.
      return changedRows(source, [bytes = bitsPerPixel(source.format()) / 8](uint8_t* p, int w) {
        invertBytes(p, size_t(w) * size_t(bytes));
      });
    case F::ie32RGB:
      return changedRows(source, [](uint8_t* p, int w) {
        for (int x = 0; x < w; ++x, p += 4) p[0] = uint8_t(~p[0]), p[1] = uint8_t(~p[1]), p[2] = uint8_t(~p[2]);
      });
    case F::ie1g:
      return changedRows(source, [](uint8_t* p, int w) {
        invertBytes(p, size_t(w + 7) / 8);
        // For w = 10, two bytes are inverted; 10 % 8 is 2, and the mask 0xC0 keeps only the two
        // real bits of the second byte.
        if (w % 8) p[w / 8] &= uint8_t(0xFF << (8 - w % 8));  // the bits past the row stay clear
      });
    case F::ie32f:
      // Each sample is mirrored about the midpoint of black and white: with black 0 and white 1,
      // 0.25 becomes 0.75.
      return changedRows(source, [mirror = float(source.info().blackValue + source.info().whiteValue)](uint8_t* p, int w) {
        for (int x = 0; x < w; ++x, p += 4) {
          float v;
          std::memcpy(&v, p, 4);
          v = mirror - v;
          std::memcpy(p, &v, 4);
        }
      });
    case F::ie8p: {
      Bitmap out = source;
      out.setPalette(mapPalette(source.palette(), [](PaletteEntry& e) {
        e.b = uint8_t(~e.b), e.g = uint8_t(~e.g), e.r = uint8_t(~e.r);
      }));
      return out;
    }
    case F::ieCMYK:
    case F::ieCIELab:
      return convertFromRGB24(negative(convertToRGB24(source)), source.format());
    // A null picture drops out of the switch and is returned as it is.
    case F::ieNull:
      break;
  }
  return source;
}

}  // namespace lumo
