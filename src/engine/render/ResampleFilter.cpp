#include "engine/render/ResampleFilter.h"

#include "engine/pixels/Bitmap.h"
#include "engine/render/Resample.h"
#include "platform/ParallelFor.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <numbers>
#include <optional>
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

// What the output pixels take along one axis: output i reads count[i] source samples
// from first[i], with the weights from weights[offset[i]] on.
struct AxisTaps {
  std::vector<int> first, count;
  std::vector<size_t> offset;
  std::vector<float> weights;

  void add(int from, const float* w, size_t n) {
    first.push_back(from);
    count.push_back(int(n));
    offset.push_back(weights.size());
    weights.insert(weights.end(), w, w + n);
  }
  const float* weightsOf(size_t i) const { return weights.data() + offset[i]; }
  // The source samples outputs [from, to) read.
  std::pair<int, int> extent(size_t from, size_t to) const {
    int lo = INT_MAX, hi = INT_MIN;
    for (size_t i = from; i < to; ++i) lo = std::min(lo, first[i]), hi = std::max(hi, first[i] + count[i] - 1);
    return {lo, hi};
  }
};

// Output indices [from, to) of an axis of `srcN` samples made `dstN` long.
AxisTaps makeTaps(const FilterDef& f, int srcN, int dstN, int from, int to) {
  const double scale = double(dstN) / srcN;
  AxisTaps taps;
  std::vector<double> w;
  std::vector<float> t;
  for (int o = from; o < to; ++o) {
    const double center = (o + 0.5) / scale;  // in source pixel units, pixel i spans [i, i+1)
    const float one = 1.0f;
    if (f.method != Method::Kernel) {
      if (f.method == Method::Nearest || scale >= 1) {
        taps.add(std::clamp(int(std::floor(center)), 0, srcN - 1), &one, 1);
      } else {  // the whole covered area, for the darkest or lightest pixel
        const int a = std::clamp(int(std::floor(o / scale)), 0, srcN - 1);
        const int b = std::clamp(int(std::ceil((o + 1) / scale)), a + 1, srcN);
        t.assign(size_t(b - a), 1.0f);
        taps.add(a, t.data(), t.size());
      }
      continue;
    }
    double (*kernel)(double) = f.kernel;
    const double widen = f.widenWhenReducing && scale < 1 ? 1 / scale : 1;
    const double support = f.support * widen;
    const int a = int(std::floor(center - support)), b = int(std::ceil(center + support));
    w.clear();
    double sum = 0;
    for (int j = a; j <= b; ++j) {
      const double v = kernel((j + 0.5 - center) / widen);
      w.push_back(v);
      sum += v;
    }
    if (sum == 0) {  // a kernel narrower than the pixel grid: nearest
      taps.add(std::clamp(int(std::floor(center)), 0, srcN - 1), &one, 1);
      continue;
    }
    // Taps outside the image fold onto its edge pixels.
    const int lo = std::clamp(a, 0, srcN - 1), hi = std::clamp(b, 0, srcN - 1);
    t.assign(size_t(hi - lo + 1), 0.0f);
    for (int j = a; j <= b; ++j) t[size_t(std::clamp(j, 0, srcN - 1) - lo)] += float(w[size_t(j - a)] / sum);
    // Taps of weight zero at either end add nothing to any sum: they are left out.
    size_t begin = 0, end = t.size();
    while (end - begin > 1 && t[end - 1] == 0) --end;
    while (end - begin > 1 && t[begin] == 0) ++begin;
    taps.add(lo + int(begin), t.data() + begin, end - begin);
  }
  return taps;
}

// Four float channels of one pixel: blue, green, red, alpha, premultiplied.
using Pixel = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
using PixelBytes16 = uint8_t __attribute__((vector_size(16)));
// Eight of each, in the widths the compiler turns into plain vector instructions.
using Floats = float __attribute__((vector_size(32)));

// The pixel whose colour is darkest (lightest) of the taps of output i, taken whole; the
// source pixels `stride` floats apart from `src`, which holds sample `shift`.
void project(const FilterDef& f, const AxisTaps& taps, size_t i, int shift, const float* src, size_t stride,
             float* out) {
  const float* first = src + size_t(taps.first[i] - shift) * stride;
  const float* best = first;
  auto level = [](const float* p) { return p[0] + p[1] + p[2]; };
  for (int k = 1; k < taps.count[i]; ++k) {
    const float* p = first + size_t(k) * stride;
    if (f.method == Method::Darkest ? level(p) < level(best) : level(p) > level(best)) best = p;
  }
  std::copy_n(best, 4, out);
}

