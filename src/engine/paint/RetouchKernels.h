#pragma once
// The retouching modes as pure functions on the pixels around one dab: each reads a
// window (the dab's area and the reach its kernel needs) and returns what the dab's area
// becomes. Pixels are CV_32FC3, red, green, blue in levels 0 ... 255 (fractions keep the
// depth of 16-bit layers). Every kernel costs in proportion to the window whatever its
// radius, and the window's reach is bounded by the dab's own size, so a radius of
// 100000 on a small dab costs no more than one of the dab's size.
#include <opencv2/core.hpp>
#include <QPoint>

#include "engine/paint/RetouchOptions.h"

namespace lumo {

// The pixels a mode reads around the dab, at most `bound`.
int retouchReach(const RetouchOptions& options, int bound);

// Mode `options.mode` on `window`, whose top left pixel is bitmap pixel `origin`, for the
// dab's area `dab` (window coordinates); the result has the dab area's size. `mask`
// (CV_8U, the window's size, non-zero where the stroke brushed) is what the heal fills.
// Smudge needs what the stroke carries along and is not a kernel: it returns the area.
cv::Mat retouchWindow(const RetouchOptions& options, const cv::Mat& window, const cv::Rect& dab, const QPoint& origin,
                      const cv::Mat& mask);

// A Gaussian blur of `sigma` pixels, edges repeated; large ones as three box blurs,
// whose cost does not grow with the radius. `sigma` ≤ 0 copies.
cv::Mat blurred(const cv::Mat& in, double sigma);

}  // namespace lumo
