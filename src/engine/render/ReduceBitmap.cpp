#include "engine/render/ReduceBitmap.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/pixels/PixelConvert.h"
#include "platform/ParallelFor.h"

namespace lumo {

namespace {

// The rounded average (sum + count / 2) / count of `count` values of at most 255, by a
// multiplication: with 2^shift above 512 count², the error of the rounded-up reciprocal
// stays below 1 / count, so the quotient is exact.
class Average {
 public:
  explicit Average(uint32_t count)
      : count_(count), half_(count / 2), shift_(9 + 2 * std::bit_width(count)),
        exact_(count < (1u << 22)), factor_(exact_ ? ((uint64_t(1) << shift_) + count - 1) / count : 0) {}
  uint8_t operator()(uint64_t sum) const {
    return uint8_t(exact_ ? ((sum + half_) * factor_) >> shift_ : (sum + half_) / count_);
  }

 private:
  uint32_t count_, half_;
  int shift_;
  bool exact_;
  uint64_t factor_;
};

// The colour of an alpha-weighted block: (sum + weight / 2) / weight. The quotient of
// two integers below 2^53 is correctly rounded in double precision and never lands on
// the wrong side of a whole number, so truncating it is exact.
uint8_t weightedAverage(uint64_t sum, uint64_t weight) {
  return weight ? uint8_t(double(sum + weight / 2) / double(weight)) : 0;
}

using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x16 = uint16_t __attribute__((vector_size(32)));
using U32x16 = uint32_t __attribute__((vector_size(64)));

// Run-time dispatch of a template where the compiler takes it (clang clones no templates).
#if defined(__clang__)
#define LUMO_TEMPLATE_CLONES
#else
#define LUMO_TEMPLATE_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

// sums[i] += bytes[i], sixteen at a time, in sums of 16 or 32 bits (vector type V).
template <class V>
LUMO_TEMPLATE_CLONES void addBytes(std::remove_cvref_t<decltype(V{}[0])>* sums,
                                                        const uint8_t* bytes, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    U8x16 b;
    V v;
    std::memcpy(&b, bytes + i, sizeof b);
    std::memcpy(&v, sums + i, sizeof v);
    v += __builtin_convertvector(b, V);
    std::memcpy(sums + i, &v, sizeof v);
  }
  for (; i < n; ++i) sums[i] += bytes[i];
}

// Whether every byte is 255.
[[gnu::target_clones("avx2", "default")]] bool allOpaque(const uint8_t* alpha, size_t n) {
  U8x16 all = ~U8x16{};
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    U8x16 a;
    std::memcpy(&a, alpha + i, sizeof a);
    all &= a;
  }
  uint8_t rest = 0xFF;
  for (; i < n; ++i) rest &= alpha[i];
  for (int k = 0; k < 16; ++k) rest &= all[k];
  return rest == 0xFF;
}

// The channel bytes of the pixels loaded at byte `at` of each of the F rows, gathered
// side by side, summed in pairs by one multiply-add and added up over the rows: for F = 2
// two output pixels (six words), otherwise the pairs of one output pixel.
template <int F>
[[gnu::target("ssse3")]] inline __m128i blockSums(const uint8_t* const* rows, int at) {
  const __m128i gather = F == 2   ? _mm_setr_epi8(0, 3, 1, 4, 2, 5, 6, 9, 7, 10, 8, 11, -1, -1, -1, -1)
                         : F == 3 ? _mm_setr_epi8(0, 3, 6, -1, 1, 4, 7, -1, 2, 5, 8, -1, -1, -1, -1, -1)
                                  : _mm_setr_epi8(0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11, -1, -1, -1, -1);
  __m128i s = _mm_setzero_si128();
  for (int r = 0; r < F; ++r) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + at));
    s = _mm_add_epi16(s, _mm_maddubs_epi16(_mm_shuffle_epi8(v, gather), _mm_set1_epi8(1)));
  }
  return s;
}

