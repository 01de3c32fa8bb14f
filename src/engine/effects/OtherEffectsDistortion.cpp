// Distortions: each result pixel takes its colour from a moved place of the picture.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effects/OtherEffectsFamilies.h"

namespace lumo::othereffects {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

struct Centre {
  double x, y, halfShorter;
};
Centre centreOf(const Bitmap& image) {
  return {(image.width() - 1) / 2.0, (image.height() - 1) / 2.0, std::max(1.0, std::min(image.width(), image.height()) / 2.0)};
}

}  // namespace

// Angle: the turn at the centre in degrees, fading to none at the radius (percent of
// half the shorter side).
void swirl(Bitmap& image, const EffectArgs& args) {
  const Centre c = centreOf(image);
  const double turn = args.v1 * kDegree, radius = c.halfShorter * args.v2 / 100;
  remapImage(image, args, [&](double x, double y) {
    const double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    if (d >= radius) return cv::Point2d(x, y);
    const double fade = 1 - d / radius, a = turn * fade * fade;
    return cv::Point2d(c.x + dx * std::cos(a) - dy * std::sin(a), c.y + dx * std::sin(a) + dy * std::cos(a));
  });
}

// Amplitude and wavelength in pixels; the angle turns the direction the wave runs in
// (0: the picture shifts sideways along a wave that runs down).
void wave(Bitmap& image, const EffectArgs& args) {
  const double amplitude = args.v1, wavelength = args.v2, a = args.v3 * kDegree;
  const double runX = -std::sin(a), runY = std::cos(a);  // the wave's direction of travel
  remapImage(image, args, [&](double x, double y) {
    const double shift = amplitude * std::sin(2 * kPi * (x * runX + y * runY) / wavelength);
    return cv::Point2d(x + shift * runY, y - shift * runX);
  });
}

// Amount above 0 bulges the middle out, below 0 pinches it in; radius in percent of half
// the shorter side.
void pinchBulge(Bitmap& image, const EffectArgs& args) {
  const Centre c = centreOf(image);
  const double radius = c.halfShorter * args.v2 / 100, power = std::pow(2.0, 1.5 * args.v1 / 100);
  remapImage(image, args, [&](double x, double y) {
    const double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    if (d >= radius || d == 0) return cv::Point2d(x, y);
    const double scale = std::pow(d / radius, power - 1);
    return cv::Point2d(c.x + dx * scale, c.y + dy * scale);
  });
}

// Rings running out from the centre: amplitude and wavelength in pixels, phase in degrees.
void ripple(Bitmap& image, const EffectArgs& args) {
  const Centre c = centreOf(image);
  const double amplitude = args.v1, wavelength = args.v2, phase = args.v3 * kDegree;
  remapImage(image, args, [&](double x, double y) {
    const double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    if (d == 0) return cv::Point2d(x, y);
    const double shift = amplitude * std::sin(2 * kPi * d / wavelength + phase) / d;
    return cv::Point2d(x + dx * shift, y + dy * shift);
  });
}

// Rectangular to polar: the top row gathers at the centre and the columns run round it
// clockwise from the top. Inverse (1) unrolls a polar picture back to rows and columns.
void polarCoordinates(Bitmap& image, const EffectArgs& args) {
  const double w = image.width(), h = image.height();
  const double cx = w / 2, cy = h / 2;  // in edge coordinates: pixel x covers x ... x + 1
  if (args.v1 < 0.5) {
    remapImage(image, args, [&](double x, double y) {
      const double dx = (x + 0.5 - cx) / cx, dy = (y + 0.5 - cy) / cy;
      double a = std::atan2(dx, -dy);
      if (a < 0) a += 2 * kPi;
      return cv::Point2d(a / (2 * kPi) * w - 0.5, std::hypot(dx, dy) * h - 0.5);
    });
  } else {
    remapImage(image, args, [&](double x, double y) {
      const double a = (x + 0.5) / w * 2 * kPi, r = (y + 0.5) / h;
      return cv::Point2d(cx + r * cx * std::sin(a) - 0.5, cy - r * cy * std::cos(a) - 0.5);
    });
  }
}

// One wedge of the picture, mirrored round the centre `segments` times; the angle turns
// the wedge that is repeated.
void kaleidoscope(Bitmap& image, const EffectArgs& args) {
  const Centre c = centreOf(image);
  const double wedge = 2 * kPi / std::round(args.v1), start = args.v2 * kDegree;
  remapImage(image, args, [&](double x, double y) {
    const double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    double a = std::fmod(std::atan2(dy, dx) - start, wedge);
    if (a < 0) a += wedge;
    if (a > wedge / 2) a = wedge - a;
    return cv::Point2d(c.x + d * std::cos(a + start), c.y + d * std::sin(a + start));
  });
}

// Each pixel comes from a random place up to `amount` pixels away.
void frostedGlass(Bitmap& image, const EffectArgs& args) {
  const double reach = args.v1;
  const uint32_t seed = seedOf(args.v2);
  remapImage(image, args, [&](double x, double y) {
    const auto ix = uint32_t(x), iy = uint32_t(y);
    const double jx = unitHash(ix, iy, seed) * 2 - 1, jy = unitHash(iy, ix, seed ^ 0x5bd1e995U) * 2 - 1;
    return cv::Point2d(x + reach * jx, y + reach * jy);
  });
}

}  // namespace lumo::othereffects
