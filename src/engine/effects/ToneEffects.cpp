// The tone kinds: each is a curve a channel, run through lookup tables of 256 or 65536
// entries, so a picture costs one table look-up a sample.
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectPixels.h"
#include "engine/effects/ToneCurve.h"

namespace lumo::effects {
namespace {

// Maps a level 0 ... 1 to a level (clamped afterwards); an empty one leaves the channel.
using Curve = std::function<double(double)>;

struct ChannelCurves {
  Curve red, green, blue;
};

template <class T>
std::vector<T> lookupTable(const Curve& curve) {
  constexpr int kMax = Layout<T>::kMax;
  std::vector<T> table(kMax + 1);
  for (int v = 0; v <= kMax; ++v) {
    const double out = curve ? curve(double(v) / kMax) * kMax : double(v);
    table[size_t(v)] = T(std::lround(std::clamp(std::isfinite(out) ? out : 0.0, 0.0, double(kMax))));
  }
  return table;
}

template <class T>
Bitmap applyCurves(const Bitmap& source, const ChannelCurves& curves) {
  using L = Layout<T>;
  std::array<std::vector<T>, 3> table;
  table[L::R] = lookupTable<T>(curves.red);
  table[L::G] = lookupTable<T>(curves.green);
  table[L::B] = lookupTable<T>(curves.blue);
  Bitmap out = colourResult(source);
  const T* t0 = table[0].data();
  const T* t1 = table[1].data();
  const T* t2 = table[2].data();
  const int w = source.width();
  forRowBands(source.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const T* s = samples<T>(source, y);
      T* d = mutableSamples<T>(out, y);
      for (int x = 0; x < w; ++x, s += 3, d += 3) {
        d[0] = t0[s[0]];
        d[1] = t1[s[1]];
        d[2] = t2[s[2]];
      }
    }
  });
  return out;
}

Bitmap applyCurves(const Bitmap& source, const ChannelCurves& curves) {
  return isDeep(source) ? applyCurves<uint16_t>(source, curves) : applyCurves<uint8_t>(source, curves);
}

ChannelCurves allChannels(const Curve& curve) { return {curve, curve, curve}; }

// Channel 0 all three, 1 red, 2 green, 3 blue.
ChannelCurves oneOrAllChannels(int channel, const Curve& curve) {
  ChannelCurves curves;
  if (channel == 0 || channel == 1) curves.red = curve;
  if (channel == 0 || channel == 2) curves.green = curve;
  if (channel == 0 || channel == 3) curves.blue = curve;
  return curves;
}

// Input levels black ... white stretched to outBlack ... outWhite with the middle tones
// raised to 1 / gamma; levels 0 ... 1. At white <= black the curve is a step at black.
Curve stretchCurve(double black, double white, double gamma, double outBlack, double outWhite) {
  return [=](double v) {
    double t = white > black ? std::clamp((v - black) / (white - black), 0.0, 1.0) : (v > black ? 1.0 : 0.0);
    if (gamma != 1) t = std::pow(t, 1 / gamma);
    return outBlack + t * (outWhite - outBlack);
  };
}

}  // namespace

// The slope is tan((contrast / 100 + 1) x 45 degrees): 1 at 0, flat at -100, a step at
// 100. It turns about the middle grey; brightness then shifts all tones.
Bitmap contrastBrightness(const Bitmap& source, const ImageEffect& e, Cancel) {
  const double contrast = e.integer("CONTRAST_CONTRAST"), brightness = e.integer("CONTRAST_BRIGHTNESS") / 100.0;
  const double slope = std::tan((contrast / 100 + 1) * std::numbers::pi / 4);
  return applyCurves(source, allChannels([=](double v) { return (v - 0.5) * slope + 0.5 + brightness; }));
}

// The change of each channel weighs by the channel's own level: fully everywhere, or
// mostly in the shadows ((1 - v)^2), midtones (4 v (1 - v)) or highlights (v^2).
Bitmap rgbBalance(const Bitmap& source, const ImageEffect& e, Cancel) {
  const int range = e.integer("RGB_I");
  auto weight = [range](double v) {
    switch (range) {
      case 1: return (1 - v) * (1 - v);
      case 2: return 4 * v * (1 - v);
      case 3: return v * v;
      default: return 1.0;
    }
  };
  auto shift = [&](const char* key) -> Curve {
    const double amount = e.integer(key) / 255.0;
    if (amount == 0) return {};
    return [=](double v) { return v + amount * weight(v); };
  };
  return applyCurves(source, {shift("RGB_R"), shift("RGB_G"), shift("RGB_B")});
}

Bitmap gamma(const Bitmap& source, const ImageEffect& e, Cancel) {
  const double g = e.real("GAMMACORRECTION_VALUE");
  const Curve curve = [g](double v) { return std::pow(v, 1 / g); };
  auto when = [&](const char* key) { return e.flag(key) ? curve : Curve(); };
  return applyCurves(source, {when("GAMMACORRECTION_RED"), when("GAMMACORRECTION_GREEN"), when("GAMMACORRECTION_BLUE")});
}

Bitmap colorCurve(const Bitmap& source, const ImageEffect& e, Cancel) {
  const ToneCurve curve(parseCurvePoints(e.text("COLORCURVE_POINTS")));
  return applyCurves(source,
                     oneOrAllChannels(e.integer("COLORCURVE_CHANNEL"), [&](double v) { return curve(v * 255) / 255; }));
}

Bitmap levels(const Bitmap& source, const ImageEffect& e, Cancel) {
  const Curve curve = stretchCurve(e.integer("LEVELS_SHADOW") / 255.0, e.integer("LEVELS_HIGHLIGHT") / 255.0,
                                   e.integer("LEVELS_MIDTONE") / 100.0, e.integer("LEVELS_OUTSHADOW") / 255.0,
                                   e.integer("LEVELS_OUTHIGHLIGHT") / 255.0);
  return applyCurves(source, oneOrAllChannels(e.integer("LEVELS_CHANNEL"), curve));
}

Bitmap whiteBlackRange(const Bitmap& source, const ImageEffect& e, Cancel) {
  return applyCurves(source, allChannels(stretchCurve(e.integer("WHITEBACKRANGE_BLACK") / 255.0,
                                                      e.integer("WHITEBACKRANGE_WHITE") / 255.0, 1, 0, 1)));
}

}  // namespace lumo::effects
