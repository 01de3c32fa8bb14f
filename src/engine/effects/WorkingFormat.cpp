/*
 * Converts pictures into the RGB format an effect's kernel works at, and the result back to the
 * source's format afterwards. toWorkingFormat keeps 48-bit RGB or widens 16-bit grey when working
 * at 16 bits, and otherwise goes through convertToRGB24. fromWorkingFormat converts back, but a
 * grey source's result stays RGB when isNeutral finds any pixel whose three channels differ.
 */
#include "engine/effects/WorkingFormat.h"

#include "engine/effects/EffectPixels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

using F = PixelFormat;
using effects::samples;
using effects::mutableSamples;

// Every sample of 16-bit grey copied to red, green and blue, and back from red.
Bitmap greyToDeep(const Bitmap& grey) {
  Bitmap out(grey.width(), grey.height(), F::ie48RGB, grey.bitAlignment());
  for (int y = 0; y < grey.height(); ++y) {
    const uint16_t* s = samples<uint16_t>(grey, y);
    uint16_t* d = mutableSamples<uint16_t>(out, y);
    for (int x = 0; x < grey.width(); ++x, d += 3) d[0] = d[1] = d[2] = s[x];
  }
  out.shareAlphaFrom(grey);
  out.info() = grey.info();
  return out;
}

Bitmap deepToGrey(const Bitmap& rgb) {
  Bitmap out(rgb.width(), rgb.height(), F::ie16g, rgb.bitAlignment());
  for (int y = 0; y < rgb.height(); ++y) {
    const uint16_t* s = samples<uint16_t>(rgb, y);
    uint16_t* d = mutableSamples<uint16_t>(out, y);
    for (int x = 0; x < rgb.width(); ++x, s += 3) d[x] = s[0];
  }
  out.shareAlphaFrom(rgb);
  out.info() = rgb.info();
  return out;
}

template <class T>
bool neutral(const Bitmap& rgb) {
  for (int y = 0; y < rgb.height(); ++y) {
    const T* s = samples<T>(rgb, y);
    for (int x = 0; x < rgb.width(); ++x, s += 3)
      if (s[0] != s[1] || s[1] != s[2]) return false;
  }
  return true;
}

bool isNeutral(const Bitmap& rgb) { return effects::isDeep(rgb) ? neutral<uint16_t>(rgb) : neutral<uint8_t>(rgb); }

}  // namespace

Bitmap toWorkingFormat(const Bitmap& source, KernelDepth depth) {
  const bool deep = depth == KernelDepth::Bits16;
  if (deep && source.format() == F::ie48RGB) return source;
  if (deep && source.format() == F::ie16g) return greyToDeep(source);
  // At 8 bits every format goes this way, 48-bit RGB and 16-bit grey included.
  return convertToRGB24(source);
}

Bitmap fromWorkingFormat(const Bitmap& result, PixelFormat sourceFormat) {
  // A result already in the source's format, such as a 24-bit source, needs no conversion.
  if (result.isNull() || result.format() == sourceFormat) return result;
  const bool deep = effects::isDeep(result);
  switch (sourceFormat) {
    case F::ie48RGB: return convertFromRGB24(result, F::ie48RGB);
    case F::ie16g:
      if (!isNeutral(result)) return result;
      // A deep neutral result is narrowed by copying red, which equals green and blue there; an
      // 8-bit one goes through convertFromRGB24 instead.
      return deep ? deepToGrey(result) : convertFromRGB24(result, F::ie16g);
    case F::ie8g:
    // Float grey is handled like 8-bit grey: a neutral result returns to it, a coloured one stays
    // RGB.
    case F::ie32f: return isNeutral(result) ? convertFromRGB24(result, sourceFormat) : result;
    case F::ie32RGB:
    case F::ieCMYK:
    case F::ieCIELab: return convertFromRGB24(result, sourceFormat);
    // Any other source format keeps the working RGB result.
    default: return result;
  }
}

}  // namespace lumo
