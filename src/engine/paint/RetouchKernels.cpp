/*
 * Works out the retouch tool's result for a dab from a window of three-channel float pixels around
 * it. retouchReach says how far past the dab each mode reads, clamped to a bound, and
 * retouchWindow returns a result the size of the dab for the chosen mode. Most filters run over
 * the whole window with replicated borders and are then cropped to the dab. `origin` places the
 * window in the picture, so pixelize blocks and wave phase follow picture coordinates rather than
 * the window's own.
 */
#include "engine/paint/RetouchKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

namespace lumo {

namespace {

// Blurs reaching further than this go through box blurs.
constexpr int kGaussianReach = 12;
// The bilateral filter's reach, as the smoothing effect has it.
constexpr int kSmoothReach = 10;

// The reach is three sigma rounded up, and at least 1; capping sigma at 1e6 keeps the int in
// range. Sigma 2.5 gives 8.
int gaussianReach(double sigma) { return std::max(1, int(std::ceil(3 * std::min(sigma, 1e6)))); }

cv::Mat clamped(cv::Mat m) {
  cv::min(cv::max(m, 0.0), 255.0, m);
  return m;
}

// `in` plus `amount` times its difference from `smooth`, where that difference is at
// least `threshold` levels.
cv::Mat sharpened(const cv::Mat& in, const cv::Mat& smooth, double amount, double threshold) {
  cv::Mat difference = in - smooth;
  if (threshold > 0) {
    // Both matrices are reshaped to one channel, so each channel element below the threshold is
    // zeroed on its own.
    const cv::Mat small = cv::abs(difference) < threshold;
    difference.reshape(1).setTo(0, small.reshape(1));
  }
  return clamped(in + difference * amount);
}

// A trail along `angle` of `radius` pixels, its weights falling off with `sigma`: the sum
// of the window shifted along the way, one tap a pixel, so the cost grows with the
// trail's length only, not with its square.
cv::Mat motionBlurred(const cv::Mat& window, const cv::Rect& dab, int angle, int radius, double sigma) {
  cv::Mat padded;
  // Padding by `radius` on every side keeps every shifted rectangle inside `padded`.
  cv::copyMakeBorder(window, padded, radius, radius, radius, radius, cv::BORDER_REPLICATE);
  // dy is negated because rows grow downward while the angle turns counter-clockwise.
  const double a = angle * std::numbers::pi / 180, dx = std::cos(a), dy = -std::sin(a);
  cv::Mat sum = cv::Mat::zeros(dab.size(), CV_32FC3);
  double total = 0;
  for (int i = 0; i <= radius; ++i) {
    const double weight = std::exp(-double(i) * i / (2 * sigma * sigma));
    // Tap i adds the pixel i steps back along the direction; at angle 0 and i = 3, each output
    // pixel takes the pixel 3 to its left.
    const cv::Rect from = dab + cv::Point(radius - int(std::lround(i * dx)), radius - int(std::lround(i * dy)));
    cv::scaleAdd(padded(from), weight, sum, sum);
    total += weight;
  }
  // Dividing by the summed weights normalises the trail, so a flat area stays flat.
  return sum / total;
}

cv::Mat pixelized(const cv::Mat& window, const cv::Rect& dab, const QPoint& origin, int block) {
  cv::Mat sums;
  // The integral has one extra row and column: sums(y, x) is the total over rows below y and
  // columns below x.
  cv::integral(window, sums, CV_64F);
  cv::Mat out(dab.size(), CV_32FC3);
  auto floorDiv = [block](int v) { return v >= 0 ? v / block : -((-v + block - 1) / block); };
  for (int y = 0; y < dab.height; ++y) {
    // floorDiv rounds toward minus infinity, so picture row -1 with block 4 falls in the block
    // that starts at -4, not 0.
    const int wy = dab.y + y, by = floorDiv(origin.y() + wy) * block - origin.y();
    // Blocks are clipped to the window, so a block on the edge averages only the part inside it.
    const int y0 = std::max(0, by), y1 = std::min(window.rows, by + block);
    for (int x = 0; x < dab.width; ++x) {
      const int wx = dab.x + x, bx = floorDiv(origin.x() + wx) * block - origin.x();
      const int x0 = std::max(0, bx), x1 = std::min(window.cols, bx + block);
      const cv::Vec3d s = sums.at<cv::Vec3d>(y1, x1) - sums.at<cv::Vec3d>(y0, x1) - sums.at<cv::Vec3d>(y1, x0) +
                          sums.at<cv::Vec3d>(y0, x0);
      out.at<cv::Vec3f>(y, x) = cv::Vec3f(s / double((y1 - y0) * (x1 - x0)));
    }
  }
  return out;
}

cv::Mat waved(const cv::Mat& window, const cv::Rect& dab, const QPoint& origin, const RetouchOptions& o) {
  cv::Mat mapX(dab.size(), CV_32F), mapY(dab.size(), CV_32F);
  const double length = std::max(1, o.waveLength), phase = o.wavePhase * std::numbers::pi / 180;
  for (int y = 0; y < dab.height; ++y) {
    const int wy = dab.y + y;
    // Each row shifts horizontally by a sine of its picture row; amplitude and wavelength are both
    // at least 1.
    const double shift = std::max(1, o.waveAmplitude) * std::sin(2 * std::numbers::pi * (origin.y() + wy) / length + phase);
    for (int x = 0; x < dab.width; ++x) {
      mapX.at<float>(y, x) = float(dab.x + x + shift);
      mapY.at<float>(y, x) = float(wy);
    }
  }
  cv::Mat out;
  cv::remap(window, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

cv::Mat inpainted(const cv::Mat& window, const cv::Rect& dab, const cv::Mat& mask, const RetouchOptions& o) {
  cv::Mat pixels, result;
  // cv::inpaint needs 8-bit pixels, so the float values are saturated to 8 bits here.
  window.convertTo(pixels, CV_8UC3);
  // The range reaches no further than the window's margin around the dab: a wider one
  // would only scan beyond it, at a cost growing with its square.
  const int margin = std::max({dab.x, dab.y, window.cols - dab.x - dab.width, window.rows - dab.y - dab.height});
  const int range = std::clamp(o.inpaintRange, 1, std::max(1, margin));
  // inpaintMethod 0 picks Navier-Stokes; any other value picks Telea.
  cv::inpaint(pixels, mask, result, range, o.inpaintMethod == 0 ? cv::INPAINT_NS : cv::INPAINT_TELEA);
  cv::Mat out;
  result(dab).convertTo(out, CV_32FC3);
  // Where the stroke has not brushed, the pixels keep their depth.
  window(dab).copyTo(out, mask(dab) == 0);
  return out;
}

}  // namespace

cv::Mat blurred(const cv::Mat& in, double sigma) {
  // The negated test also sends NaN to the unchanged copy.
  if (!(sigma > 0)) return in.clone();
  cv::Mat out;
  const int reach = gaussianReach(sigma);
  if (reach <= kGaussianReach) {
    cv::GaussianBlur(in, out, cv::Size(2 * reach + 1, 2 * reach + 1), sigma, sigma, cv::BORDER_REPLICATE);
    return out;
  }
  // Three box blurs of this width have the Gaussian's variance; a box wider than the
  // picture evens it out as much as any wider one would.
  const double width = std::sqrt(4 * std::min(sigma, 1e6) * std::min(sigma, 1e6) + 1);
  const int r = std::min(int(std::lround((width - 1) / 2)), std::max(in.rows, in.cols));
  out = in;
  for (int pass = 0; pass < 3; ++pass) cv::blur(out, out, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
  return out;
}

int retouchReach(const RetouchOptions& o, int bound) {
  // Pixelize reaches block - 1 because a block's pixels lie at most that far apart; Wave and
  // Inpaint add 1 for the neighbour read by interpolation or at the range's edge.
  const int reach = [&o] {
    switch (o.mode) {
      case RetouchMode::Blur: return gaussianReach(o.blurRadius);
      case RetouchMode::MotionBlur: return std::max(1, o.motionRadius);
      case RetouchMode::AutoSharpen: return gaussianReach(1.0);
      case RetouchMode::Sharpen: return std::max(1, o.sharpenNeighbourhood);
      case RetouchMode::Unsharpen: return gaussianReach(std::max(1, o.unsharpenRadius) / 2.0);
      case RetouchMode::Smooth: return std::min(std::max(1, o.smoothRadius), kSmoothReach);
      case RetouchMode::Pixelize: return std::max(1, o.pixelizeBlockSize) - 1;
      case RetouchMode::Wave: return std::max(1, o.waveAmplitude) + 1;
      case RetouchMode::Inpaint: return std::max(1, o.inpaintRange) + 1;
      default: return 0;
    }
  }();
  // A negative bound gives a reach of 0.
  return std::clamp(reach, 0, std::max(0, bound));
}

cv::Mat retouchWindow(const RetouchOptions& o, const cv::Mat& window, const cv::Rect& dab, const QPoint& origin,
                      const cv::Mat& mask) {
  const cv::Mat area = window(dab);
  switch (o.mode) {
    case RetouchMode::Blur: return blurred(window, o.blurRadius)(dab).clone();
    case RetouchMode::MotionBlur: {
      // The trail is capped at the window's larger side.
      const int radius = std::clamp(o.motionRadius, 1, std::max(window.rows, window.cols));
      return motionBlurred(window, dab, o.motionAngle, radius, std::max(1, o.motionSigma));
    }
    case RetouchMode::AutoSharpen:
      // Intensity is a percentage, and the rate is scaled to 0 ... 255 levels.
      return sharpened(area, blurred(window, 1.0)(dab), o.autoSharpenIntensity / 100.0, o.autoSharpenRate * 255);
    case RetouchMode::Sharpen: {
      const int n = std::clamp(o.sharpenNeighbourhood, 1, std::max(window.rows, window.cols));
      cv::Mat mean;
      cv::blur(window, mean, cv::Size(2 * n + 1, 2 * n + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
      return sharpened(area, mean(dab), std::max(1, o.sharpenIntensity) / 10.0, 0);
    }
    case RetouchMode::Unsharpen:
      return sharpened(area, blurred(window, std::max(1, o.unsharpenRadius) / 2.0)(dab), o.unsharpenAmount,
                       o.unsharpenThreshold * 255);
    case RetouchMode::Smooth: {
      const int strength = std::max(1, o.smoothRadius), reach = std::min(strength, kSmoothReach);
      cv::Mat out;
      // smoothRadius 20 gives reach 10, a diameter of 21, a colour sigma of 90 and a space sigma
      // of 5.
      cv::bilateralFilter(window, out, 2 * reach + 1, 10 + 4.0 * std::min(strength, 100000), std::max(0.5, reach / 2.0),
                          cv::BORDER_REPLICATE);
      return out(dab).clone();
    }
    case RetouchMode::Pixelize: return pixelized(window, dab, origin, std::max(1, o.pixelizeBlockSize));
    case RetouchMode::Brightness: return clamped(area + cv::Scalar::all(o.brightness));
    case RetouchMode::Saturation: {
      cv::Mat grey;
      cv::transform(area, grey, cv::Matx13f(0.299f, 0.587f, 0.114f));
      cv::cvtColor(grey, grey, cv::COLOR_GRAY2RGB);
      // At saturation -100 the dab turns grey; at 0 it is unchanged.
      return clamped(grey + (area - grey) * (1 + o.saturation / 100.0));
    }
    case RetouchMode::Wave: return waved(window, dab, origin, o);
    case RetouchMode::Inpaint: return inpainted(window, dab, mask, o);
    case RetouchMode::Smudge:
    // Smudge and any other mode return the dab's pixels unchanged.
    default: return area.clone();
  }
}

}  // namespace lumo