// The weighted taps of one row: output pixels [from, ...) from the loaded pixels `line`,
// which start at sample `shift`. Each channel adds up its products in tap order, so
// every path gives the same floats.
[[gnu::target_clones("avx2", "default")]] void weighAcross(const Pixel* line, const AxisTaps& taps, int shift,
                                                           size_t from, Pixel* out) {
  const size_t n = taps.first.size();
  for (size_t x = from; x < n; ++x) {
    const Pixel* p = line + (taps.first[x] - shift);
    const float* w = taps.weightsOf(x);
    Pixel acc = {0, 0, 0, 0};
    for (int k = 0, count = taps.count[x]; k < count; ++k) acc += p[k] * w[k];
    out[x] = acc;
  }
}

// The taps of weighAcross for two output pixels side by side: each tap's two weights,
// four times each, padded with weights of zero to the most taps any pixel has. Adding a
// zero product changes no sum, so pairs give the same floats as single pixels.
struct PairedTaps {
  int taps = 0;
  std::vector<float> weights;  // per pair, per tap: eight floats

  explicit PairedTaps(const AxisTaps& across) {
    const size_t n = across.first.size();
    for (size_t x = 0; x < n; ++x) taps = std::max(taps, across.count[x]);
    weights.assign(n / 2 * size_t(taps) * 8, 0.0f);
    for (size_t x = 0; x + 1 < n; x += 2)
      for (size_t half = 0; half < 2; ++half)
        for (int k = 0; k < across.count[x + half]; ++k)
          std::fill_n(&weights[(x / 2 * size_t(taps) + size_t(k)) * 8 + half * 4], 4, across.weightsOf(x + half)[k]);
  }
};

// weighAcross two output pixels at a time; the loaded pixels run on by `taps` pixels
// of zero. Returns how many it made.
[[gnu::target("avx2")]] size_t weighPairsAvx2(const float* line, const AxisTaps& across, int shift,
                                              const PairedTaps& paired, float* out) {
  const size_t n = across.first.size();
  size_t x = 0;
  for (; x + 1 < n; x += 2) {
    const float* a = line + size_t(across.first[x] - shift) * 4;
    const float* b = line + size_t(across.first[x + 1] - shift) * 4;
    const float* w = &paired.weights[x / 2 * size_t(paired.taps) * 8];
    __m256 acc = _mm256_setzero_ps();
    for (int k = 0; k < paired.taps; ++k, a += 4, b += 4, w += 8) {
      const __m256 pixels = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a)), _mm_loadu_ps(b), 1);
      acc = _mm256_add_ps(acc, _mm256_mul_ps(pixels, _mm256_loadu_ps(w)));
    }
    _mm256_storeu_ps(out + x * 4, acc);
  }
  return x;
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

// Bytes as floats, eight at a time.
[[gnu::target("avx2")]] void bytesToFloatsAvx2(const uint8_t* in, size_t n, float* out) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
    _mm256_storeu_ps(out + i, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)));
  }
  for (; i < n; ++i) out[i] = float(in[i]);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// Source columns [from, to) of row `y` as premultiplied floats: blue, green, red, alpha.
void loadRow(const QImage& src, int y, int from, int to, bool straight, float* out) {
  if (src.format() == QImage::Format_BGR888) {  // opaque, three bytes a pixel, read in place
    const uchar* s = src.constScanLine(y) + size_t(from) * 3;
    for (int x = from; x < to; ++x, s += 3, out += 4)
      out[0] = float(s[0]), out[1] = float(s[1]), out[2] = float(s[2]), out[3] = 255.0f;
    return;
  }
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
  if (kHasAvx2) return bytesToFloatsAvx2(bytes, n, out);
  for (size_t i = 0; i < n; ++i) out[i] = float(bytes[i]);
}

// The pixels of storeRow eight at a time; returns how many it stored.
[[gnu::target("avx2")]] int storeRowAvx2(const float* in, int width, QRgb* out) {
  const __m256 half = _mm256_set1_ps(0.5f), zero = _mm256_setzero_ps();
  const __m256i opaque = _mm256_set1_epi32(255);
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    // Pixels x + 2k and x + 2k + 1 in the halves of q[k].
    __m256i q[4];
    for (int k = 0; k < 4; ++k) {
      const __m256 v = _mm256_loadu_ps(in + size_t(x + 2 * k) * 4);
      const __m256i positive = _mm256_castps_si256(_mm256_cmp_ps(v, zero, _CMP_GT_OQ));
      const __m256i r = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_add_ps(v, half)), positive);
      q[k] = _mm256_min_epi32(r, _mm256_min_epi32(_mm256_shuffle_epi32(r, 0xFF), opaque));
    }
    // Packing works within halves: the low half ends with pixels 0, 2, 4, 6, the high
    // half with 1, 3, 5, 7.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
  }
  return x;
}

// A shuffle of vector v's lanes by constant indices, in the form each compiler takes.
#if defined(__clang__)
#define LUMO_SHUFFLE(v, V, ...) __builtin_shufflevector(v, v, __VA_ARGS__)
#else
#define LUMO_SHUFFLE(v, V, ...) __builtin_shuffle(v, V{__VA_ARGS__})
#endif

