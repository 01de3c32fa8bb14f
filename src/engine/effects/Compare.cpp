#include "engine/effects/Compare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <immintrin.h>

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

// One row of 24-bit pixels: `grey` receives the largest of each pixel's three channel
// differences; returns the sum of all channel differences.
uint64_t differenceRowPlain(const uint8_t* p, const uint8_t* q, uint8_t* grey, int from, int width) {
  uint64_t sum = 0;
  for (int i = from; i < width; ++i) {
    uint8_t largest = 0;
    for (int c = 0; c < 3; ++c) {
      const uint8_t d = uint8_t(std::max(p[3 * i + c], q[3 * i + c]) - std::min(p[3 * i + c], q[3 * i + c]));
      largest = std::max(largest, d);
      sum += d;
    }
    grey[i] = largest;
  }
  return sum;
}

// The same, 16 pixels at a time: the byte differences are summed as they are, and each
// channel is gathered from the three registers of 48 bytes with byte shuffles.
[[gnu::target("ssse3")]] uint64_t differenceRowSsse3(const uint8_t* p, const uint8_t* q, uint8_t* grey, int width) {
  // gather[c][v]: where channel c of pixels 0 ... 15 lies in register v (0x80: not there).
  static const auto gather = [] {
    std::array<std::array<__m128i, 3>, 3> masks;
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 3; ++v) {
        alignas(16) int8_t bytes[16];
        for (int k = 0; k < 16; ++k) {
          const int at = 3 * k + c - 16 * v;
          bytes[k] = at >= 0 && at < 16 ? int8_t(at) : int8_t(-128);
        }
        masks[size_t(c)][size_t(v)] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
      }
    return masks;
  }();
  const __m128i zero = _mm_setzero_si128();
  __m128i total = zero;
  int i = 0;
  for (; i + 16 <= width; i += 16) {
    __m128i d[3];
    for (int v = 0; v < 3; ++v) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3 * i + 16 * v));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 3 * i + 16 * v));
      d[v] = _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x));
      total = _mm_add_epi64(total, _mm_sad_epu8(d[v], zero));
    }
    __m128i largest = zero;
    for (int c = 0; c < 3; ++c) {
      const __m128i channel =
          _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(d[0], gather[size_t(c)][0]), _mm_shuffle_epi8(d[1], gather[size_t(c)][1])),
                       _mm_shuffle_epi8(d[2], gather[size_t(c)][2]));
      largest = _mm_max_epu8(largest, channel);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(grey + i), largest);
  }
  alignas(16) uint64_t halves[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(halves), total);
  return halves[0] + halves[1] + differenceRowPlain(p, q, grey, i, width);
}

uint64_t differenceRow(const uint8_t* p, const uint8_t* q, uint8_t* grey, int width) {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  return ssse3 ? differenceRowSsse3(p, q, grey, width) : differenceRowPlain(p, q, grey, 0, width);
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

  // One pass over both pictures, in bands of rows over both cores.
  constexpr int kBand = 64;
  const size_t bands = size_t((height + kBand - 1) / kBand);
  std::vector<uint64_t> sums(bands, 0);
  parallelFor(bands, [&](size_t band) {
    const int first = int(band) * kBand, last = std::min(height, first + kBand);
    uint64_t sum = 0;
    for (int row = first; row < last; ++row)
      sum += differenceRow(x.scanline(row), y.scanline(row), diffBits + diffRow * size_t(row), width);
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
  // As the index's authors advise, large pictures are first reduced so that the shorter
  // side is about 256 pixels: the window then sees structure a viewer sees.
  const int factor = std::max(1, int(std::lround(std::min(common.width(), common.height()) / 256.0)));
  if (factor > 1) {
    const cv::Size reduced(std::max(1, common.width() / factor), std::max(1, common.height() / factor));
    cv::resize(greyX, greyX, reduced, 0, 0, cv::INTER_AREA);
    cv::resize(greyY, greyY, reduced, 0, 0, cv::INTER_AREA);
  }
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
