// The kinds that read the picture's histogram (or its surroundings) before they change
// it: equalisation and automatic enhancement. They work on 8 bits.
#include <array>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectPixels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo::effects {
namespace {

using Histogram = std::array<uint64_t, 256>;
using Table = std::array<uint8_t, 256>;

// Histograms of blue, green, red and luminance.
std::array<Histogram, 4> histograms(const Bitmap& source) {
  std::array<Histogram, 4> h{};
  for (int y = 0; y < source.height(); ++y) {
    const uint8_t* s = source.scanline(y);
    for (int x = 0; x < source.width(); ++x, s += 3) {
      ++h[0][s[0]], ++h[1][s[1]], ++h[2][s[2]];
      ++h[3][luminance(s[0], s[1], s[2])];
    }
  }
  return h;
}

Table identity() {
  Table t;
  for (int v = 0; v < 256; ++v) t[size_t(v)] = uint8_t(v);
  return t;
}

// Levels low ... high spread by their share of the histogram over outLow ... outHigh;
// darker levels go to outLow, lighter ones to outHigh.
Table equalizing(const Histogram& h, int low, int high, int outLow, int outHigh) {
  Table t = identity();
  if (high < low) return t;
  uint64_t total = 0, first = 0;
  for (int v = low; v <= high; ++v) {
    if (total == 0) first = h[size_t(v)];
    total += h[size_t(v)];
  }
  if (total == first) return t;  // a single level: nothing to spread
  uint64_t below = 0;
  for (int v = 0; v < 256; ++v) {
    if (v < low) {
      t[size_t(v)] = uint8_t(outLow);
      continue;
    }
    if (v > high) {
      t[size_t(v)] = uint8_t(outHigh);
      continue;
    }
    below += h[size_t(v)];
    const double share = below > first ? double(below - first) / double(total - first) : 0.0;
    t[size_t(v)] = uint8_t(std::lround(outLow + share * (outHigh - outLow)));
  }
  return t;
}

// The levels below which and above which `clip` of the pixels lie.
std::pair<int, int> clippedRange(const Histogram& h, double clip) {
  uint64_t total = 0;
  for (uint64_t n : h) total += n;
  const double limit = double(total) * clip;
  int low = 0, high = 255;
  for (double sum = 0; low < 255 && (sum += double(h[size_t(low)])) <= limit;) ++low;
  for (double sum = 0; high > 0 && (sum += double(h[size_t(high)])) <= limit;) --high;
  return {low, high};
}

Table stretching(const Histogram& h) {
  const auto [low, high] = clippedRange(h, 0.005);
  Table t = identity();
  if (high <= low) return t;
  for (int v = 0; v < 256; ++v) t[size_t(v)] = uint8_t(std::clamp(std::lround((v - low) * 255.0 / (high - low)), 0L, 255L));
  return t;
}

// Each channel through its own table (blue, green, red).
Bitmap applyTables(const Bitmap& source, const Table& blue, const Table& green, const Table& red) {
  Bitmap out = colourResult(source);
  forRowBands(source.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = source.scanline(y);
      uint8_t* d = out.mutableScanline(y);
      for (int x = 0; x < source.width(); ++x, s += 3, d += 3) d[0] = blue[s[0]], d[1] = green[s[1]], d[2] = red[s[2]];
    }
  });
  return out;
}

// The luminance through the table, each channel scaled with it so that colours keep
// their balance.
Bitmap applyToLuminance(const Bitmap& source, const Table& table) {
  Bitmap out = colourResult(source);
  forRowBands(source.height(), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = source.scanline(y);
      uint8_t* d = out.mutableScanline(y);
      for (int x = 0; x < source.width(); ++x, s += 3, d += 3) {
        const int l = luminance(s[0], s[1], s[2]);
        for (int k = 0; k < 3; ++k)
          d[k] = l == 0 ? table[0] : uint8_t(std::min(255, (s[k] * table[size_t(l)] + l / 2) / l));
      }
    }
  });
  return out;
}

uint8_t lumaOf(RGB24 c) { return luminance(c.b, c.g, c.r); }

