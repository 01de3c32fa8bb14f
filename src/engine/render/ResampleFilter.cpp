#include "engine/render/ResampleFilter.h"

#include "engine/render/Resample.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace lumo {

namespace {

double sinc(double x) {
  if (x == 0) return 1;
  x *= std::numbers::pi;
  return std::sin(x) / x;
}

// A cubic of the Mitchell-Netravali family.
double cubic(double x, double b, double c) {
  x = std::abs(x);
  if (x < 1) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2) return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
  return 0;
}

// Area: the exact area average of the engine's base resampler (bilinear when enlarging).
enum class Method { Nearest, Kernel, Darkest, Lightest, Area };

struct FilterDef {
  Method method;
  double support;              // kernel radius in source pixels at scale 1
  double (*kernel)(double);    // nullptr unless Method::Kernel
  bool widenWhenReducing;      // the kernel grows with the reduction (no aliasing)
};

double tent(double x) { return std::max(0.0, 1 - std::abs(x)); }
double hermite(double x) {
  x = std::abs(x);
  return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
}
double bell(double x) {
  x = std::abs(x);
  if (x < 0.5) return 0.75 - x * x;
  if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
  return 0;
}
double bspline(double x) { return cubic(x, 1, 0); }
double lanczos3(double x) { return std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0; }
double mitchell(double x) { return cubic(x, 1.0 / 3, 1.0 / 3); }
double catmullRom(double x) { return cubic(x, 0, 0.5); }

// Indexed by ResampleFilter.
const FilterDef kFilters[kResampleFilterCount] = {
    {Method::Nearest, 0, nullptr, false},    {Method::Kernel, 1, tent, true},
    {Method::Kernel, 1, hermite, true},      {Method::Kernel, 1.5, bell, true},
    {Method::Kernel, 2, bspline, true},      {Method::Kernel, 3, lanczos3, true},
    {Method::Kernel, 2, mitchell, true},     {Method::Nearest, 0, nullptr, false},
    {Method::Kernel, 1, tent, true},         {Method::Kernel, 1, tent, false},
    {Method::Kernel, 1, tent, true},         {Method::Kernel, 2, catmullRom, true},
    {Method::Darkest, 0, nullptr, false},    {Method::Lightest, 0, nullptr, false},
    {Method::Nearest, 0, nullptr, false},    {Method::Kernel, 1, tent, false},
    {Method::Kernel, 2, catmullRom, false},  {Method::Area, 0, nullptr, false},
    {Method::Kernel, 2, catmullRom, true},
};

// What one output pixel takes along one axis: source indices from `first`, weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Taps> makeTaps(const FilterDef& f, int srcN, int dstN, int from, int to) {
  const double scale = double(dstN) / srcN;
  std::vector<Taps> taps(size_t(std::max(0, to - from)));
  for (int o = from; o < to; ++o) {
    Taps& t = taps[size_t(o - from)];
    const double center = (o + 0.5) / scale;  // in source pixel units, pixel i spans [i, i+1)
    if (f.method != Method::Kernel) {
      if (f.method == Method::Nearest || scale >= 1) {
        t.first = std::clamp(int(std::floor(center)), 0, srcN - 1);
        t.weights = {1.0f};
      } else {  // the whole covered area, for the darkest or lightest pixel
        const int a = std::clamp(int(std::floor(o / scale)), 0, srcN - 1);
        const int b = std::clamp(int(std::ceil((o + 1) / scale)), a + 1, srcN);
        t.first = a;
        t.weights.assign(size_t(b - a), 1.0f);
      }
      continue;
    }
    double (*kernel)(double) = f.kernel;
    const double widen = f.widenWhenReducing && scale < 1 ? 1 / scale : 1;
    const double support = f.support * widen;
    const int a = int(std::floor(center - support)), b = int(std::ceil(center + support));
    std::vector<double> w;
    double sum = 0;
    for (int j = a; j <= b; ++j) {
      const double v = kernel((j + 0.5 - center) / widen);
      w.push_back(v);
      sum += v;
    }
    if (sum == 0) {  // a kernel narrower than the pixel grid: nearest
      t.first = std::clamp(int(std::floor(center)), 0, srcN - 1);
      t.weights = {1.0f};
      continue;
    }
    // Taps outside the image fold onto its edge pixels.
    const int lo = std::clamp(a, 0, srcN - 1), hi = std::clamp(b, 0, srcN - 1);
    t.first = lo;
    t.weights.assign(size_t(hi - lo + 1), 0.0f);
    for (int j = a; j <= b; ++j) t.weights[size_t(std::clamp(j, 0, srcN - 1) - lo)] += float(w[size_t(j - a)] / sum);
  }
  return taps;
}