// Blocks of 2, 3 or 4 opaque pixels by as many rows, four output pixels at a time.
// Writes output pixels [from, ...) of a row, stopping where the loads would pass
// `sourceBytes` or the stores `to`; returns where it stopped.
template <int F>
[[gnu::target("ssse3")]] int reduceFullBlocksSsse3(const uint8_t* const* rows, int sourceBytes, int from, int to,
                                                   uint8_t* out) {
  const __m128i wordOnes = _mm_set1_epi16(1);
  // Output bytes blue, green, red of four pixels from sixteen bytes with gaps.
  const __m128i compact = F == 2 ? _mm_setr_epi8(0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, -1, -1, -1, -1)
                                 : _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  constexpr int kBlockBytes = 3 * F;
  int j = from;
  for (; j + 4 <= to && (j + 4) * kBlockBytes + (F == 2 ? 4 : 16 - kBlockBytes) <= sourceBytes; j += 4) {
    const int at = j * kBlockBytes;
    __m128i packed;
    if constexpr (F == 2) {
      const __m128i two = _mm_set1_epi16(2);
      const __m128i a = _mm_srli_epi16(_mm_add_epi16(blockSums<F>(rows, at), two), 2);
      const __m128i b = _mm_srli_epi16(_mm_add_epi16(blockSums<F>(rows, at + 12), two), 2);
      packed = _mm_packus_epi16(a, b);
    } else {
      // Each pixel's pairs summed to blue, green, red and a zero as 32-bit values.
      __m128i p[4];
      for (int k = 0; k < 4; ++k) p[k] = _mm_madd_epi16(blockSums<F>(rows, at + k * kBlockBytes), wordOnes);
      __m128i lo = _mm_packs_epi32(p[0], p[1]), hi = _mm_packs_epi32(p[2], p[3]);
      if constexpr (F == 4) {
        const __m128i eight = _mm_set1_epi16(8);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, eight), 4);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, eight), 4);
      } else {
        // (s + 4) / 9 as (s + 4) × 7282 / 65536, exact for sums up to 9 × 255.
        const __m128i four = _mm_set1_epi16(4), ninth = _mm_set1_epi16(7282);
        lo = _mm_mulhi_epu16(_mm_add_epi16(lo, four), ninth);
        hi = _mm_mulhi_epu16(_mm_add_epi16(hi, four), ninth);
      }
      packed = _mm_packus_epi16(lo, hi);
    }
    const __m128i pixels = _mm_shuffle_epi8(packed, compact);
    uint8_t* d = out + size_t(j) * 3;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), pixels);
    const uint32_t last = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(pixels, 8)));
    std::memcpy(d + 8, &last, 4);
  }
  return j;
}

const bool kHasSsse3 = __builtin_cpu_supports("ssse3");

// Per thread: column sums of the rows of a block row, and pointers to those rows.
struct Scratch {
  std::vector<uint16_t> shortColumns;
  std::vector<uint32_t> columns;
  std::vector<uint64_t> weighted;
  std::vector<const uint8_t*> rows, alphaRows;
};

// Output pixels [from, to) of a block row of `count` rows: each column summed down the
// rows (in 16 bits while 255 × count fits), then the columns of each block.
template <class V>
void reduceByColumns(const std::vector<const uint8_t*>& rows, int count, int factor, int width, int from, int to,
                     uint8_t* out, std::vector<std::remove_cvref_t<decltype(V{}[0])>>& columns) {
  const int x0 = from * factor, x1 = std::min(width, to * factor);
  const size_t bytes = size_t(x1 - x0) * 3;
  columns.assign(bytes, 0);
  for (int r = 0; r < count; ++r) addBytes<V>(columns.data(), rows[size_t(r)] + size_t(x0) * 3, bytes);
  const Average full(uint32_t(factor * count));
  for (int j = from; j < to; ++j) {
    const int bx0 = j * factor, bx1 = std::min(x1, bx0 + factor);
    const Average partial(uint32_t((bx1 - bx0) * count));
    const Average& average = bx1 - bx0 == factor ? full : partial;
    uint64_t sum[3] = {0, 0, 0};
    for (auto c = columns.begin() + (bx0 - x0) * 3; c < columns.begin() + (bx1 - x0) * 3; c += 3)
      sum[0] += c[0], sum[1] += c[1], sum[2] += c[2];
    uint8_t* d = out + size_t(j) * 3;
    for (int k = 0; k < 3; ++k) d[k] = average(sum[k]);
  }
}

