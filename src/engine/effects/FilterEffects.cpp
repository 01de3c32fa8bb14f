// The kinds that read a neighbourhood of each pixel, built on OpenCV. Heavy filters run
// in bands of rows that overlap by the filter's reach, so the result is that of one run
// over the whole picture, both cores share the work, and a cancel takes effect within a
// band.
#include <cmath>
#include <functional>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <QStringList>

#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectPixels.h"

namespace lumo::effects {
namespace {

using Filter = std::function<void(const cv::Mat& in, cv::Mat& out)>;

// `filter` over bands of `source`, each read with `reach` rows more above and below.
Bitmap filteredInBands(const Bitmap& source, int reach, Cancel cancel, const Filter& filter) {
  Bitmap out = colourResult(source);
  const cv::Mat in = matView(source);
  cv::Mat target = mutableMatView(out);
  const int rows = std::max(128, 4 * reach), bands = (source.height() + rows - 1) / rows;
  std::atomic<bool> stopped{false};
  parallelFor(size_t(bands), [&](size_t band) {
    if (cancelled(cancel)) {
      stopped = true;
      return;
    }
    const int y0 = int(band) * rows, y1 = std::min(source.height(), y0 + rows);
    const int from = std::max(0, y0 - reach), to = std::min(source.height(), y1 + reach);
    const cv::Mat part = in.rowRange(from, to).clone();
    cv::Mat result;
    filter(part, result);
    result.rowRange(y0 - from, y1 - from).copyTo(target.rowRange(y0, y1));
  });
  return stopped || cancelled(cancel) ? Bitmap() : out;
}

// Reach of a Gaussian blur of the given sigma, whose kernel is cut at three sigmas.
int gaussianReach(double sigma) { return std::max(1, int(std::ceil(3 * sigma))); }

void gaussianBlur(const cv::Mat& in, cv::Mat& out, double sigma) {
  const int k = 2 * gaussianReach(sigma) + 1;
  cv::GaussianBlur(in, out, cv::Size(k, k), sigma, sigma, cv::BORDER_REFLECT_101);
}

// Reads 9 or 25 whole numbers; anything else is the kernel that changes nothing.
cv::Mat userKernel(const QString& text) {
  const std::vector<int> weights = userFilterWeights(text);
  const int side = weights.size() == 9 ? 3 : 5;
  cv::Mat kernel(side, side, CV_32F);
  for (int i = 0; i < side * side; ++i) kernel.at<float>(i / side, i % side) = float(weights[size_t(i)]);
  return kernel;
}

double levelScale(const Bitmap& b) { return isDeep(b) ? 257.0 : 1.0; }

}  // namespace

Bitmap userFilter(const Bitmap& source, const ImageEffect& e, Cancel cancel) {
  cv::Mat kernel = userKernel(e.text("USERFILTER_KERNEL"));
  double divisor = e.integer("USERFILTER_DIVISOR");
  if (divisor == 0) divisor = cv::sum(kernel)[0];
  if (divisor == 0) divisor = 1;
  kernel /= divisor;
  const double bias = e.integer("USERFILTER_BIAS") * levelScale(source);
  return filteredInBands(source, kernel.rows / 2, cancel, [&](const cv::Mat& in, cv::Mat& out) {
    cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), bias, cv::BORDER_REPLICATE);
  });
}

// The luminance is the height of a relief; a light above the centre of the lit area
// (or of the picture) shines on it with falloff towards the area's edge. The relief is
// coloured by the picture as far as asked, otherwise white, times the light's colour.
Bitmap bumpMap(const Bitmap& source, const ImageEffect& e, Cancel cancel) {
  requireEightBits(source);
  const int w = source.width(), h = source.height();
  const bool whole = e.flag("BUMPMAP_AUTO");
  const double cx = whole ? w / 2.0 : e.integer("BUMPMAP_LEFT") + e.integer("BUMPMAP_WIDTH") / 2.0;
  const double cy = whole ? h / 2.0 : e.integer("BUMPMAP_TOP") + e.integer("BUMPMAP_HEIGHT") / 2.0;
  const double rx = whole ? w / 2.0 : e.integer("BUMPMAP_WIDTH") / 2.0;
  const double ry = whole ? h / 2.0 : e.integer("BUMPMAP_HEIGHT") / 2.0;
  const double lightHeight = std::max(rx, ry), picture = e.integer("BUMPMAP_SRC") / 100.0;
  const RGB24 light = e.triple("BUMPMAP_COL");
  const double lightColour[3] = {light.b / 255.0, light.g / 255.0, light.r / 255.0};
  constexpr double kDepth = 6, kAmbient = 0.2;  // slope of the relief, light everywhere

  cv::Mat grey, gx, gy;
  cv::cvtColor(matView(source), grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey, CV_32F, 1 / 255.0);
  cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 1 / 8.0, 0, cv::BORDER_REPLICATE);
  cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 1 / 8.0, 0, cv::BORDER_REPLICATE);
  if (cancelled(cancel)) return {};
  Bitmap out = colourResult(source);
  forRowBands(h, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = source.scanline(y);
      uint8_t* d = out.mutableScanline(y);
      const float* dx = gx.ptr<float>(y);
      const float* dy = gy.ptr<float>(y);
      for (int x = 0; x < w; ++x, s += 3, d += 3) {
        const double nx = -dx[x] * kDepth, ny = -dy[x] * kDepth, nz = 1;
        const double lx = cx - (x + 0.5), ly = cy - (y + 0.5), lz = lightHeight;
        const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) /
                                                 (std::sqrt(nx * nx + ny * ny + nz * nz) * std::sqrt(lx * lx + ly * ly + lz * lz)));
        const double ex = (x + 0.5 - cx) / rx, ey = (y + 0.5 - cy) / ry;
        const double spot = whole ? 1.0 : std::clamp(1 - (ex * ex + ey * ey), 0.0, 1.0);
        const double lit = kAmbient + (1 - kAmbient) * diffuse * spot;
        for (int k = 0; k < 3; ++k) {
          const double base = 1 - picture + picture * s[k] / 255.0;
          d[k] = uint8_t(std::lround(std::clamp(base * lit * lightColour[k], 0.0, 1.0) * 255));
        }
      }
    }
  });
  return out;
}

