// Drawing: the picture redrawn as lines, strokes and flat paint.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>

#include "engine/effects/OtherEffectsFamilies.h"

namespace lumo::othereffects {
namespace {

// Gradient strength of each channel: the Sobel magnitude, a full black-to-white step
// giving 255 at amount 100 %.
cv::Mat sobelMagnitude(const cv::Mat& source, double amount) {
  cv::Mat dx, dy;
  cv::Sobel(source, dx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
  cv::Sobel(source, dy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
  cv::Mat magnitude;
  cv::magnitude(dx.reshape(1), dy.reshape(1), magnitude);
  magnitude.reshape(source.channels()).convertTo(magnitude, CV_8U, amount / 100 / 4);
  return magnitude;
}

cv::Mat greyOf(const cv::Mat& bgr) {
  cv::Mat grey;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  return grey;
}

void setGrey(Bitmap& image, const cv::Mat& grey) {
  cv::Mat bgr = writeBgr(image);
  cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
}

// Grey pencil lines: the picture divided by its blurred negative (colour dodge); `radius`
// is the blur, `darkness` (0 ... 100) a gamma that darkens the strokes.
cv::Mat pencilLines(const cv::Mat& grey, double radius, double darkness) {
  cv::Mat blurred;
  cv::GaussianBlur(255 - grey, blurred, cv::Size(), radius, radius, cv::BORDER_REPLICATE);
  const double power = 1 + darkness / 50;
  cv::Mat lut(1, 256, CV_8UC1), out(grey.size(), CV_8UC1);
  for (int v = 0; v < 256; ++v) lut.at<uint8_t>(v) = cv::saturate_cast<uint8_t>(255 * std::pow(v / 255.0, power));
  for (int y = 0; y < grey.rows; ++y) {
    const uint8_t* g = grey.ptr<uint8_t>(y);
    const uint8_t* b = blurred.ptr<uint8_t>(y);
    uint8_t* d = out.ptr<uint8_t>(y);
    for (int x = 0; x < grey.cols; ++x) d[x] = b[x] == 255 ? 255 : uint8_t(std::min(255, g[x] * 255 / (255 - b[x])));
  }
  cv::LUT(out, lut, out);
  return out;
}

}  // namespace

// Dark lines on white: the Sobel edges turned negative.
void sobelNegative(Bitmap& image, const EffectArgs& args) {
  setBgr(image, cv::Scalar::all(255) - sobelMagnitude(readBgr(image), args.v1));
}

// Light lines on black.
void sobelEdges(Bitmap& image, const EffectArgs& args) { setBgr(image, sobelMagnitude(readBgr(image), args.v1)); }

void pencilSketch(Bitmap& image, const EffectArgs& args) {
  setGrey(image, pencilLines(greyOf(readBgr(image)), args.v1, args.v2));
}

// Pencil lines over pale colour, with diagonal strokes (0 ... 100) in the shading.
void coloredPencil(Bitmap& image, const EffectArgs& args) {
  const cv::Mat source = readBgr(image);
  const cv::Mat lines = pencilLines(greyOf(source), args.v1, args.v2);
  cv::Mat strokes(source.size(), CV_32F);
  for (int y = 0; y < strokes.rows; ++y)
    for (int x = 0; x < strokes.cols; ++x) strokes.at<float>(y, x) = float(unitHash(uint32_t(x), uint32_t(y), 0x9E11C11U));
  // Noise drawn out along the diagonal looks like hatching.
  const cv::Mat along = cv::Mat::eye(9, 9, CV_32F) / 9;
  cv::filter2D(strokes, strokes, CV_32F, along, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
  const float hatch = float(args.v3 / 100 * 3);
  cv::Mat out(source.size(), CV_8UC3);
  for (int y = 0; y < out.rows; ++y) {
    const auto* c = source.ptr<cv::Vec3b>(y);
    const uint8_t* l = lines.ptr<uint8_t>(y);
    const float* h = strokes.ptr<float>(y);
    auto* d = out.ptr<cv::Vec3b>(y);
    for (int x = 0; x < out.cols; ++x) {
      const float shade = l[x] / 255.0f * (1 + (h[x] - 0.5f) * hatch);
      d[x] = (cv::Vec3f(c[x]) * 0.75f + cv::Vec3f(64, 64, 64)) * shade;
    }
  }
  setBgr(image, out);
}

// Broad dark strokes along the edges and a smudge over the dark tones, on grainy paper.
// The strongest edges of the picture come out black at amount 100 %, whatever its contrast.
void charcoal(Bitmap& image, const EffectArgs& args) {
  const cv::Mat grey = greyOf(readBgr(image));
  cv::Mat strokes, smudge;
  cv::GaussianBlur(sobelMagnitude(grey, 100), strokes, cv::Size(), args.v1, args.v1, cv::BORDER_REPLICATE);
  cv::GaussianBlur(grey, smudge, cv::Size(), args.v1 * 3, args.v1 * 3, cv::BORDER_REPLICATE);
  int histogram[256] = {};
  for (int y = 0; y < strokes.rows; ++y)
    for (int x = 0; x < strokes.cols; ++x) ++histogram[strokes.at<uint8_t>(y, x)];
  int strongest = 255;
  for (int v = 0, below = 0; v < 256; ++v)
    if ((below += histogram[v]) >= 0.97 * strokes.total()) {
      strongest = std::max(v, 8);
      break;
    }
  const double ink = args.v2 / 100 / strongest;
  cv::Mat out(grey.size(), CV_8UC1);
  for (int y = 0; y < grey.rows; ++y) {
    const uint8_t* s = strokes.ptr<uint8_t>(y);
    const uint8_t* m = smudge.ptr<uint8_t>(y);
    uint8_t* d = out.ptr<uint8_t>(y);
    for (int x = 0; x < grey.cols; ++x) {
      const double shade = std::pow(1 - m[x] / 255.0, 2) * 0.6;
      const double paper = 0.8 + 0.4 * unitHash(uint32_t(x), uint32_t(y), 0xC4A2C0A1U);
      d[x] = cv::saturate_cast<uint8_t>(255 * (1 - std::min(1.0, (s[x] * ink + shade) * paper)));
    }
  }
  setGrey(image, out);
}

// Grey relief lit from the angle (degrees, counter-clockwise from the right).
void emboss(Bitmap& image, const EffectArgs& args) {
  const cv::Mat grey = greyOf(readBgr(image));
  cv::Mat dx, dy;
  cv::Sobel(grey, dx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
  cv::Sobel(grey, dy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
  const double a = args.v1 * std::numbers::pi / 180, scale = args.v2 / 100 / 4;
  // Light from the angle brightens slopes that face it; image y runs down.
  cv::Mat relief = dx * (-std::cos(a) * scale) + dy * (std::sin(a) * scale) + 128, out;
  relief.convertTo(out, CV_8U);
  setGrey(image, out);
}

// Flat bands of colour with dark outlines.
void cartoon(Bitmap& image, const EffectArgs& args) {
  const cv::Mat source = readBgr(image);
  const cv::Mat smooth = smoothKeepingEdges(source, 40, 0.4, args);
  if (smooth.empty()) return;
  cv::Mat flat;
  smooth.convertTo(flat, CV_8UC3);
  // Bands of lightness; the hues stay as they are, which keeps skin and sky from turning
  // into the odd colours that banding each channel gives.
  const double steps = std::round(args.v1) - 1;
  cv::Mat lab;
  cv::cvtColor(flat, lab, cv::COLOR_BGR2Lab);
  for (int y = 0; y < lab.rows; ++y) {
    auto* p = lab.ptr<cv::Vec3b>(y);
    for (int x = 0; x < lab.cols; ++x) p[x][0] = cv::saturate_cast<uint8_t>(std::round(std::round(p[x][0] * steps / 255) * 255 / steps));
  }
  cv::cvtColor(lab, flat, cv::COLOR_Lab2BGR);
  if (args.v2 > 0) {
    cv::Mat grey = greyOf(source), outline;
    cv::medianBlur(grey, grey, 5);
    // More edges: a smaller margin below the local mean counts as a line.
    cv::adaptiveThreshold(grey, outline, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 9, 2 + (100 - args.v2) / 8);
    cv::Mat outline3;
    cv::cvtColor(outline, outline3, cv::COLOR_GRAY2BGR);
    cv::bitwise_and(flat, outline3, flat);
  }
  setBgr(image, flat);
}

// Smoothed colour washes, darkened where they change: smoothness in pixels, detail the
// size of the steps (percent) that stay sharp.
void watercolor(Bitmap& image, const EffectArgs& args) {
  const cv::Mat washes = smoothKeepingEdges(readBgr(image), args.v1, args.v2 / 100, args);
  if (washes.empty()) return;
  cv::Mat dx, dy;
  cv::Sobel(washes, dx, CV_32F, 1, 0, 3, 1.0 / 255, 0, cv::BORDER_REPLICATE);
  cv::Sobel(washes, dy, CV_32F, 0, 1, 3, 1.0 / 255, 0, cv::BORDER_REPLICATE);
  cv::Mat out(washes.size(), CV_8UC3);
  for (int y = 0; y < washes.rows; ++y) {
    const auto* w = washes.ptr<cv::Vec3f>(y);
    const auto* gx = dx.ptr<cv::Vec3f>(y);
    const auto* gy = dy.ptr<cv::Vec3f>(y);
    auto* d = out.ptr<cv::Vec3b>(y);
    for (int x = 0; x < washes.cols; ++x) {
      float edge = 0;
      for (int k = 0; k < 3; ++k) edge += std::hypot(gx[x][k], gy[x][k]);
      d[x] = w[x] * std::max(0.0f, 1 - 0.5f * edge);
    }
  }
  setBgr(image, out);
}

}  // namespace lumo::othereffects
