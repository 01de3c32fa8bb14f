// Texture: grain, woven and laid surfaces, paint.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "engine/effects/OtherEffectsFamilies.h"

namespace lumo::othereffects {
namespace {

// Roughly normal noise (mean 0, deviation 1) at a position: four uniform values summed.
float normalNoise(uint32_t x, uint32_t y, uint32_t seed) {
  double sum = 0;
  for (uint32_t k = 0; k < 4; ++k) sum += unitHash(x, y, seed + k * 0x632BE5ABU);
  return float((sum - 2) * std::sqrt(3.0));
}

// Lights a height field (CV_32F) from the top left: the slope facing the light, per pixel.
cv::Mat lightFromTopLeft(const cv::Mat& height) {
  const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 1, 0, 0, 0, 0, 0, 0, 0, -1);
  cv::Mat shade;
  cv::filter2D(height, shade, CV_32F, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  return shade;
}

// Adds `shade` (CV_32F) times `strength` to every channel.
void addShade(Bitmap& image, const EffectArgs& args, const cv::Mat& shade, float strength) {
  cv::Mat bgr = writeBgr(image);
  forEachRow(bgr.rows, args, [&](int y) {
    uint8_t* p = bgr.ptr<uint8_t>(y);
    const float* s = shade.ptr<float>(y);
    for (int x = 0; x < bgr.cols; ++x, p += 3)
      for (int k = 0; k < 3; ++k) p[k] = cv::saturate_cast<uint8_t>(p[k] + s[x] * strength);
  });
}

}  // namespace

// Amount 100 gives a deviation of 80 levels; monochrome (1) gives every channel the same
// noise.
void noise(Bitmap& image, const EffectArgs& args) {
  const float deviation = float(args.v1 * 0.8);
  const bool mono = args.v2 >= 0.5;
  const uint32_t seed = seedOf(args.v3);
  cv::Mat bgr = writeBgr(image);
  forEachRow(bgr.rows, args, [&](int y) {
    uint8_t* p = bgr.ptr<uint8_t>(y);
    for (int x = 0; x < bgr.cols; ++x, p += 3)
      for (uint32_t k = 0; k < 3; ++k)
        p[k] = cv::saturate_cast<uint8_t>(p[k] + deviation * normalNoise(uint32_t(x), uint32_t(y), mono ? seed : seed + k));
  });
}

// Soft clumps of grain, strongest in the middle tones; size is the clumps' blur radius.
void filmGrain(Bitmap& image, const EffectArgs& args) {
  const uint32_t seed = seedOf(args.v3);
  cv::Mat grain(image.height(), image.width(), CV_32F);
  for (int y = 0; y < grain.rows; ++y)
    for (int x = 0; x < grain.cols; ++x) grain.at<float>(y, x) = normalNoise(uint32_t(x), uint32_t(y), seed);
  cv::GaussianBlur(grain, grain, cv::Size(), args.v2, args.v2, cv::BORDER_REFLECT_101);
  cv::Scalar mean, deviation;
  cv::meanStdDev(grain, mean, deviation);
  if (deviation[0] > 0) grain = (grain - mean[0]) / deviation[0];
  const cv::Mat luma = lumaPlane(readBgr(image));
  const float strength = float(args.v1 * 0.3);
  for (int y = 0; y < grain.rows; ++y) {
    float* g = grain.ptr<float>(y);
    const float* l = luma.ptr<float>(y);
    for (int x = 0; x < grain.cols; ++x) {
      const float t = l[x] / 255;
      g[x] *= 0.3f + 2.8f * t * (1 - t);
    }
  }
  addShade(image, args, grain, strength);
}

// Woven threads, over and under, `scale` pixels wide, lit from the top left.
void canvas(Bitmap& image, const EffectArgs& args) {
  const double scale = args.v2;
  cv::Mat height(image.height(), image.width(), CV_32F);
  for (int y = 0; y < height.rows; ++y)
    for (int x = 0; x < height.cols; ++x) {
      const double u = x / scale, v = y / scale;
      const bool across = (int(u) + int(v)) % 2 == 0;
      const double t = across ? v - std::floor(v) : u - std::floor(u);
      const double fibre = 0.15 * unitHash(uint32_t(x), uint32_t(y), 0xC0FFEEU);
      height.at<float>(y, x) = float(std::sin(std::numbers::pi * t) + fibre);
    }
  addShade(image, args, lightFromTopLeft(height), float(args.v1 * 0.6));
}

// Square tiles with a bevelled rim, each a little lighter or darker, set in grout of the
// colour. Sizes in pixels.
void mosaicTiles(Bitmap& image, const EffectArgs& args) {
  const int tile = int(std::lround(args.v1)), grout = std::min(int(std::lround(args.v2)), tile - 2);
  const int before = grout / 2, after = grout - before, bevel = std::max(1, tile / 8);
  const cv::Vec3f groutColor = bgrOf(args.color);
  cv::Mat bgr = writeBgr(image);
  forEachRow(bgr.rows, args, [&](int y) {
    auto* p = bgr.ptr<cv::Vec3b>(y);
    const int ly = y % tile;
    for (int x = 0; x < bgr.cols; ++x) {
      const int lx = x % tile;
      // Distances to the tile's own edges, inside the grout.
      const int left = lx - before, top = ly - before, right = tile - after - 1 - lx, bottom = tile - after - 1 - ly;
      if (std::min({left, top, right, bottom}) < 0) {
        p[x] = groutColor;
        continue;
      }
      float lift = float(unitHash(uint32_t(x / tile), uint32_t(y / tile), 0x7113U) * 24 - 12);
      const int nearLight = std::min(left, top), nearShadow = std::min(right, bottom);
      if (std::min(nearLight, nearShadow) < bevel)
        lift += nearLight <= nearShadow ? 60.0f * float(bevel - nearLight) / float(bevel) : -60.0f * float(bevel - nearShadow) / float(bevel);
      for (int k = 0; k < 3; ++k) p[x][k] = cv::saturate_cast<uint8_t>(p[x][k] + lift);
    }
  });
}

// Each pixel takes the mean colour of the most common brightness within the radius,
// as broad brush strokes would. A square window slides along each row.
void oilPaint(Bitmap& image, const EffectArgs& args) {
  const int radius = int(std::lround(args.v1)), levels = int(std::lround(args.v2));
  const cv::Mat source = readBgr(image);
  const int w = source.cols, h = source.rows;
  cv::Mat bins(h, w, CV_8U);
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = source.ptr<uint8_t>(y);
    for (int x = 0; x < w; ++x, p += 3) bins.at<uint8_t>(y, x) = uint8_t(std::min(levels - 1, int(luma(p[0], p[1], p[2]) * levels / 256)));
  }
  std::vector<int> count(static_cast<size_t>(levels), 0);
  std::vector<cv::Vec3i> sum(static_cast<size_t>(levels));
  cv::Mat out(h, w, CV_8UC3);
  // Adds (+1) or removes (-1) column `x` of the window round row `y`; the edges repeat.
  auto column = [&](int x, int y, int sign) {
    x = std::clamp(x, 0, w - 1);
    for (int yy = y - radius; yy <= y + radius; ++yy) {
      const int row = std::clamp(yy, 0, h - 1);
      const int bin = bins.at<uint8_t>(row, x);
      count[size_t(bin)] += sign;
      const cv::Vec3b& c = source.at<cv::Vec3b>(row, x);
      sum[size_t(bin)] += cv::Vec3i(c[0], c[1], c[2]) * sign;
    }
  };
  const bool done = forEachRow(h, args, [&](int y) {
    std::fill(count.begin(), count.end(), 0);
    std::fill(sum.begin(), sum.end(), cv::Vec3i());
    for (int x = -radius; x <= radius; ++x) column(x, y, 1);
    auto* d = out.ptr<cv::Vec3b>(y);
    for (int x = 0; x < w; ++x) {
      const size_t best = size_t(std::max_element(count.begin(), count.end()) - count.begin());
      d[x] = cv::Vec3b(uint8_t(sum[best][0] / count[best]), uint8_t(sum[best][1] / count[best]), uint8_t(sum[best][2] / count[best]));
      column(x - radius, y, -1);
      column(x + radius + 1, y, 1);
    }
  });
  if (done) setBgr(image, out);
}

// Laid paper: fibres of fractal noise `scale` pixels large lit from the top left, with the
// picture a little faded towards the paper's white.
void paper(Bitmap& image, const EffectArgs& args) {
  const cv::Mat fibres = fractalNoise(image.width(), image.height(), args.v2, seedOf(args.v3), 3);
  cv::Mat bgr = writeBgr(image);
  const cv::Mat fade(bgr.size(), CV_32F, cv::Scalar(args.v1 / 100 * 0.15));
  blendTowards(bgr, fade, cv::Vec3f(255, 255, 255));
  addShade(image, args, lightFromTopLeft(fibres), float(args.v1 * args.v2 * 0.25));
}

}  // namespace lumo::othereffects
