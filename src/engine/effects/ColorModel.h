#pragma once
// Hue, saturation, lightness and value of a colour with channels 0 ... 1; the hue is in
// sixths of a turn, 0 ... 6 (0 red, 1 yellow, 2 green, 3 cyan, 4 blue, 5 magenta).
#include <algorithm>
#include <cmath>

namespace lumo::effects {

struct Rgb {
  double r, g, b;
};

// Hue of a colour whose largest channel is hi and whose range is delta > 0.
inline double hueOf(const Rgb& c, double hi, double delta) {
  double h;
  if (hi == c.r)
    h = (c.g - c.b) / delta;
  else if (hi == c.g)
    h = 2 + (c.b - c.r) / delta;
  else
    h = 4 + (c.r - c.g) / delta;
  return h < 0 ? h + 6 : h;
}

// A hue moved by less than a turn either way back into 0 ... 6.
inline double wrapHue(double h) { return h >= 6 ? h - 6 : h < 0 ? h + 6 : h; }

// Chroma c at hue h, shifted up by m: the common end of the HSV and HSL conversions.
inline Rgb fromChroma(double h, double c, double m) {
  const int sector = std::min(int(h), 5);
  const double f = h - sector, x = c * (sector % 2 == 0 ? f : 1 - f);
  switch (sector) {
    case 0: return {c + m, x + m, m};
    case 1: return {x + m, c + m, m};
    case 2: return {m, c + m, x + m};
    case 3: return {m, x + m, c + m};
    case 4: return {x + m, m, c + m};
    default: return {c + m, m, x + m};
  }
}

struct Hsl {
  double h, s, l;
};

inline Hsl toHsl(const Rgb& c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), delta = hi - lo;
  const double l = (hi + lo) / 2;
  if (delta <= 0) return {0, 0, l};
  return {hueOf(c, hi, delta), delta / (1 - std::abs(2 * l - 1)), l};
}

inline Rgb fromHsl(const Hsl& v) {
  const double c = (1 - std::abs(2 * v.l - 1)) * v.s;
  return fromChroma(v.h, c, v.l - c / 2);
}

struct Hsv {
  double h, s, v;
};

inline Hsv toHsv(const Rgb& c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), delta = hi - lo;
  if (delta <= 0) return {0, 0, hi};
  return {hueOf(c, hi, delta), delta / hi, hi};
}

inline Rgb fromHsv(const Hsv& v) {
  const double c = v.v * v.s;
  return fromChroma(v.h, c, v.v - c);
}

}  // namespace lumo::effects
