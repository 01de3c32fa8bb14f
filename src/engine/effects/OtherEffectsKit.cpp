/*
 * Implements the shared helpers: OpenCV views that wrap a Bitmap's colour and alpha planes without
 * copying, colour and luma conversion, position-keyed hashing and value noise, two blends, an
 * edge-aware smoothing filter and strip-wise inverse remapping. Write views go through the mutable
 * accessors, and read views wrap the const planes. After alpha is written, alphaWritten has to run
 * so the bitmap's opaque marks match its pixels.
 */
#include "engine/effects/OtherEffectsKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <opencv2/imgproc.hpp>

namespace lumo::othereffects {

cv::Mat readBgr(const Bitmap& image) {
  // rowBytes is passed as the step, so padded rows are handled; const_cast exists only to fit
  // cv::Mat's constructor.
  return cv::Mat(image.height(), image.width(), CV_8UC3, const_cast<uint8_t*>(image.bits()), image.rowBytes());
}

cv::Mat writeBgr(Bitmap& image) {
  return cv::Mat(image.height(), image.width(), CV_8UC3, image.mutableBits(), image.rowBytes());
}

cv::Mat readAlpha(const Bitmap& image) {
  return cv::Mat(image.height(), image.width(), CV_8UC1, const_cast<uint8_t*>(image.alphaBits()),
                 image.alphaRowBytes());
}

cv::Mat writeAlpha(Bitmap& image) {
  // addAlpha runs before the pointer is taken, so the view always has a plane to point at.
  image.addAlpha();
  return cv::Mat(image.height(), image.width(), CV_8UC1, image.mutableAlphaBits(), image.alphaRowBytes());
}

void setBgr(Bitmap& image, const cv::Mat& bgr) {
  cv::Mat target = writeBgr(image);
  // copyTo writes into the wrapped memory only when `bgr` has the same size and CV_8UC3 type;
  // otherwise OpenCV would reallocate `target` and the bitmap would stay untouched.
  bgr.copyTo(target);
}

void alphaWritten(Bitmap& image) {
  const bool opaque = image.isOpaque();
  image.setAlphaFull(opaque);
  // The opacity is stored in both places so that the bitmap's flag and its info agree.
  image.info().full = opaque;
}

cv::Vec3f bgrOf(TColor color) { return {float(colorBlue(color)), float(colorGreen(color)), float(colorRed(color))}; }

cv::Mat lumaPlane(const cv::Mat& bgr) {
  cv::Mat out(bgr.size(), CV_32F);
  for (int y = 0; y < bgr.rows; ++y) {
    const uint8_t* s = bgr.ptr<uint8_t>(y);
    float* d = out.ptr<float>(y);
    for (int x = 0; x < bgr.cols; ++x, s += 3) d[x] = luma(s[0], s[1], s[2]);
  }
  return out;
}

uint32_t hashOf(uint32_t a, uint32_t b, uint32_t seed) {
  // Two rounds of a 32-bit integer finaliser: neighbouring inputs give unrelated outputs.
  auto mix = [](uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
  };
  return mix(mix(a * 0x9E3779B1U + seed) ^ (b * 0x85EBCA77U + 0x27D4EB2FU));
}

uint32_t seedOf(double a, double b, double c) {
  auto bits = [](double v) {
    const float f = float(v);  // the values' own precision is all a seed needs
    uint32_t u;
    // memcpy reads the float's bit pattern; 0.0 and -0.0 therefore give different seeds.
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  return hashOf(bits(a), bits(b), bits(c));
}

cv::Mat fractalNoise(int width, int height, double scale, uint32_t seed, int octaves) {
  cv::Mat out(height, width, CV_32F, cv::Scalar(0));
  double cell = std::max(1.0, scale), weight = 1, total = 0;
  // Each octave halves the cell size (never below 1) and the weight. For example, scale 32 with 4
  // octaves gives cells of 32, 16, 8 and 4 with weights 1, 0.5, 0.25 and 0.125, for a total of
  // 1.875.
  for (int octave = 0; octave < octaves; ++octave, cell = std::max(1.0, cell / 2), weight /= 2) {
    total += weight;
    // The offset gives each octave its own lattice values instead of a scaled copy of the first.
    const uint32_t octaveSeed = seed + uint32_t(octave) * 7919U;
    for (int y = 0; y < height; ++y) {
      const double fy = y / cell;
      const auto gy = uint32_t(int32_t(std::floor(fy)));
      double ty = fy - std::floor(fy);
      // Smoothstep on the fraction removes the creases that plain bilinear value noise shows along
      // lattice lines.
      ty = ty * ty * (3 - 2 * ty);
      float* d = out.ptr<float>(y);
      for (int x = 0; x < width; ++x) {
        const double fx = x / cell;
        const auto gx = uint32_t(int32_t(std::floor(fx)));
        double tx = fx - std::floor(fx);
        tx = tx * tx * (3 - 2 * tx);
        const double top = unitHash(gx, gy, octaveSeed) * (1 - tx) + unitHash(gx + 1, gy, octaveSeed) * tx;
        const double bottom = unitHash(gx, gy + 1, octaveSeed) * (1 - tx) + unitHash(gx + 1, gy + 1, octaveSeed) * tx;
        d[x] += float(weight * (top * (1 - ty) + bottom * ty));
      }
    }
  }
  // Each octave's value is a weighted mean of hashes in 0 ... 1, so dividing by the summed weights
  // keeps the total in 0 ... 1.
  out /= total;
  return out;
}

void blendTowards(cv::Mat& bgr, const cv::Mat& weight, cv::Vec3f color) {
  for (int y = 0; y < bgr.rows; ++y) {
    uint8_t* p = bgr.ptr<uint8_t>(y);
    const float* w = weight.ptr<float>(y);
    for (int x = 0; x < bgr.cols; ++x, p += 3) {
      // For example, t = 0.5 moves a channel of 100 towards 200 to give 150.
      const float t = std::clamp(w[x], 0.0f, 1.0f);
      for (int k = 0; k < 3; ++k) p[k] = cv::saturate_cast<uint8_t>(p[k] + (color[k] - p[k]) * t);
    }
  }
}

void screenOver(cv::Mat& bgr, const cv::Mat& light) {
  for (int y = 0; y < bgr.rows; ++y) {
    uint8_t* p = bgr.ptr<uint8_t>(y);
    const auto* l = light.ptr<cv::Vec3f>(y);
    for (int x = 0; x < bgr.cols; ++x, p += 3)
      for (int k = 0; k < 3; ++k) {
        const float add = std::clamp(l[x][k], 0.0f, 255.0f);
        // For example, picture 100 under light 100 gives 255 − 155 × 155 / 255 ≈ 161. Light of 0
        // leaves the pixel as it is.
        p[k] = cv::saturate_cast<uint8_t>(255.0f - (255.0f - p[k]) * (255.0f - add) / 255.0f);
      }
  }
}

namespace {

// One pass of the recursive filter along every row of `image` (CV_32FC3), there and back:
// `weight` (CV_32F) holds a^d between each pixel and the one before it.
void recursiveRows(cv::Mat& image, const cv::Mat& weight) {
  for (int y = 0; y < image.rows; ++y) {
    auto* p = image.ptr<cv::Vec3f>(y);
    const float* w = weight.ptr<float>(y);
    // Each weight links a pixel to the one on its left, so the backward pass uses w[x + 1]; w[0]
    // is never read.
    for (int x = 1; x < image.cols; ++x) p[x] += (p[x - 1] - p[x]) * w[x];
    for (int x = image.cols - 2; x >= 0; --x) p[x] += (p[x + 1] - p[x]) * w[x + 1];
  }
}

// Distances in the transformed domain between each pixel and its left neighbour: 1 plus
// the colour difference scaled by spatial / range. Columns of the transposed picture give
// the vertical ones.
cv::Mat domainSteps(const cv::Mat& image, double ratio) {
  cv::Mat steps(image.size(), CV_32F, cv::Scalar(1));
  for (int y = 0; y < image.rows; ++y) {
    const auto* p = image.ptr<cv::Vec3f>(y);
    float* d = steps.ptr<float>(y);
    for (int x = 1; x < image.cols; ++x) {
      const cv::Vec3f diff = p[x] - p[x - 1];
      // For example, with spatial 10 and range 0.1 the ratio is 100, and a step of 51 in one
      // channel gives 1 + 100 / 255 × 51 = 21.
      d[x] = float(1 + ratio / 255 * (std::abs(diff[0]) + std::abs(diff[1]) + std::abs(diff[2])));
    }
  }
  return steps;
}

}  // namespace

cv::Mat smoothKeepingEdges(const cv::Mat& bgr, double spatial, double range, const EffectArgs& args) {
  cv::Mat rows, columns;
  bgr.convertTo(rows, CV_32FC3);
  // Clamping the range keeps a range of 0 from dividing by zero.
  const double ratio = spatial / std::max(range, 1e-3);
  const cv::Mat rowSteps = domainSteps(rows, ratio);
  // Both step maps come from the unfiltered picture; transposing lets the row routine measure
  // vertical steps.
  cv::Mat columnSteps = domainSteps(rows.t(), ratio);
  // Three iterations whose widths shrink so that together they smooth by `spatial`.
  constexpr int kIterations = 3;
  for (int i = 0; i < kIterations; ++i) {
    // Returns an empty Mat on cancel, so callers must check the result before using it.
    if (args.cancelled()) return {};
    // With three iterations the sigmas are about 0.87, 0.44 and 0.22 times `spatial`; their
    // squares add up to spatial².
    const double sigma = spatial * std::sqrt(3.0) * std::ldexp(1.0, kIterations - i - 1) / std::sqrt(std::ldexp(1.0, 2 * kIterations) - 1);
    // The feedback weight is a^d with a = exp(−√2 / sigma), computed as exp(d · log a).
    const double logA = -std::sqrt(2.0) / std::max(sigma, 1e-3);
    cv::Mat weight;
    cv::exp(rowSteps * logA, weight);
    recursiveRows(rows, weight);
    if (args.cancelled()) return {};
    // Transposing lets recursiveRows filter the columns; transposing back restores row order for
    // the next iteration.
    columns = rows.t();
    cv::exp(columnSteps * logA, weight);
    recursiveRows(columns, weight);
    rows = columns.t();
  }
  return rows;
}

void remapImage(Bitmap& image, const EffectArgs& args, const std::function<cv::Point2d(double x, double y)>& sourceOf) {
  const Bitmap source = image;  // the planes stay shared until the result is written
  const cv::Mat srcBgr = readBgr(source);
  cv::Mat dstBgr = writeBgr(image);
  const bool alpha = source.hasAlpha();
  const cv::Mat srcAlpha = alpha ? readAlpha(source) : cv::Mat();
  cv::Mat dstAlpha = alpha ? writeAlpha(image) : cv::Mat();
  // Strips keep the maps small and let a cancel come through.
  constexpr int kStrip = 64;
  const int width = image.width();
  // The maps are allocated once and reused; a last, shorter strip uses only its first rows.
  cv::Mat mapX(kStrip, width, CV_32F), mapY(kStrip, width, CV_32F);
  for (int y0 = 0; y0 < image.height(); y0 += kStrip) {
    if (args.cancelled()) return;
    const int rows = std::min(kStrip, image.height() - y0);
    for (int r = 0; r < rows; ++r) {
      float* mx = mapX.ptr<float>(r);
      float* my = mapY.ptr<float>(r);
      for (int x = 0; x < width; ++x) {
        const cv::Point2d p = sourceOf(x, y0 + r);
        // Far-off positions (a pole of a mapping) would only overflow the sampler.
        mx[x] = float(std::isfinite(p.x) ? std::clamp(p.x, -1e6, 1e6) : 0.0);
        my[x] = float(std::isfinite(p.y) ? std::clamp(p.y, -1e6, 1e6) : 0.0);
      }
    }
    const cv::Range strip(y0, y0 + rows), stripMap(0, rows);
    // BORDER_REFLECT_101 mirrors about the edge pixel without repeating it.
    cv::remap(srcBgr, dstBgr.rowRange(strip), mapX.rowRange(stripMap), mapY.rowRange(stripMap), cv::INTER_LINEAR,
              cv::BORDER_REFLECT_101);
    if (alpha)
      cv::remap(srcAlpha, dstAlpha.rowRange(strip), mapX.rowRange(stripMap), mapY.rowRange(stripMap),
                cv::INTER_LINEAR, cv::BORDER_REFLECT_101);
  }
  // Runs only when the source had alpha, since only then was the alpha plane written.
  if (alpha) alphaWritten(image);
}

}  // namespace lumo::othereffects