// Rounded and clamped so that premultiplied colour never exceeds alpha.
void storeRow(const float* in, int width, QRgb* out) {
  int x = kHasAvx2 ? storeRowAvx2(in, width, out) : 0;
  for (in += size_t(x) * 4; x < width; ++x, in += 4) {
    Pixel v;
    std::memcpy(&v, in, sizeof v);
    // v > 0 ? int(v + 0.5) : 0 in each channel, NaN included.
    Ints r = __builtin_convertvector(v + 0.5f, Ints) & (v > 0.0f);
    Ints a = LUMO_SHUFFLE(r, Ints, 3, 3, 3, 3);
    const Ints opaque = {255, 255, 255, 255};
    a = a < opaque ? a : opaque;
    r = r < a ? r : a;
    // Each channel's low byte, in memory order.
    const PixelBytes16 bytes = PixelBytes16(r);
    const PixelBytes16 p = LUMO_SHUFFLE(bytes, PixelBytes16, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12);
    std::memcpy(out + x, &p, 4);
  }
}

// Memory of one thread: a loaded row, the band's rows resampled across, one output row.
// Every float of them is written before it is read, so they start uninitialised.
struct Scratch {
  std::vector<Pixel, UninitializedAllocator<Pixel>> line;
  std::vector<float, UninitializedAllocator<float>> mid, acc;
};

// Output rows made together by one thread.
constexpr int kBandRows = 16;

bool isArgb32(QImage::Format format) {
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

// The formats the resampler reads row by row as they are: ARGB32 in any form, and 24-bit
// BGR (a decoded photo), which is not first widened to four bytes a pixel.
bool readInPlace(QImage::Format format) { return isArgb32(format) || format == QImage::Format_BGR888; }

}  // namespace

struct BandResampler::Plan {
  const FilterDef* filter = nullptr;
  QSize sourceSize;
  int width = 0, height = 0;
  QRect part;
  AxisTaps cols, rows;  // of the part's columns and rows
  int colLo = 0, colHi = -1;
  std::optional<PairedTaps> paired;  // the columns' taps by pairs, where the processor takes them
  mutable std::vector<Scratch> scratch;  // per thread
};

BandResampler::BandResampler(QSize sourceSize, int width, int height, ResampleFilter filter, const QRect& part,
                             size_t threads)
    : plan_(std::make_unique<Plan>()) {
  Plan& p = *plan_;
  p.filter = &kFilters[std::clamp(int(filter), 0, kResampleFilterCount - 1)];
  p.sourceSize = sourceSize;
  p.width = width;
  p.height = height;
  if (sourceSize.isEmpty() || width <= 0 || height <= 0) return;
  p.part = part.intersected(QRect(0, 0, width, height));
  if (p.part.isEmpty() || p.filter->method == Method::Area) return;
  p.cols = makeTaps(*p.filter, sourceSize.width(), width, p.part.left(), p.part.right() + 1);
  p.rows = makeTaps(*p.filter, sourceSize.height(), height, p.part.top(), p.part.bottom() + 1);
  std::tie(p.colLo, p.colHi) = p.cols.extent(0, p.cols.first.size());
  if (kHasAvx2 && p.filter->method != Method::Darkest && p.filter->method != Method::Lightest) p.paired.emplace(p.cols);
  p.scratch.resize(std::max<size_t>(1, threads));
}

BandResampler::~BandResampler() = default;

QRect BandResampler::part() const { return plan_->part; }

QRect BandResampler::sourceRect(int top, int bottom) const {
  const Plan& p = *plan_;
  const QRect rows(p.part.left(), top, p.part.width(), bottom - top);
  if (p.filter->method == Method::Area)
    return resampleSourceRect(p.sourceSize, p.width, p.height, ResampleFilter::rfWICFant, rows.intersected(p.part));
  if (!p.part.contains(rows) || rows.isEmpty()) return {};
  const auto [rowLo, rowHi] = p.rows.extent(size_t(top - p.part.top()), size_t(bottom - p.part.top()));
  return QRect(QPoint(p.colLo, rowLo), QPoint(p.colHi, rowHi));
}

