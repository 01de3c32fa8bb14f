#include "engine/effects/Compare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/pixels/PixelConvert.h"
#include "platform/ParallelFor.h"

namespace lumo {
namespace {

Bitmap colourPixels(const Bitmap& picture) {
  return picture.format() == PixelFormat::ie24RGB ? picture : convertToRGB24(picture);
}

QSize commonSize(const Bitmap& a, const Bitmap& b) {
  return {std::min(a.width(), b.width()), std::min(a.height(), b.height())};
}

// The common area of a 24-bit picture as an OpenCV matrix over its own rows.
cv::Mat commonMat(const Bitmap& rgb, QSize common) {
  return cv::Mat(common.height(), common.width(), CV_8UC3, const_cast<uint8_t*>(rgb.bits()), rgb.rowBytes());
}

}  // namespace

Comparison compareImages(const Bitmap& a, const Bitmap& b) {
  Comparison out;
  if (a.isNull() || b.isNull()) return out;
  out.sizesDiffer = a.width() != b.width() || a.height() != b.height();
  out.common = commonSize(a, b);
  const Bitmap x = colourPixels(a), y = colourPixels(b);
  const int width = out.common.width(), height = out.common.height();
  out.difference = Bitmap(width, height, PixelFormat::ie8g);
  uint8_t* diffBits = out.difference.mutableBits();
  const size_t diffRow = out.difference.rowBytes();

  // One pass over both pictures: the grey difference and the sum of all channel
  // differences, in bands of rows over both cores.
  constexpr int kBand = 64;
  const size_t bands = size_t((height + kBand - 1) / kBand);
  std::vector<uint64_t> sums(bands, 0);
  parallelFor(bands, [&](size_t band) {
    const int first = int(band) * kBand, last = std::min(height, first + kBand);
    uint64_t sum = 0;
    for (int row = first; row < last; ++row) {
      const uint8_t* p = x.scanline(row);
      const uint8_t* q = y.scanline(row);
      uint8_t* d = diffBits + diffRow * size_t(row);
      uint32_t rowSum = 0;  // at most 765 per pixel: fits for any row width we allow
      for (int i = 0; i < width; ++i) {
        const uint8_t b0 = uint8_t(std::abs(int(p[3 * i]) - int(q[3 * i])));
        const uint8_t g0 = uint8_t(std::abs(int(p[3 * i + 1]) - int(q[3 * i + 1])));
        const uint8_t r0 = uint8_t(std::abs(int(p[3 * i + 2]) - int(q[3 * i + 2])));
        d[i] = std::max(b0, std::max(g0, r0));
        rowSum += uint32_t(b0) + g0 + r0;
      }
      sum += rowSum;
    }
    sums[band] = sum;
  });
  uint64_t total = 0;
  for (uint64_t s : sums) total += s;
  const double channels = 3.0 * double(width) * double(height);
  out.similarity = 1.0 - double(total) / (255.0 * channels);
  return out;
}

double peakSignalToNoise(const Bitmap& a, const Bitmap& b) {
  if (a.isNull() || b.isNull()) return 0;
  const QSize common = commonSize(a, b);
  const Bitmap x = colourPixels(a), y = colourPixels(b);
  const double squares = cv::norm(commonMat(x, common), commonMat(y, common), cv::NORM_L2SQR);
  if (squares == 0) return std::numeric_limits<double>::infinity();
  const double mse = squares / (3.0 * double(common.width()) * double(common.height()));
  return 10.0 * std::log10(255.0 * 255.0 / mse);
}

double structuralSimilarity(const Bitmap& a, const Bitmap& b) {
  if (a.isNull() || b.isNull()) return 0;
  const QSize common = commonSize(a, b);
  const Bitmap x = colourPixels(a), y = colourPixels(b);
  cv::Mat greyX, greyY;
  cv::cvtColor(commonMat(x, common), greyX, cv::COLOR_BGR2GRAY);
  cv::cvtColor(commonMat(y, common), greyY, cv::COLOR_BGR2GRAY);
  greyX.convertTo(greyX, CV_32F);
  greyY.convertTo(greyY, CV_32F);
  // The usual constants for 8-bit values: (0.01 * 255)^2 and (0.03 * 255)^2.
  const double c1 = 6.5025, c2 = 58.5225;
  const cv::Size window(11, 11);
  cv::Mat muX, muY, xx, yy, xy;
  cv::GaussianBlur(greyX, muX, window, 1.5);
  cv::GaussianBlur(greyY, muY, window, 1.5);
  cv::GaussianBlur(greyX.mul(greyX), xx, window, 1.5);
  cv::GaussianBlur(greyY.mul(greyY), yy, window, 1.5);
  cv::GaussianBlur(greyX.mul(greyY), xy, window, 1.5);
  const cv::Mat muXX = muX.mul(muX), muYY = muY.mul(muY), muXY = muX.mul(muY);
  const cv::Mat sigmaX = xx - muXX, sigmaY = yy - muYY, sigmaXY = xy - muXY;
  cv::Mat numerator = (2 * muXY + c1).mul(2 * sigmaXY + c2);
  cv::Mat denominator = (muXX + muYY + c1).mul(sigmaX + sigmaY + c2);
  cv::Mat map;
  cv::divide(numerator, denominator, map);
  return cv::mean(map)[0];
}

}  // namespace lumo
