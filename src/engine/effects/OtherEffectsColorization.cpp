// Colorization: new colours for each pixel from its own colour alone.
#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>

#include "engine/effects/OtherEffectsFamilies.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo::othereffects {
namespace {

// Runs `recolor(b, g, r)` -> cv::Vec3f over every pixel and mixes `amount` (0 ... 1) of
// the new colour in.
template <class Recolor>
void recolorPixels(Bitmap& image, const EffectArgs& args, double amount, Recolor recolor) {
  cv::Mat bgr = writeBgr(image);
  const float keep = float(1 - amount), take = float(amount);
  forEachRow(bgr.rows, args, [&](int y) {
    uint8_t* p = bgr.ptr<uint8_t>(y);
    for (int x = 0; x < bgr.cols; ++x, p += 3) {
      const cv::Vec3f c = recolor(float(p[0]), float(p[1]), float(p[2]));
      for (int k = 0; k < 3; ++k) p[k] = cv::saturate_cast<uint8_t>(p[k] * keep + c[k] * take);
    }
  });
}

// The same table for the three channels: `value(v)` for v = 0 ... 255.
template <class Value>
void applyCurve(Bitmap& image, Value value) {
  cv::Mat lut(1, 256, CV_8UC1);
  for (int v = 0; v < 256; ++v) lut.at<uint8_t>(v) = cv::saturate_cast<uint8_t>(value(v));
  cv::Mat bgr = writeBgr(image);
  cv::LUT(bgr, lut, bgr);
}

// Hue in degrees, saturation and lightness 0 ... 1, to blue-green-red 0 ... 255.
cv::Vec3f fromHsl(double hue, double saturation, double lightness) {
  const double c = (1 - std::abs(2 * lightness - 1)) * saturation;
  const double h = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
  const double x = c * (1 - std::abs(std::fmod(h, 2) - 1)), m = lightness - c / 2;
  double r = 0, g = 0, b = 0;
  switch (int(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {float((b + m) * 255), float((g + m) * 255), float((r + m) * 255)};
}

// Hue in degrees and saturation 0 ... 1 of a blue-green-red colour.
void hueSaturationOf(cv::Vec3f bgr, double& hue, double& saturation) {
  const double b = bgr[0] / 255, g = bgr[1] / 255, r = bgr[2] / 255;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), chroma = hi - lo, l = (hi + lo) / 2;
  saturation = chroma == 0 ? 0 : chroma / (1 - std::abs(2 * l - 1));
  if (chroma == 0) hue = 0;
  else if (hi == r) hue = 60 * std::fmod((g - b) / chroma + 6, 6);
  else if (hi == g) hue = 60 * ((b - r) / chroma + 2);
  else hue = 60 * ((r - g) / chroma + 4);
}

}  // namespace

void sepia(Bitmap& image, const EffectArgs& args) {
  recolorPixels(image, args, args.v1 / 100, [](float b, float g, float r) {
    return cv::Vec3f(0.272f * r + 0.534f * g + 0.131f * b, 0.349f * r + 0.686f * g + 0.168f * b,
                     0.393f * r + 0.769f * g + 0.189f * b);
  });
}

// The colour's hue and saturation with the pixel's brightness.
void colorize(Bitmap& image, const EffectArgs& args) {
  double hue, saturation;
  hueSaturationOf(bgrOf(args.color), hue, saturation);
  cv::Vec3f table[256];
  for (int v = 0; v < 256; ++v) table[v] = fromHsl(hue, saturation, v / 255.0);
  recolorPixels(image, args, args.v1 / 100,
                [&](float b, float g, float r) { return table[std::clamp(int(std::lround(luma(b, g, r))), 0, 255)]; });
}

// Dark tones in the colour, light tones in a pale tint of the highlight hue.
void duotone(Bitmap& image, const EffectArgs& args) {
  const cv::Vec3f dark = bgrOf(args.color), light = fromHsl(args.v1, 1, 0.85);
  recolorPixels(image, args, args.v2 / 100, [&](float b, float g, float r) {
    float t = luma(b, g, r) / 255;
    t = t * t * (3 - 2 * t);
    return dark * (1 - t) + light * t;
  });
}

void solarize(Bitmap& image, const EffectArgs& args) {
  applyCurve(image, [&](int v) { return v >= args.v1 ? 255 - v : v; });
}

void posterize(Bitmap& image, const EffectArgs& args) {
  const double steps = std::round(args.v1) - 1;
  applyCurve(image, [&](int v) { return std::round(std::round(v * steps / 255) * 255 / steps); });
}

// The look of slide film developed as negative: hard red and green, pale lifted blue.
void crossProcess(Bitmap& image, const EffectArgs& args) {
  auto sCurve = [](float v, float strength) {
    const float t = v / 255, s = t * t * (3 - 2 * t);
    return 255 * (t + (s - t) * strength);
  };
  recolorPixels(image, args, args.v1 / 100, [&](float b, float g, float r) {
    return cv::Vec3f(40 + b * 0.65f, sCurve(g, 1.0f) * 0.95f + 8, sCurve(r, 1.6f));
  });
}

void threshold(Bitmap& image, const EffectArgs& args) {
  recolorPixels(image, args, 1, [&](float b, float g, float r) {
    return luminance(uint8_t(b), uint8_t(g), uint8_t(r)) >= args.v1 ? cv::Vec3f(255, 255, 255) : cv::Vec3f(0, 0, 0);
  });
}

void negative(Bitmap& image, const EffectArgs&) {
  cv::Mat bgr = writeBgr(image);
  cv::bitwise_not(bgr, bgr);
}

}  // namespace lumo::othereffects