// Output pixels [from, to) of one opaque block row: the first `count` of `rows`, each
// `width` pixels.
void reduceOpaqueRow(const std::vector<const uint8_t*>& rows, int count, int factor, int width, int from, int to,
                     uint8_t* out, Scratch& scratch) {
  if (kHasSsse3 && count == factor) {
    if (factor == 2) from = reduceFullBlocksSsse3<2>(rows.data(), width * 3, from, to, out);
    else if (factor == 3) from = reduceFullBlocksSsse3<3>(rows.data(), width * 3, from, to, out);
    else if (factor == 4) from = reduceFullBlocksSsse3<4>(rows.data(), width * 3, from, to, out);
  }
  if (from >= to) return;
  if (count <= 257)
    reduceByColumns<U16x16>(rows, count, factor, width, from, to, out, scratch.shortColumns);
  else
    reduceByColumns<U32x16>(rows, count, factor, width, from, to, out, scratch.columns);
}

// The same with alpha (the rows and their alpha rows in `scratch`): colours weighted by
// their alpha, the alpha averaged.
void reduceWeightedRow(int count, int factor, int width, int from, int to, uint8_t* out, uint8_t* alphaOut,
                       Scratch& scratch) {
  const int x0 = from * factor, x1 = std::min(width, to * factor);
  std::vector<uint64_t>& sums = scratch.weighted;  // per column: blue, green, red weighted, alpha
  sums.assign(size_t(x1 - x0) * 4, 0);
  for (int r = 0; r < count; ++r) {
    const uint8_t* p = scratch.rows[size_t(r)] + size_t(x0) * 3;
    const uint8_t* a = scratch.alphaRows[size_t(r)] + x0;
    uint64_t* s = sums.data();
    for (int x = 0; x < x1 - x0; ++x, p += 3, s += 4) {
      const uint32_t w = a[x];
      s[0] += p[0] * w, s[1] += p[1] * w, s[2] += p[2] * w, s[3] += w;
    }
  }
  const Average full(uint32_t(factor * count));
  for (int j = from; j < to; ++j) {
    const int bx0 = j * factor, bx1 = std::min(x1, bx0 + factor);
    uint64_t sum[4] = {0, 0, 0, 0};
    for (const uint64_t* s = &sums[size_t(bx0 - x0) * 4]; s < &sums[size_t(bx1 - x0) * 4]; s += 4)
      for (int k = 0; k < 4; ++k) sum[k] += s[k];
    uint8_t* d = out + size_t(j) * 3;
    for (int k = 0; k < 3; ++k) d[k] = weightedAverage(sum[k], sum[3]);
    alphaOut[j] = bx1 - bx0 == factor ? full(sum[3]) : Average(uint32_t((bx1 - bx0) * count))(sum[3]);
  }
}