// Tone mapping after the local colour correction of Moroney: each pixel's lightness gets
// the gamma 2^(slope x (2 A - 1)), A being the average lightness of its surroundings, so
// dark surroundings open up and light ones are held, while black stays black and white
// white. The surroundings are worked out on a reduced copy.
Bitmap toneMapped(const Bitmap& source, const ImageEffect& e, Cancel cancel) {
  const double slope = e.integer("AUTOENHANCE1_SLOPE") / 100.0;
  const double sigma = e.integer("AUTOENHANCE1_RANGE") / 100.0 * std::min(source.width(), source.height()) / 2;
  cv::Mat lab;
  cv::cvtColor(matView(source), lab, cv::COLOR_BGR2Lab);
  cv::Mat lightness;
  cv::extractChannel(lab, lightness, 0);
  const double factor = std::max(1.0, sigma / 4);
  cv::Mat small, surroundings;
  const cv::Size reduced(std::max(1, int(std::lround(lightness.cols / factor))),
                         std::max(1, int(std::lround(lightness.rows / factor))));
  cv::resize(lightness, small, reduced, 0, 0, cv::INTER_AREA);
  const double smallSigma = std::max(0.5, sigma / factor);
  if (e.integer("AUTOENHANCE1_QUALITY") == 1) {
    cv::Mat smoothed;
    cv::bilateralFilter(small, smoothed, -1, 40, smallSigma);
    small = smoothed;
  } else {
    cv::GaussianBlur(small, small, cv::Size(), smallSigma);
  }
  if (cancelled(cancel)) return {};
  cv::resize(small, surroundings, lightness.size(), 0, 0, cv::INTER_LINEAR);
  // Tables of the gamma by surroundings level, and of the lightness by gamma.
  std::array<Table, 256> tables;
  for (int a = 0; a < 256; ++a) {
    const double g = std::pow(2.0, slope * (2 * a / 255.0 - 1));
    for (int v = 0; v < 256; ++v) tables[size_t(a)][size_t(v)] = uint8_t(std::lround(255 * std::pow(v / 255.0, g)));
  }
  for (int y = 0; y < lab.rows; ++y) {
    auto* p = lab.ptr<cv::Vec3b>(y);
    const uint8_t* a = surroundings.ptr<uint8_t>(y);
    for (int x = 0; x < lab.cols; ++x) p[x][0] = tables[a[x]][p[x][0]];
  }
  Bitmap out = colourResult(source);
  cv::Mat target = mutableMatView(out);
  cv::cvtColor(lab, target, cv::COLOR_Lab2BGR);
  return out;
}

// Auto contrast, then the gamma that brings the average luminance to the middle (as
// much of it as asked), then the saturation change.
Bitmap enhancedContrast(const Bitmap& source, const ImageEffect& e) {
  const auto h = histograms(source);
  const Table stretch = stretching(h[3]);
  uint64_t total = 0;
  double sum = 0;
  for (int v = 0; v < 256; ++v) total += h[3][size_t(v)], sum += double(h[3][size_t(v)]) * stretch[size_t(v)];
  const double mean = total ? std::clamp(sum / double(total) / 255, 0.02, 0.98) : 0.5;
  const double exponent = std::clamp(std::pow(std::log(0.5) / std::log(mean), e.real("AUTOENHANCE3_GAMMA")), 0.4, 2.5);
  Table table;
  for (int v = 0; v < 256; ++v) table[size_t(v)] = uint8_t(std::lround(255 * std::pow(stretch[size_t(v)] / 255.0, exponent)));
  const Bitmap toned = applyToLuminance(source, table);
  ImageEffect saturation(PreviewEffect::peHSL);
  saturation.setInteger("HSL_S", e.integer("AUTOENHANCE3_SATURATION"));
  return hsl(toned, saturation);
}

}  // namespace

// Automatic: the full range is spread. Otherwise the levels between the thresholds are
// spread over the outputs, channel by channel, or by luminance with the luminance of
// each triple as its level.
Bitmap equalize(const Bitmap& source, const ImageEffect& e, Cancel) {
  requireEightBits(source);
  const bool automatic = e.flag("EQUALIZATION_AUTOEQUALIZE");
  const RGB24 low = e.triple("EQUALIZATION_THRESHOLDDOWN"), high = e.triple("EQUALIZATION_THRESHOLDUP");
  const RGB24 outLow = e.triple("EQUALIZATION_EQDOWN"), outHigh = e.triple("EQUALIZATION_EQUP");
  const auto h = histograms(source);
  auto table = [&](size_t channel, uint8_t lo, uint8_t hi, uint8_t outLo, uint8_t outHi) {
    return automatic ? equalizing(h[channel], 0, 255, 0, 255) : equalizing(h[channel], lo, hi, outLo, outHi);
  };
  if (e.flag("EQUALIZATION_GRAY"))
    return applyToLuminance(source, table(3, lumaOf(low), lumaOf(high), lumaOf(outLow), lumaOf(outHigh)));
  return applyTables(source, e.flag("EQUALIZATION_BLUE") ? table(0, low.b, high.b, outLow.b, outHigh.b) : identity(),
                     e.flag("EQUALIZATION_GREEN") ? table(1, low.g, high.g, outLow.g, outHigh.g) : identity(),
                     e.flag("EQUALIZATION_RED") ? table(2, low.r, high.r, outLow.r, outHigh.r) : identity());
}

Bitmap autoEnhance(const Bitmap& source, const ImageEffect& e, Cancel cancel) {
  requireEightBits(source);
  switch (e.integer("AUTOENHANCE_METHOD")) {
    case 1: return toneMapped(source, e, cancel);
    case 2: {
      const Table t = stretching(histograms(source)[3]);
      return applyTables(source, t, t, t);
    }
    case 3: return enhancedContrast(source, e);
    default: {
      const auto h = histograms(source);
      return applyTables(source, stretching(h[0]), stretching(h[1]), stretching(h[2]));
    }
  }
}

}  // namespace lumo::effects