// Four float channels of one pixel: blue, green, red, alpha, premultiplied.
using Pixel = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
using PixelBytes16 = uint8_t __attribute__((vector_size(16)));
// Eight of each, in the widths the compiler turns into plain vector instructions.
using Floats = float __attribute__((vector_size(32)));
using Ints8 = int32_t __attribute__((vector_size(32)));
using Words8 = uint16_t __attribute__((vector_size(16)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));

// The taps of one axis laid out for the loops below: output i reads count[i] samples
// from first[i] (less `shift`), with the weights from weights[offset[i]] on.
struct FlatTaps {
  std::vector<int> first, count;
  std::vector<size_t> offset;
  std::vector<float> weights;

  FlatTaps(const std::vector<Taps>& taps, int shift) {
    for (const Taps& t : taps) {
      first.push_back(t.first - shift);
      count.push_back(int(t.weights.size()));
      offset.push_back(weights.size());
      weights.insert(weights.end(), t.weights.begin(), t.weights.end());
    }
  }
};

// The pixel whose colour is darkest (lightest) of the taps, taken whole; the source
// pixels `stride` floats apart.
void project(const FilterDef& f, const Taps& t, const float* src, size_t stride, float* out) {
  const float* best = src + size_t(t.first) * stride;
  auto level = [](const float* p) { return p[0] + p[1] + p[2]; };
  for (size_t k = 1; k < t.weights.size(); ++k) {
    const float* p = src + size_t(t.first + int(k)) * stride;
    if (f.method == Method::Darkest ? level(p) < level(best) : level(p) > level(best)) best = p;
  }
  std::copy_n(best, 4, out);
}

// The weighted taps of one row: output pixel x from the loaded pixels `line`. Each
// channel adds up its products in tap order, so every path gives the same floats.
[[gnu::target_clones("avx2", "default")]] void weighAcross(const Pixel* line, const FlatTaps& taps, Pixel* out) {
  const size_t n = taps.first.size();
  for (size_t x = 0; x < n; ++x) {
    const Pixel* p = line + taps.first[x];
    const float* w = taps.weights.data() + taps.offset[x];
    Pixel acc = {0, 0, 0, 0};
    for (int k = 0, count = taps.count[x]; k < count; ++k) acc += p[k] * w[k];
    out[x] = acc;
  }
}

// The weighted sum of `count` rows of `n` floats, `stride` apart from `first`, in tap order.
[[gnu::target_clones("avx2", "default")]] void weighDown(const float* first, size_t stride, const float* w, int count,
                                                         size_t n, float* out) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Floats acc = {};
    for (int k = 0; k < count; ++k) {
      Floats row;
      std::memcpy(&row, first + size_t(k) * stride + i, sizeof row);
      acc += row * w[k];
    }
    std::memcpy(out + i, &acc, sizeof acc);
  }
  for (; i < n; ++i) {
    float acc = 0;
    for (int k = 0; k < count; ++k) acc += first[size_t(k) * stride + i] * w[k];
    out[i] = acc;
  }
}

// Source columns [from, to) of row `y` as premultiplied floats: blue, green, red, alpha.
[[gnu::target_clones("avx2", "default")]] void loadRow(const QImage& src, int y, int from, int to, bool straight,
                                                       float* out) {
  const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
  if (straight) {
    for (int x = from; x < to; ++x, out += 4) {
      const QRgb p = qPremultiply(s[x]);
      out[0] = float(qBlue(p)), out[1] = float(qGreen(p)), out[2] = float(qRed(p)), out[3] = float(qAlpha(p));
    }
    return;
  }
  // Premultiplied bytes are the floats as they are, in memory order.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(s + from);
  const size_t n = size_t(to - from) * 4;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    Bytes8 b;
    std::memcpy(&b, bytes + i, sizeof b);
    const Floats f = __builtin_convertvector(__builtin_convertvector(__builtin_convertvector(b, Words8), Ints8), Floats);
    std::memcpy(out + i, &f, sizeof f);
  }
  for (; i < n; ++i) out[i] = float(bytes[i]);
}

