// Decoration: light and weather laid over the picture. Places drawn at random come from
// the seed value, so the same values always give the same picture.
#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/effects/OtherEffectsFamilies.h"

namespace lumo::othereffects {
namespace {

double shorterSide(const Bitmap& image) { return std::min(image.width(), image.height()); }

// How many of something to scatter: `perMegapixel` at amount 100, never more than `most`.
int scatterCount(const Bitmap& image, double amount, double perMegapixel, int most) {
  const double pixels = double(image.width()) * image.height();
  return int(std::min<double>(most, std::ceil(amount / 100 * perMegapixel * pixels / 1e6)));
}

// Adds a round spot of `value` to `light` (CV_32F or CV_32FC3, as T): full inside
// `radius`, fading over `soft` pixels at its edge, times `weight(d)` for the distance d
// from the centre.
template <class T, class Weight>
void addSpot(cv::Mat& light, cv::Point2d centre, double radius, double soft, T value, Weight weight) {
  const double reach = radius + soft;
  const int x0 = std::max(0, int(std::floor(centre.x - reach))), x1 = std::min(light.cols - 1, int(std::ceil(centre.x + reach)));
  const int y0 = std::max(0, int(std::floor(centre.y - reach))), y1 = std::min(light.rows - 1, int(std::ceil(centre.y + reach)));
  for (int y = y0; y <= y1; ++y) {
    T* l = light.ptr<T>(y);
    for (int x = x0; x <= x1; ++x) {
      const double d = std::hypot(x - centre.x, y - centre.y);
      const double cover = std::clamp((reach - d) / std::max(soft, 1e-6), 0.0, 1.0);
      if (cover > 0) l[x] += value * float(cover * weight(d));
    }
  }
}

// The mean colour of the picture over the square round a spot, from a grid of 7 × 7
// samples: what a blur that wide would show at its centre.
cv::Vec3f meanAround(const cv::Mat& bgr, cv::Point2d centre, double radius) {
  cv::Vec3f sum;
  for (int j = -3; j <= 3; ++j)
    for (int i = -3; i <= 3; ++i) {
      const int x = std::clamp(int(centre.x + i * radius / 3), 0, bgr.cols - 1);
      const int y = std::clamp(int(centre.y + j * radius / 3), 0, bgr.rows - 1);
      sum += cv::Vec3f(bgr.at<cv::Vec3b>(y, x));
    }
  return sum / 49.0f;
}

// The colour scaled so that 255 is the colour itself, for mixing light.
cv::Vec3f tint(TColor color) { return bgrOf(color) / 255.0f; }

}  // namespace

// Streaks of light from the bright parts of the picture, running away from a centre
// (percent of the width and height); length is how far, in percent of the way to the centre.
void lightRays(Bitmap& image, const EffectArgs& args) {
  const cv::Mat source = readBgr(image);
  cv::Mat rays = (lumaPlane(source) - 140) * (255.0 / 115);  // the light: what is brighter than 140
  cv::max(rays, 0, rays);
  // Each pass averages the streaks with a copy scaled towards the centre; six passes sum
  // 64 steps along each ray.
  const double cx = (image.width() - 1) * args.v1 / 100, cy = (image.height() - 1) * args.v2 / 100;
  const double shortest = std::max(0.01, 1 - args.v3 / 100);
  for (int pass = 0; pass < 6; ++pass) {
    if (args.cancelled()) return;
    const double f = std::pow(shortest, std::ldexp(1.0, pass) / 64);
    const cv::Mat toward = (cv::Mat_<double>(2, 3) << f, 0, cx * (1 - f), 0, f, cy * (1 - f));
    cv::Mat scaled;
    cv::warpAffine(rays, scaled, toward, rays.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT);
    rays = (rays + scaled) * 0.5;
  }
  cv::Mat light;
  cv::merge(std::vector<cv::Mat>(3, rays), light);
  const cv::Vec3f color = tint(args.color) * 4.0f;  // the average along a ray is dim
  cv::multiply(light, cv::Scalar(color[0], color[1], color[2]), light);
  cv::Mat bgr = writeBgr(image);
  screenOver(bgr, light);
}

// A camera's flare: a bright spot at the centre (percent of width and height), a halo
// round it, a streak, and ghosts along the line through the middle of the picture.
void lensFlare(Bitmap& image, const EffectArgs& args) {
  const double w = image.width(), h = image.height(), diagonal = std::hypot(w, h);
  const cv::Point2d at((w - 1) * args.v1 / 100, (h - 1) * args.v2 / 100), middle((w - 1) / 2, (h - 1) / 2);
  const float brightness = float(args.v3 / 100);
  const cv::Vec3f color = tint(args.color) * 255.0f * brightness;
  cv::Mat light(image.height(), image.width(), CV_32FC3, cv::Scalar::all(0));
  // The spot and the streak.
  for (int y = 0; y < light.rows; ++y) {
    auto* l = light.ptr<cv::Vec3f>(y);
    for (int x = 0; x < light.cols; ++x) {
      const double dx = x - at.x, dy = y - at.y, d = std::hypot(dx, dy) / diagonal;
      const double spot = std::exp(-d * d / 0.0016) + 0.35 * std::exp(-d / 0.06);
      const double streak = std::exp(-dy * dy / 2.0) * std::exp(-std::abs(dx) / (0.25 * diagonal));
      const double halo = 0.25 * std::exp(-std::pow((d - 0.16) / 0.008, 2));
      l[x] += color * float(spot + 0.6 * streak + halo);
    }
  }
  struct Ghost {
    double along, radius, strength;
    cv::Vec3f tone;  // blue, green, red
  };
  const Ghost ghosts[] = {{0.45, 0.018, 0.30, {1.0f, 0.9f, 0.6f}}, {0.8, 0.05, 0.12, {0.6f, 1.0f, 0.7f}},
                          {1.3, 0.03, 0.20, {1.0f, 0.6f, 0.8f}}, {1.6, 0.012, 0.35, {0.7f, 0.8f, 1.0f}},
                          {2.0, 0.08, 0.10, {1.0f, 0.8f, 0.6f}}};
  for (const Ghost& g : ghosts) {
    const cv::Point2d centre = at + (middle - at) * g.along;
    const double radius = g.radius * diagonal;
    addSpot(light, centre, radius, std::max(1.5, radius * 0.3), color.mul(g.tone) * float(g.strength),
            [&](double d) { return 0.6 + 0.4 * std::min(1.0, d / radius); });  // rims brighter than the middle
  }
  cv::Mat bgr = writeBgr(image);
  screenOver(bgr, light);
}

// Soft discs of out-of-focus light in the colours of the picture: how many, their size
// (percent of the shorter side) and the seed.
void bokeh(Bitmap& image, const EffectArgs& args) {
  const int count = int(std::lround(args.v1));
  const double size = shorterSide(image) * args.v2 / 100;
  const uint32_t seed = seedOf(args.v3);
  const cv::Mat source = readBgr(image);
  cv::Mat light(image.height(), image.width(), CV_32FC3, cv::Scalar::all(0));
  for (int i = 0; i < count; ++i) {
    if (args.cancelled()) return;
    auto random = [&](uint32_t k) { return unitHash(uint32_t(i), k, seed); };
    const cv::Point2d centre(random(0) * image.width(), random(1) * image.height());
    const double radius = std::max(1.0, size * (0.5 + 0.5 * random(2)));
    // Lighter than the picture beneath, as light sources are.
    const cv::Vec3f color = (meanAround(source, centre, radius) + cv::Vec3f(255, 255, 255)) * 0.5f * float(0.25 + 0.35 * random(3));
    addSpot(light, centre, radius, std::max(1.0, radius * 0.08), color,
            [&](double d) { return 0.8 + 0.2 * std::clamp((d - 0.7 * radius) / (0.3 * radius), 0.0, 1.0); });
  }
  cv::Mat bgr = writeBgr(image);
  screenOver(bgr, light);
}

// Flakes of the colour: amount, the largest flake's size (percent of the shorter side)
// and the seed. Larger flakes are nearer, so softer.
void snow(Bitmap& image, const EffectArgs& args) {
  const int count = scatterCount(image, args.v1, 20000, 2'000'000);
  const double largest = std::max(0.7, shorterSide(image) * args.v2 / 100);
  const uint32_t seed = seedOf(args.v3);
  cv::Mat flakes(image.height(), image.width(), CV_32F, cv::Scalar(0));
  for (int i = 0; i < count; ++i) {
    if (i % 4096 == 0 && args.cancelled()) return;
    auto random = [&](uint32_t k) { return unitHash(uint32_t(i), k, seed); };
    const double depth = random(2);
    const double radius = largest * (0.25 + 0.75 * depth * depth);
    const float opacity = float(0.5 + 0.5 * random(3));
    addSpot(flakes, {random(0) * image.width(), random(1) * image.height()}, radius * 0.5, std::max(0.8, radius * 0.6),
            opacity, [](double) { return 1.0; });
  }
  cv::Mat bgr = writeBgr(image);
  blendTowards(bgr, flakes, bgrOf(args.color));
}

// Thin slanted streaks of the colour: amount, length (percent of the shorter side) and
// the slant in degrees from upright.
void rain(Bitmap& image, const EffectArgs& args) {
  const int count = scatterCount(image, args.v1, 15000, 1'000'000);
  const double length = shorterSide(image) * args.v2 / 100, slant = args.v3 * CV_PI / 180;
  const uint32_t seed = seedOf(args.v1, args.v2, args.v3);
  cv::Mat streaks(image.height(), image.width(), CV_8U, cv::Scalar(0));
  for (int i = 0; i < count; ++i) {
    if (i % 4096 == 0 && args.cancelled()) return;
    auto random = [&](uint32_t k) { return unitHash(uint32_t(i), k, seed); };
    const double l = length * (0.6 + 0.4 * random(2));
    const cv::Point2d from(random(0) * image.width(), random(1) * image.height());
    const cv::Point2d to = from + cv::Point2d(std::sin(slant) * l, std::cos(slant) * l);
    // Positions in fixed point with 4 bits of fraction.
    auto fixed = [](cv::Point2d p) { return cv::Point(cvRound(p.x * 16), cvRound(p.y * 16)); };
    cv::line(streaks, fixed(from), fixed(to), cv::Scalar(70 + 90 * random(3)), 1, cv::LINE_AA, 4);
  }
  cv::Mat weight;
  streaks.convertTo(weight, CV_32F, 1.0 / 255);
  cv::GaussianBlur(weight, weight, cv::Size(), 0.6, 0.6, cv::BORDER_REFLECT_101);
  cv::Mat bgr = writeBgr(image);
  blendTowards(bgr, weight, bgrOf(args.color));
}

// A dreamy glow: the picture screened with a blurred copy of itself (radius in pixels),
// mixed in by the amount.
void glow(Bitmap& image, const EffectArgs& args) {
  const cv::Mat source = readBgr(image);
  cv::Mat blurred, light;
  cv::GaussianBlur(source, blurred, cv::Size(), args.v1, args.v1, cv::BORDER_REFLECT_101);
  blurred.convertTo(light, CV_32FC3);
  cv::Mat screened = source.clone();
  screenOver(screened, light);
  cv::Mat bgr = writeBgr(image);
  cv::addWeighted(screened, args.v2 / 100, bgr, 1 - args.v2 / 100, 0, bgr);
}

// Drifting fog of the colour: amount, the size of its patches (percent of the longer
// side) and the seed.
void fog(Bitmap& image, const EffectArgs& args) {
  const double scale = std::max(image.width(), image.height()) * args.v2 / 100;
  cv::Mat weight = fractalNoise(image.width(), image.height(), scale, seedOf(args.v3), 5);
  weight = (weight * 0.65 + 0.35) * (args.v1 / 100);
  cv::Mat bgr = writeBgr(image);
  blendTowards(bgr, weight, bgrOf(args.color));
}

}  // namespace lumo::othereffects