Bitmap morphFilter(const Bitmap& source, const ImageEffect& e, Cancel cancel) {
  const int size = e.integer("MORPH_WINSIZE");
  static constexpr cv::MorphTypes kOps[] = {cv::MORPH_DILATE, cv::MORPH_ERODE, cv::MORPH_OPEN, cv::MORPH_CLOSE};
  const cv::MorphTypes op = kOps[e.integer("MORPH_FILTER")];
  const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(size, size));
  const int reach = (size / 2 + 1) * (op == cv::MORPH_OPEN || op == cv::MORPH_CLOSE ? 2 : 1);
  return filteredInBands(source, reach, cancel,
                         [&](const cv::Mat& in, cv::Mat& out) { cv::morphologyEx(in, out, op, element); });
}

// Unsharp masking: the picture plus `amount` times its difference from a Gaussian blur
// of sigma radius / 2. Automatic sharpening takes the radius from the picture's size and
// the amount from how soft its edges are (the average Laplacian), and leaves differences
// of under two levels alone so that noise is not sharpened.
Bitmap sharpen(const Bitmap& source, const ImageEffect& e, Cancel cancel) {
  double radius = e.integer("SHARPEN_SIZE"), amount = e.integer("SHARPEN_SHARPEN") / 100.0, threshold = 0;
  if (e.flag("SHARPEN_AUTOSHARP")) {
    cv::Mat grey, edges;
    cv::cvtColor(matView(source), grey, cv::COLOR_BGR2GRAY);
    cv::Laplacian(grey, edges, CV_32F);
    const double softness = cv::mean(cv::abs(edges))[0] / levelScale(source);
    radius = std::clamp(std::max(source.width(), source.height()) / 1500.0, 1.0, 3.0);
    amount = std::clamp(6 / (softness + 1.5), 0.3, 1.5);
    threshold = 2 * levelScale(source);
  }
  const double sigma = radius / 2;
  return filteredInBands(source, gaussianReach(sigma), cancel, [&](const cv::Mat& in, cv::Mat& out) {
    cv::Mat blurred;
    gaussianBlur(in, blurred, sigma);
    cv::addWeighted(in, 1 + amount, blurred, -amount, 0, out);
    if (threshold > 0) {
      cv::Mat difference, small;
      cv::absdiff(in, blurred, difference);
      cv::cvtColor(difference < threshold, small, cv::COLOR_BGR2GRAY);
      in.copyTo(out, small == 255);
    }
  });
}

// Strength is the radius for blur and median; the bilateral filter reaches at most 10
// pixels and its colour tolerance grows with the strength; denoise takes it as the
// non-local means filter strength (search window 21, patch 7).
Bitmap smooth(const Bitmap& source, const ImageEffect& e, Cancel cancel) {
  requireEightBits(source);
  const int strength = e.integer("SMOOTH_STRENGTH");
  switch (e.integer("SMOOTH_METHOD")) {
    case 1:
      return filteredInBands(source, strength, cancel,
                             [&](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 2 * strength + 1); });
    case 2: {
      const int reach = std::min(strength, 10);
      return filteredInBands(source, reach, cancel, [&](const cv::Mat& in, cv::Mat& out) {
        cv::bilateralFilter(in, out, 2 * reach + 1, 10 + 4.0 * strength, std::max(0.5, reach / 2.0));
      });
    }
    case 3:
      return filteredInBands(source, 3 + 10, cancel, [&](const cv::Mat& in, cv::Mat& out) {
        cv::fastNlMeansDenoising(in, out, float(strength), 7, 21);
      });
    default: {
      const double sigma = strength / 2.0;
      return filteredInBands(source, gaussianReach(sigma), cancel,
                             [&](const cv::Mat& in, cv::Mat& out) { gaussianBlur(in, out, sigma); });
    }
  }
}

}  // namespace lumo::effects

namespace lumo {

std::vector<int> userFilterWeights(const QString& kernel) {
  std::vector<int> weights;
  for (const QString& part : kernel.split(QLatin1Char(','))) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (!ok) break;
    weights.push_back(v);
  }
  if (weights.size() != 9 && weights.size() != 25) weights = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  return weights;
}

}  // namespace lumo