// Reduces the blocks `blocks` (output coordinates) of the 24-bit `source` into `out`,
// block row by block row on every core.
void reduceBlocks(const Bitmap& source, int factor, const QRect& blocks, Bitmap& out) {
  if (blocks.isEmpty()) return;
  // Taken once here, so that the threads below write to planes nobody shares.
  uint8_t* const bits = out.mutableBits();
  uint8_t* const alphaBits = out.hasAlpha() ? out.mutableAlphaBits() : nullptr;
  const int width = source.width(), height = source.height();
  const int from = blocks.left(), to = blocks.right() + 1;
  std::vector<Scratch> scratch(parallelWorkers(size_t(blocks.height())));
  parallelFor(size_t(blocks.height()), [&](size_t i, size_t worker) {
    Scratch& s = scratch[worker];
    const int oy = blocks.top() + int(i);
    const int y0 = oy * factor, count = std::min(height, y0 + factor) - y0;
    s.rows.resize(size_t(count));
    s.alphaRows.resize(alphaBits ? size_t(count) : 0);
    bool opaque = true;
    for (int r = 0; r < count; ++r) {
      s.rows[size_t(r)] = source.scanline(y0 + r);
      if (!alphaBits) continue;
      s.alphaRows[size_t(r)] = source.alphaScanline(y0 + r);
      const int x0 = from * factor, x1 = std::min(width, to * factor);
      opaque = opaque && allOpaque(s.alphaRows[size_t(r)] + x0, size_t(x1 - x0));
    }
    uint8_t* row = bits + out.rowBytes() * size_t(oy);
    uint8_t* alphaRow = alphaBits ? alphaBits + out.alphaRowBytes() * size_t(oy) : nullptr;
    // Opaque blocks average plainly: every weight is the same.
    if (opaque) {
      reduceOpaqueRow(s.rows, count, factor, width, from, to, row, s);
      if (alphaRow) std::fill(alphaRow + from, alphaRow + to, uint8_t(255));
    } else {
      reduceWeightedRow(count, factor, width, from, to, row, alphaRow, s);
    }
  });
}

}  // namespace

Bitmap reduceBitmap(const Bitmap& source, int factor) {
  const Bitmap rgb = source.format() == PixelFormat::ie24RGB ? source : convertToRGB24(source);
  if (factor <= 1 || rgb.isNull()) return rgb;
  const int w = (rgb.width() + factor - 1) / factor, h = (rgb.height() + factor - 1) / factor;
  // Every byte is written below: the plane starts uninitialised.
  Bitmap out = Bitmap::adoptRows(w, h, PixelFormat::ie24RGB, 32,
                                 ByteBuffer(Bitmap::rowLength(w, PixelFormat::ie24RGB, 32) * size_t(h)), 0);
  if (rgb.hasAlpha()) out.addAlpha();
  uint8_t* const bits = out.mutableBits();
  for (int y = 0; y < h; ++y) {
    uint8_t* row = bits + out.rowBytes() * size_t(y);
    std::fill(row + size_t(w) * 3, row + out.rowBytes(), 0);  // the padding, which no block writes
  }
  reduceBlocks(rgb, factor, QRect(0, 0, w, h), out);
  if (out.hasAlpha()) out.setAlphaFull(out.isOpaque());
  return out;
}

QRect blocksTouching(const Bitmap& source, int factor, const QRect& changed, const Bitmap& reduced) {
  if (factor <= 1 || source.format() != PixelFormat::ie24RGB || reduced.format() != PixelFormat::ie24RGB) return {};
  const QRect inside = changed.intersected(QRect(0, 0, source.width(), source.height()));
  if (inside.isEmpty() || source.hasAlpha() != reduced.hasAlpha()) return {};
  const QRect blocks(QPoint(inside.left() / factor, inside.top() / factor),
                     QPoint(inside.right() / factor, inside.bottom() / factor));
  return QRect(0, 0, reduced.width(), reduced.height()).contains(blocks) ? blocks : QRect();
}

void reduceBitmapInto(const Bitmap& source, int factor, const QRect& changed, Bitmap& reduced) {
  const QRect blocks = blocksTouching(source, factor, changed, reduced);
  if (blocks.isEmpty()) return;
  reduceBlocks(source, factor, blocks, reduced);
  // Still fully opaque when the blocks made again are.
  for (int y = blocks.top(); y <= blocks.bottom() && reduced.alphaFull() && reduced.hasAlpha(); ++y)
    reduced.setAlphaFull(allOpaque(reduced.alphaScanline(y) + blocks.left(), size_t(blocks.width())));
}

}  // namespace lumo
