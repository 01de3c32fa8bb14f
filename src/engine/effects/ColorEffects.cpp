// The colour kinds that look at all three channels of a pixel together.
#include <array>
#include <cmath>

#include "engine/effects/ColorModel.h"
#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectPixels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo::effects {
namespace {

// Runs fn(Rgb) -> Rgb (channels 0 ... 1) over every pixel.
template <class T, class Fn>
Bitmap mapPixels(const Bitmap& source, const Fn& fn) {
  using L = Layout<T>;
  constexpr double kMax = L::kMax, kScale = 1.0 / L::kMax;
  Bitmap out = colourResult(source);
  const int w = source.width();
  auto store = [](double v) { return T(std::clamp(v, 0.0, 1.0) * kMax + 0.5); };
  forRowBands(source.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const T* s = samples<T>(source, y);
      T* d = mutableSamples<T>(out, y);
      for (int x = 0; x < w; ++x, s += 3, d += 3) {
        const Rgb c = fn(Rgb{s[L::R] * kScale, s[L::G] * kScale, s[L::B] * kScale});
        d[L::R] = store(c.r), d[L::G] = store(c.g), d[L::B] = store(c.b);
      }
    }
  });
  return out;
}

template <class Fn>
Bitmap mapPixels(const Bitmap& source, const Fn& fn) {
  return isDeep(source) ? mapPixels<uint16_t>(source, fn) : mapPixels<uint8_t>(source, fn);
}

// -100 ... 100 percent: down to none, up to twice as much (at most 1).
double scaled(double v, double percent) { return std::min(1.0, v * (1 + percent / 100)); }

// Towards black below 0, towards white above.
double lightened(double v, double percent) { return percent >= 0 ? v + (1 - v) * percent / 100 : v * (1 + percent / 100); }

// How much a hue (degrees) belongs to the range from `first` to `last`, going up and
// wrapping through red: fully inside, fading out over `feather` degrees outside.
double hueWeight(double hue, double first, double last, double feather) {
  const double span = std::fmod(last - first + 360, 360), from = std::fmod(hue - first + 360, 360);
  if (from <= span) return 1;
  return std::max(0.0, 1 - std::min(from - span, 360 - from) / feather);
}

Rgb mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb rgbOf(TColor c) { return {colorRed(c) / 255.0, colorGreen(c) / 255.0, colorBlue(c) / 255.0}; }

}  // namespace

Bitmap hsv(const Bitmap& source, const ImageEffect& e, Cancel) {
  const double hue = e.integer("HSV_H") / 60.0, saturation = e.integer("HSV_S"), value = e.integer("HSV_V");
  return mapPixels(source, [=](const Rgb& c) {
    Hsv v = toHsv(c);
    return fromHsv({wrapHue(v.h + hue), scaled(v.s, saturation), scaled(v.v, value)});
  });
}

Bitmap hsl(const Bitmap& source, const ImageEffect& e, Cancel) {
  const double hue = e.integer("HSL_H") / 60.0, saturation = e.integer("HSL_S"), light = e.integer("HSL_L");
  const bool ranged = e.integer("HSL_R") == 1;
  const double first = e.integer("HSL_M"), last = e.integer("HSL_X");
  return mapPixels(source, [=](const Rgb& c) {
    const Hsl v = toHsl(c);
    const double weight = !ranged ? 1.0 : v.s > 0 ? hueWeight(v.h * 60, first, last, 15) : 0.0;
    if (weight == 0) return c;
    const Rgb changed = fromHsl({wrapHue(v.h + hue), scaled(v.s, saturation), lightened(v.l, light)});
    return weight == 1 ? changed : mix(c, changed, weight);
  });
}

