#pragma once
// What the kernels share: the two working layouts, new result bitmaps, row loops split
// over the cores, cancellation and OpenCV views of a bitmap.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

#include <opencv2/core.hpp>

#include "engine/pixels/Bitmap.h"
#include "platform/ParallelFor.h"

namespace lumo::effects {

static_assert(std::endian::native == std::endian::little, "16-bit samples are read in place");

// The kernels work on ie24RGB (blue, green, red bytes) or, where they keep 16 bits,
// on ie48RGB (red, green, blue 16-bit words); T is the sample type of one or the other.
template <class T>
struct Layout;
template <>
struct Layout<uint8_t> {
  static constexpr int R = 2, G = 1, B = 0;
  static constexpr int kMax = 255;
  static constexpr PixelFormat kFormat = PixelFormat::ie24RGB;
};
template <>
struct Layout<uint16_t> {
  static constexpr int R = 0, G = 1, B = 2;
  static constexpr int kMax = 65535;
  static constexpr PixelFormat kFormat = PixelFormat::ie48RGB;
};

inline bool isDeep(const Bitmap& b) { return b.format() == PixelFormat::ie48RGB; }

template <class T>
const T* samples(const Bitmap& b, int y) {
  return reinterpret_cast<const T*>(b.scanline(y));
}
template <class T>
T* mutableSamples(Bitmap& b, int y) {
  return reinterpret_cast<T*>(b.mutableScanline(y));
}

// A bitmap of a working format and the given size with `source`'s bit alignment. Its
// pixels are left unset, since the kernels write every one of them; only the padding at
// the rows' ends is zeroed. Throws std::invalid_argument for another format: a kernel
// was handed a picture that did not pass through toWorkingFormat.
Bitmap newBitmap(int width, int height, PixelFormat format, const Bitmap& source);

// Throws std::invalid_argument unless the picture is ie24RGB: for the kernels that work
// at 8 bits only.
void requireEightBits(const Bitmap& source);

// A result of the source's size and format that shares its alpha plane: what a kernel
// that changes colours only returns.
inline Bitmap colourResult(const Bitmap& source) {
  Bitmap out = newBitmap(source.width(), source.height(), source.format(), source);
  out.shareAlphaFrom(source);
  out.info() = source.info();
  return out;
}

// Runs fn(y0, y1) over bands of rows on all cores; each band writes only its own rows.
template <class Fn>
void forRowBands(int height, Fn&& fn) {
  constexpr int kBand = 32;
  const int bands = (height + kBand - 1) / kBand;
  parallelFor(size_t(bands), [&](size_t band) {
    const int y0 = int(band) * kBand;
    fn(y0, std::min(height, y0 + kBand));
  });
}

inline bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// OpenCV headers over the pixel plane (3 channels of 8 or 16 bits), without copying. The
// constant view must only be read.
cv::Mat matView(const Bitmap& b);
cv::Mat mutableMatView(Bitmap& b);
cv::Mat alphaView(const Bitmap& b);  // 8-bit, one channel; b has alpha
cv::Mat mutableAlphaView(Bitmap& b);

// Throws std::length_error with a clear message when a result of width x height would
// be larger than the program handles.
void checkResultSize(int64_t width, int64_t height);

}  // namespace lumo::effects

namespace lumo::effects {

// The rectangle x, y, width, height of `source` (inside it) as a new bitmap, alpha included.
Bitmap subBitmap(const Bitmap& source, int x, int y, int width, int height);

}  // namespace lumo::effects