bool BandResampler::resampleRows(const QImage& window, const QRect& windowRect, int top, int bottom, uchar* out,
                                 qsizetype stride, size_t thread) const {
  const Plan& p = *plan_;
  const QRect source = sourceRect(top, bottom);
  if (source.isEmpty() || window.size() != windowRect.size() || !windowRect.contains(source) ||
      !readInPlace(window.format()))
    return false;
  const int pw = p.part.width();
  if (p.filter->method == Method::Area) {
    const QImage made = resampleImageWindow(window, windowRect, p.sourceSize, p.width, p.height,
                                            QRect(p.part.left(), top, pw, bottom - top))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (made.size() != QSize(pw, bottom - top)) return false;
    for (int y = 0; y < made.height(); ++y) std::memcpy(out + y * stride, made.constScanLine(y), size_t(pw) * 4);
    return true;
  }
  const bool straight = window.format() == QImage::Format_ARGB32;
  const bool weighted = p.filter->method != Method::Darkest && p.filter->method != Method::Lightest;
  const size_t rowFloats = size_t(pw) * 4;
  const int rowLo = source.top(), rowHi = source.bottom();
  // The band's source rows resampled across, then each output row from them.
  Scratch& s = p.scratch[thread];
  const size_t loaded = size_t(p.colHi - p.colLo + 1);
  s.line.resize(loaded + size_t(p.paired ? p.paired->taps : 0));
  std::fill(s.line.begin() + ptrdiff_t(loaded), s.line.end(), Pixel{});
  s.mid.resize(size_t(rowHi - rowLo + 1) * rowFloats);
  s.acc.resize(rowFloats);
  float* const line = reinterpret_cast<float*>(s.line.data());
  const int wx = windowRect.x(), wy = windowRect.y();
  for (int sy = rowLo; sy <= rowHi; ++sy) {
    loadRow(window, sy - wy, p.colLo - wx, p.colHi + 1 - wx, straight, line);
    float* m = &s.mid[size_t(sy - rowLo) * rowFloats];
    if (weighted) {
      const size_t paired = p.paired ? weighPairsAvx2(line, p.cols, p.colLo, *p.paired, m) : 0;
      weighAcross(s.line.data(), p.cols, p.colLo, paired, reinterpret_cast<Pixel*>(m));
    } else {
      for (int x = 0; x < pw; ++x) project(*p.filter, p.cols, size_t(x), p.colLo, line, 4, m + size_t(x) * 4);
    }
  }
  for (int y = top; y < bottom; ++y) {
    const size_t i = size_t(y - p.part.top());
    const float* first = &s.mid[size_t(p.rows.first[i] - rowLo) * rowFloats];
    if (weighted) {
      weighDown(first, rowFloats, p.rows.weightsOf(i), p.rows.count[i], rowFloats, s.acc.data());
    } else {
      for (int x = 0; x < pw; ++x)
        project(*p.filter, p.rows, i, p.rows.first[i], first + size_t(x) * 4, rowFloats, &s.acc[size_t(x) * 4]);
    }
    storeRow(s.acc.data(), pw, reinterpret_cast<QRgb*>(out + (y - top) * stride));
  }
  return true;
}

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
  const BandResampler resampler(sourceSize, width, height, filter, clipped);
  return resampler.sourceRect(clipped.top(), clipped.bottom() + 1).intersected(whole);
}

QImage resampleWindow(const QImage& window, const QRect& windowRect, QSize sourceSize, int width, int height,
                      ResampleFilter filter, const QRect& part) {
  if (window.isNull() || window.size() != windowRect.size() || sourceSize.isEmpty() || width <= 0 || height <= 0)
    return {};
  const QRect wanted = part.intersected(QRect(0, 0, width, height));
  if (wanted.isEmpty() || !QRect(QPoint(0, 0), sourceSize).contains(windowRect)) return {};
  // A window that misses pixels the filter reads gives nothing rather than reading past it.
  if (kFilters[std::clamp(int(filter), 0, kResampleFilterCount - 1)].method == Method::Area)
    return resampleImageWindow(window, windowRect, sourceSize, width, height, wanted);
  const size_t bands = size_t((wanted.height() + kBandRows - 1) / kBandRows);
  const BandResampler resampler(sourceSize, width, height, filter, wanted, parallelWorkers(bands));
  if (!windowRect.contains(resampler.sourceRect(wanted.top(), wanted.bottom() + 1))) return {};

  const QImage::Format format = window.format();
  const QImage::Format outFormat = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ? format
                                   : format == QImage::Format_BGR888                                ? QImage::Format_RGB32
                                                                     : QImage::Format_ARGB32_Premultiplied;
  // ARGB32 in any form and 24-bit BGR are read as they are, row by row; other formats are
  // converted first.
  const QImage src = readInPlace(format) ? window : window.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage out(wanted.size(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return {};
  uchar* const bits = out.bits();
  const qsizetype stride = out.bytesPerLine();
  parallelFor(bands, [&](size_t band, size_t thread) {
    const int top = wanted.top() + int(band) * kBandRows, bottom = std::min(wanted.bottom() + 1, top + kBandRows);
    resampler.resampleRows(src, windowRect, top, bottom, bits + (top - wanted.top()) * stride, stride, thread);
  });
  return outFormat == QImage::Format_ARGB32_Premultiplied ? out : out.convertToFormat(outFormat);
}

}  // namespace lumo