// Rounded and clamped so that premultiplied colour never exceeds alpha.
[[gnu::target_clones("avx2", "default")]] void storeRow(const float* in, int width, QRgb* out) {
  for (int x = 0; x < width; ++x, in += 4) {
    Pixel v;
    std::memcpy(&v, in, sizeof v);
    // v > 0 ? int(v + 0.5) : 0 in each channel, NaN included.
    Ints r = __builtin_convertvector(v + 0.5f, Ints) & (v > 0.0f);
    Ints a = __builtin_shuffle(r, Ints{3, 3, 3, 3});
    const Ints opaque = {255, 255, 255, 255};
    a = a < opaque ? a : opaque;
    r = r < a ? r : a;
    // Each channel's low byte, in memory order.
    const PixelBytes16 p = __builtin_shuffle(PixelBytes16(r), PixelBytes16{0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12});
    std::memcpy(out + x, &p, 4);
  }
}

// Memory of one thread: a loaded row, the band's rows resampled across, one output row.
struct Scratch {
  std::vector<Pixel> line;
  std::vector<float> mid, acc;
};

// Output rows composed together by one thread.
constexpr int kBandRows = 16;

}  // namespace

QImage resampleWithFilter(const QImage& source, int width, int height, ResampleFilter filter, QRect part) {
  if (part.isEmpty()) part = QRect(0, 0, width, height);
  return resampleWindow(source, source.rect(), source.size(), width, height, filter, part);
}

QRect resampleSourceRect(QSize sourceSize, int width, int height, ResampleFilter filter, const QRect& part) {
  const QRect whole(QPoint(0, 0), sourceSize);
  const QRect clipped = part.intersected(QRect(0, 0, width, height));
  if (sourceSize.isEmpty() || clipped.isEmpty()) return {};
  const FilterDef& f = kFilters[std::clamp(int(filter), 0, kResampleFilterCount - 1)];
  if (f.method == Method::Area) {
    // The area resampler reads the covered source pixels when reducing and the two
    // nearest ones when enlarging: one pixel more on each side holds either.
    auto span = [](int from, int to, int src, int dst) {
      const int lo = int(std::floor(double(from) * src / dst)) - 1, hi = int(std::ceil(double(to) * src / dst)) + 1;
      return std::pair(lo, hi);
    };
    const auto [x0, x1] = span(clipped.left(), clipped.right() + 1, sourceSize.width(), width);
    const auto [y0, y1] = span(clipped.top(), clipped.bottom() + 1, sourceSize.height(), height);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(whole);
  }
  auto extent = [](const std::vector<Taps>& taps) {
    int lo = INT_MAX, hi = INT_MIN;
    for (const Taps& t : taps) lo = std::min(lo, t.first), hi = std::max(hi, t.first + int(t.weights.size()) - 1);
    return std::pair(lo, hi);
  };
  const auto [x0, x1] = extent(makeTaps(f, sourceSize.width(), width, clipped.left(), clipped.right() + 1));
  const auto [y0, y1] = extent(makeTaps(f, sourceSize.height(), height, clipped.top(), clipped.bottom() + 1));
  return QRect(QPoint(x0, y0), QPoint(x1, y1)).intersected(whole);
}