// Each pixel splits into its grey part (the smallest channel), a mixed colour part (up
// to the middle channel: yellow, cyan or magenta) and a pure part (red, green or blue);
// the grey is the grey part plus each coloured part times its colour's weight.
Bitmap grayScaleBalance(const Bitmap& source, const ImageEffect& e, Cancel) {
  const double red = e.integer("BW_R") / 100.0, green = e.integer("BW_G") / 100.0, blue = e.integer("BW_B") / 100.0;
  const double yellow = e.integer("BW_Y") / 100.0, cyan = e.integer("BW_C") / 100.0, magenta = e.integer("BW_M") / 100.0;
  return mapPixels(source, [=](const Rgb& c) {
    double grey;
    if (c.r >= c.g && c.g >= c.b)
      grey = c.b + (c.g - c.b) * yellow + (c.r - c.g) * red;
    else if (c.r >= c.b && c.b >= c.g)
      grey = c.g + (c.b - c.g) * magenta + (c.r - c.b) * red;
    else if (c.g >= c.r && c.r >= c.b)
      grey = c.b + (c.r - c.b) * yellow + (c.g - c.r) * green;
    else if (c.g >= c.b && c.b >= c.r)
      grey = c.r + (c.b - c.r) * cyan + (c.g - c.b) * green;
    else if (c.b >= c.r && c.r >= c.g)
      grey = c.g + (c.r - c.g) * magenta + (c.b - c.r) * blue;
    else
      grey = c.r + (c.g - c.r) * cyan + (c.b - c.g) * blue;
    return Rgb{grey, grey, grey};
  });
}

// Luminance picks the place on the gradient, in `colors` even steps.
Bitmap gradientMap(const Bitmap& source, const ImageEffect& e, Cancel) {
  requireEightBits(source);
  const Rgb dark = rgbOf(e.color("GRADIENTMAP_COL1")), light = rgbOf(e.color("GRADIENTMAP_COL2"));
  const int steps = e.integer("GRADIENTMAP_COLORSNUM");
  std::array<std::array<uint8_t, 3>, 256> table;
  for (int level = 0; level < 256; ++level) {
    const double t = double(level * steps / 256) / (steps - 1);
    const Rgb c = mix(dark, light, t);
    table[size_t(level)] = {uint8_t(std::lround(c.b * 255)), uint8_t(std::lround(c.g * 255)),
                            uint8_t(std::lround(c.r * 255))};
  }
  Bitmap out = colourResult(source);
  const int w = source.width();
  forRowBands(source.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = source.scanline(y);
      uint8_t* d = out.mutableScanline(y);
      for (int x = 0; x < w; ++x, s += 3, d += 3) {
        const auto& c = table[luminance(s[0], s[1], s[2])];
        d[0] = c[0], d[1] = c[1], d[2] = c[2];
      }
    }
  });
  return out;
}

// Colours within the tolerance of the old colour (distance in the RGB cube, in percent
// of its diagonal) become the new one; within the softness beyond it, partly. Keeping
// the shading, a pixel takes the new hue and saturation and shifts its own lightness
// by the difference of the two colours' lightness.
Bitmap replaceColor(const Bitmap& source, const ImageEffect& e, Cancel) {
  const Rgb from = rgbOf(e.color("REPLACECOLOR_OLD")), to = rgbOf(e.color("REPLACECOLOR_NEW"));
  const double tolerance = e.integer("REPLACECOLOR_TOLERANCE") / 100.0, softness = e.integer("REPLACECOLOR_SOFTNESS") / 100.0;
  const bool keepShading = e.flag("REPLACECOLOR_KEEPSHADING");
  const Hsl target = toHsl(to);
  const double lightShift = target.l - toHsl(from).l;
  return mapPixels(source, [=](const Rgb& c) {
    const double dr = c.r - from.r, dg = c.g - from.g, db = c.b - from.b;
    const double distance = std::sqrt((dr * dr + dg * dg + db * db) / 3);
    const double weight = distance <= tolerance ? 1.0 : softness > 0 ? 1 - (distance - tolerance) / softness : 0.0;
    if (weight <= 0) return c;
    const Rgb replaced =
        keepShading ? fromHsl({target.h, target.s, std::clamp(toHsl(c).l + lightShift, 0.0, 1.0)}) : to;
    return mix(c, replaced, std::min(1.0, weight));
  });
}

}  // namespace lumo::effects
