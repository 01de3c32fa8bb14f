#pragma once
// What the effects of the "other effects" page share: their arguments, views of a bitmap
// for OpenCV, position-keyed noise and a few ways of laying colour over a picture.
#include <atomic>
#include <cstdint>
#include <functional>

#include <opencv2/core.hpp>

#include "engine/layers/LayerTypes.h"
#include "engine/pixels/Bitmap.h"

namespace lumo::othereffects {

// An effect's three values (within their ranges), its colour and the cancel flag.
struct EffectArgs {
  double v1 = 0, v2 = 0, v3 = 0;
  TColor color = 0;
  const std::atomic<bool>* cancel = nullptr;
  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// An effect works in place on `image`, an ie24RGB copy of the source whose planes are
// still shared with it. It may stop half-way when cancelled: the caller then throws the
// result away.
using EffectFunction = void (*)(Bitmap& image, const EffectArgs& args);

// Views of a bitmap's planes, without a copy: CV_8UC3 blue-green-red and CV_8UC1 alpha.
// The read views must not be written; the write views detach the plane first.
cv::Mat readBgr(const Bitmap& image);
cv::Mat writeBgr(Bitmap& image);
cv::Mat readAlpha(const Bitmap& image);
cv::Mat writeAlpha(Bitmap& image);  // adds an opaque plane when there is none
// Copies a CV_8UC3 picture of the bitmap's size into it.
void setBgr(Bitmap& image, const cv::Mat& bgr);
// Updates the bitmap's "fully opaque" marks after its alpha was written.
void alphaWritten(Bitmap& image);

// The colour as floats in blue, green, red order.
cv::Vec3f bgrOf(TColor color);
inline float luma(float b, float g, float r) { return 0.114f * b + 0.587f * g + 0.299f * r; }
// Rec. 601 luminance as CV_32F, 0 ... 255.
cv::Mat lumaPlane(const cv::Mat& bgr);

// Noise that depends only on where it is asked for and the seed, so that any order of
// work (and a preview) gives the same values.
uint32_t hashOf(uint32_t a, uint32_t b, uint32_t seed);
inline double unitHash(uint32_t a, uint32_t b, uint32_t seed) { return (hashOf(a, b, seed) >> 8) * (1.0 / 16777216.0); }
// A seed made from an effect's values.
uint32_t seedOf(double a, double b = 0, double c = 0);
// Smooth fractal noise, CV_32F in 0 ... 1, with features of about `scale` pixels.
cv::Mat fractalNoise(int width, int height, double scale, uint32_t seed, int octaves = 4);

// Each pixel moves towards `color` by `weight` (CV_32F, 0 ... 1).
void blendTowards(cv::Mat& bgr, const cv::Mat& weight, cv::Vec3f color);
// Screen blend of `light` (CV_32FC3, 0 ... 255) over the picture.
void screenOver(cv::Mat& bgr, const cv::Mat& light);

// For each row: calls `row(y)` until done or cancelled. Returns false when cancelled.
template <class Row>
bool forEachRow(int height, const EffectArgs& args, Row row) {
  for (int y = 0; y < height; ++y) {
    if (args.cancelled()) return false;
    row(y);
  }
  return true;
}

// Edge-aware smoothing (the recursive domain-transform filter): colours are averaged over
// about `spatial` pixels, but not across steps larger than about `range` (0 ... 1 of the
// full scale). CV_32FC3, 0 ... 255. Empty when cancelled.
cv::Mat smoothKeepingEdges(const cv::Mat& bgr, double spatial, double range, const EffectArgs& args);

// Resamples the picture (and its alpha) through an inverse mapping: `sourceOf(x, y)`
// gives where the result pixel (x, y) takes its colour from, in the same pixel
// coordinates. Bilinear; outside the picture it mirrors.
void remapImage(Bitmap& image, const EffectArgs& args, const std::function<cv::Point2d(double x, double y)>& sourceOf);

}  // namespace lumo::othereffects