QImage resampleWindow(const QImage& window, const QRect& windowRect, QSize sourceSize, int width, int height,
                      ResampleFilter filter, const QRect& part) {
  if (window.isNull() || window.size() != windowRect.size() || sourceSize.isEmpty() || width <= 0 || height <= 0)
    return {};
  const QRect full(0, 0, width, height);
  const QRect wanted = part.intersected(full);
  if (wanted.isEmpty() || !QRect(QPoint(0, 0), sourceSize).contains(windowRect)) return {};
  // A window that misses pixels the filter reads gives nothing rather than reading past it.
  if (!windowRect.contains(resampleSourceRect(sourceSize, width, height, filter, wanted))) return {};
  const int index = std::clamp(int(filter), 0, kResampleFilterCount - 1);
  const FilterDef& f = kFilters[index];
  if (f.method == Method::Area) return resampleImageWindow(window, windowRect, sourceSize, width, height, wanted);

  const QImage::Format format = window.format();
  const QImage::Format outFormat =
      format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ? format : QImage::Format_ARGB32_Premultiplied;
  // ARGB32 in any form is read as it is, row by row; other formats are converted first.
  const QImage src = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied
                         ? window
                         : window.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool straight = src.format() == QImage::Format_ARGB32;
  const int sw = sourceSize.width(), sh = sourceSize.height();
  const int wx = windowRect.x(), wy = windowRect.y();
  const std::vector<Taps> cols = makeTaps(f, sw, width, wanted.left(), wanted.right() + 1);
  const std::vector<Taps> rows = makeTaps(f, sh, height, wanted.top(), wanted.bottom() + 1);
  int colLo = sw, colHi = -1;
  for (const Taps& t : cols) {
    colLo = std::min(colLo, t.first);
    colHi = std::max(colHi, t.first + int(t.weights.size()) - 1);
  }
  // Horizontal taps as offsets into the loaded part of a row.
  std::vector<Taps> across = cols;
  for (Taps& t : across) t.first -= colLo;
  const FlatTaps flatAcross(cols, colLo), flatDown(rows, 0);

  QImage out(wanted.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return {};
  const int pw = wanted.width(), ph = wanted.height();
  const size_t rowFloats = size_t(pw) * 4;
  uchar* const bits = out.bits();
  const qsizetype stride = out.bytesPerLine();
  const bool weighted = f.method != Method::Darkest && f.method != Method::Lightest;
  const size_t bands = size_t((ph + kBandRows - 1) / kBandRows);
  std::vector<Scratch> scratch(parallelWorkers(bands));
  parallelFor(bands, [&](size_t band, size_t worker) {
    const int y0 = int(band) * kBandRows, y1 = std::min(ph, y0 + kBandRows);
    int rowLo = sh, rowHi = -1;
    for (int y = y0; y < y1; ++y) {
      rowLo = std::min(rowLo, rows[size_t(y)].first);
      rowHi = std::max(rowHi, rows[size_t(y)].first + int(rows[size_t(y)].weights.size()) - 1);
    }
    // The band's source rows resampled across, then each output row from them.
    Scratch& s = scratch[worker];
    s.line.resize(size_t(colHi - colLo + 1));
    s.mid.resize(size_t(rowHi - rowLo + 1) * rowFloats);
    s.acc.resize(rowFloats);
    float* const line = reinterpret_cast<float*>(s.line.data());
    for (int sy = rowLo; sy <= rowHi; ++sy) {
      loadRow(src, sy - wy, colLo - wx, colHi + 1 - wx, straight, line);
      float* m = &s.mid[size_t(sy - rowLo) * rowFloats];
      if (weighted) {
        weighAcross(s.line.data(), flatAcross, reinterpret_cast<Pixel*>(m));
      } else {
        for (int x = 0; x < pw; ++x) project(f, across[size_t(x)], line, 4, m + size_t(x) * 4);
      }
    }
    for (int y = y0; y < y1; ++y) {
      const Taps& t = rows[size_t(y)];
      const float* first = &s.mid[size_t(t.first - rowLo) * rowFloats];
      if (weighted) {
        weighDown(first, rowFloats, flatDown.weights.data() + flatDown.offset[size_t(y)], flatDown.count[size_t(y)],
                  rowFloats, s.acc.data());
      } else {
        const Taps down{0, t.weights};
        for (int x = 0; x < pw; ++x) project(f, down, first + size_t(x) * 4, rowFloats, &s.acc[size_t(x) * 4]);
      }
      storeRow(s.acc.data(), pw, reinterpret_cast<QRgb*>(bits + y * stride));
    }
  });
  return outFormat == QImage::Format_ARGB32_Premultiplied ? out : out.convertToFormat(outFormat);
}

}  // namespace lumo
