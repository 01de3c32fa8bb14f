#include "engine/render/ResampleFilter.h"

#include "engine/render/Resample.h"
#include "platform/ParallelFor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The weighted sum of a kernel's taps for one pixel of four float channels, its source
// pixels `stride` floats apart. The four channels go as one vector; each sum is formed
// in the same order as one channel at a time would, so the result is the same.
void weighted(const Taps& t, const float* src, size_t stride, float* out) {
  const float* p = src + size_t(t.first) * stride;
  const float* w = t.weights.data();
  const size_t n = t.weights.size();
#if defined(__SSE2__)
  __m128 sum = _mm_setzero_ps();
  for (size_t k = 0; k < n; ++k, p += stride) sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(p), _mm_set1_ps(w[k])));
  _mm_storeu_ps(out, sum);
#else
  float sum[4] = {0, 0, 0, 0};
  for (size_t k = 0; k < n; ++k, p += stride)
    for (int c = 0; c < 4; ++c) sum[c] += p[c] * w[k];
  std::copy_n(sum, 4, out);
#endif
}

// acc[i] += row[i] × w for `n` floats, `n` a multiple of four (whole pixels).
void addWeightedRow(float* acc, const float* row, float w, size_t n) {
#if defined(__SSE2__)
  const __m128 weight = _mm_set1_ps(w);
  for (size_t i = 0; i < n; i += 4)
    _mm_storeu_ps(acc + i, _mm_add_ps(_mm_loadu_ps(acc + i), _mm_mul_ps(_mm_loadu_ps(row + i), weight)));
#else
  for (size_t i = 0; i < n; ++i) acc[i] += row[i] * w;
#endif
}

// Applies one axis of taps to one pixel of four float channels, its source pixels
// `stride` floats apart.
void apply(const FilterDef& f, const Taps& t, const float* src, size_t stride, float* out) {
  if (f.method == Method::Darkest || f.method == Method::Lightest) {
    // The pixel whose colour is darkest (lightest), taken whole.
    const float* best = src + size_t(t.first) * stride;
    auto level = [](const float* p) { return p[0] + p[1] + p[2]; };
    for (size_t k = 1; k < t.weights.size(); ++k) {
      const float* p = src + size_t(t.first + int(k)) * stride;
      if (f.method == Method::Darkest ? level(p) < level(best) : level(p) > level(best)) best = p;
    }
    std::copy_n(best, 4, out);
    return;
  }
  weighted(t, src, stride, out);
}

// Source columns [from, to) of row `y` as premultiplied floats: blue, green, red, alpha.
void loadRow(const QImage& src, int y, int from, int to, bool straight, float* out) {
  if (src.format() == QImage::Format_BGR888) {  // opaque, three bytes a pixel
    const uchar* s = src.constScanLine(y) + size_t(from) * 3;
    for (int x = from; x < to; ++x, s += 3, out += 4)
      out[0] = float(s[0]), out[1] = float(s[1]), out[2] = float(s[2]), out[3] = 255.0f;
    return;
  }
  const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
  for (int x = from; x < to; ++x, out += 4) {
    const QRgb p = straight ? qPremultiply(s[x]) : s[x];
    out[0] = float(qBlue(p)), out[1] = float(qGreen(p)), out[2] = float(qRed(p)), out[3] = float(qAlpha(p));
  }
}

// Rounded and clamped so that premultiplied colour never exceeds alpha.
void storeRow(const float* in, int width, QRgb* out) {
  auto round = [](float v) { return v > 0 ? int(v + 0.5f) : 0; };
  for (int x = 0; x < width; ++x, in += 4) {
    const int a = std::min(255, round(in[3]));
    out[x] = qRgba(std::min(a, round(in[2])), std::min(a, round(in[1])), std::min(a, round(in[0])), a);
  }
}

// Output rows composed together by one thread: at least this many, and more for a large
// result, so that the source rows that two bands share (and both resample across) stay
// few against the rows of a band.
constexpr int kBandRows = 16;
constexpr int kBandsPerWorker = 4;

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
  const bool opaque24 = format == QImage::Format_BGR888;
  const QImage::Format outFormat = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ? format
                                   : opaque24 ? QImage::Format_RGB32
                                              : QImage::Format_ARGB32_Premultiplied;
  // ARGB32 in any form and 24-bit BGR are read as they are, row by row; other formats are
  // converted first.
  const QImage src = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied || opaque24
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

  QImage out(wanted.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return {};
  const int pw = wanted.width(), ph = wanted.height();
  const size_t rowFloats = size_t(pw) * 4;
  uchar* const bits = out.bits();
  const qsizetype stride = out.bytesPerLine();
  const bool weighted = f.method != Method::Darkest && f.method != Method::Lightest;
  const int bandRows = std::max(kBandRows, ph / int(parallelWorkers(size_t(ph)) * kBandsPerWorker));
  const size_t bands = size_t((ph + bandRows - 1) / bandRows);
  size_t ringRows = 1;  // the most source rows one output row reads
  for (const Taps& t : rows) ringRows = std::max(ringRows, t.weights.size());
  // Each thread's rows, kept from band to band: source rows resampled across sit in a
  // ring of `ringRows` rows, row r in slot r % ringRows.
  struct Scratch {
    std::vector<float> line, ring, acc, stack;
  };
  std::vector<Scratch> scratch(parallelWorkers(bands));
  parallelFor(bands, [&](size_t band, size_t worker) {
    const int y0 = int(band) * bandRows, y1 = std::min(ph, y0 + bandRows);
    Scratch& own = scratch[worker];
    own.line.resize(size_t(colHi - colLo + 1) * 4);
    own.ring.resize(ringRows * rowFloats);
    own.acc.resize(rowFloats);
    auto slot = [&](int sy) { return &own.ring[size_t(sy) % ringRows * rowFloats]; };
    int ready = rows[size_t(y0)].first;  // the next source row to resample across
    for (int y = y0; y < y1; ++y) {
      const Taps& t = rows[size_t(y)];
      const int last = t.first + int(t.weights.size()) - 1;
      for (ready = std::max(ready, t.first); ready <= last; ++ready) {
        loadRow(src, ready - wy, colLo - wx, colHi + 1 - wx, straight, own.line.data());
        float* m = slot(ready);
        for (int x = 0; x < pw; ++x) apply(f, across[size_t(x)], own.line.data(), 4, m + size_t(x) * 4);
      }
      if (weighted) {
        std::fill(own.acc.begin(), own.acc.end(), 0.0f);
        for (size_t k = 0; k < t.weights.size(); ++k)
          addWeightedRow(own.acc.data(), slot(t.first + int(k)), t.weights[k], rowFloats);
      } else {  // the darkest or lightest pixel down the rows, gathered in order
        own.stack.resize(t.weights.size() * rowFloats);
        for (size_t k = 0; k < t.weights.size(); ++k)
          std::copy_n(slot(t.first + int(k)), rowFloats, &own.stack[k * rowFloats]);
        const Taps down{0, t.weights};
        for (int x = 0; x < pw; ++x)
          apply(f, down, own.stack.data() + size_t(x) * 4, rowFloats, &own.acc[size_t(x) * 4]);
      }
      storeRow(own.acc.data(), pw, reinterpret_cast<QRgb*>(bits + y * stride));
    }
  });
  return outFormat == QImage::Format_ARGB32_Premultiplied ? out : out.convertToFormat(outFormat);
}

}  // namespace lumo
