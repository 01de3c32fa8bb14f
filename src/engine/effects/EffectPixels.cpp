/*
 * Makes the result bitmaps the effect kernels write into and wraps pixel and alpha planes as
 * OpenCV matrices without copying. newBitmap allocates a working-format plane with the source's
 * bit alignment and zeroes only the padding at row ends. The views pass the bitmap's row length as
 * the stride, so OpenCV steps over that padding. subBitmap builds on both: it makes a bitmap with
 * newBitmap, then copies a rectangle of the source into it through the views.
 */
#include "engine/effects/EffectPixels.h"

#include <stdexcept>
#include <string>

#include "engine/io/ImageCodecs.h"

namespace lumo::effects {

namespace {
// ie48RGB pictures map to three 16-bit channels; any other format maps to three 8-bit channels.
int matType(const Bitmap& b) { return isDeep(b) ? CV_16UC3 : CV_8UC3; }
}  // namespace

Bitmap newBitmap(int width, int height, PixelFormat format, const Bitmap& source) {
  if (format != PixelFormat::ie24RGB && format != PixelFormat::ie48RGB)
    throw std::invalid_argument("effect kernels take 24-bit or 48-bit RGB");
  const int alignment = source.bitAlignment();
  const size_t rowBytes = Bitmap::rowLength(width, format, alignment);
  // For example, width 5 at 24 bits uses 15 bytes; if alignment makes the row 16 bytes, one
  // padding byte per row is zeroed, and when used equals rowBytes the loop does nothing.
  const size_t used = size_t(width) * (format == PixelFormat::ie48RGB ? 6 : 3);
  ByteBuffer plane(rowBytes * size_t(height));
  for (int y = 0; y < height && used < rowBytes; ++y)
    std::fill_n(plane.data() + rowBytes * size_t(y) + used, rowBytes - used, uint8_t(0));
  return Bitmap::adoptRows(width, height, format, alignment, std::move(plane), 0);
}

void requireEightBits(const Bitmap& source) {
  if (source.format() != PixelFormat::ie24RGB) throw std::invalid_argument("this effect kernel takes 24-bit RGB");
}

cv::Mat matView(const Bitmap& b) {
  // The last argument is the row stride, so a row's padding is never treated as pixels.
  return cv::Mat(b.height(), b.width(), matType(b), const_cast<uint8_t*>(b.bits()), b.rowBytes());
}

cv::Mat mutableMatView(Bitmap& b) { return cv::Mat(b.height(), b.width(), matType(b), b.mutableBits(), b.rowBytes()); }

cv::Mat alphaView(const Bitmap& b) {
  return cv::Mat(b.height(), b.width(), CV_8UC1, const_cast<uint8_t*>(b.alphaBits()), b.alphaRowBytes());
}

cv::Mat mutableAlphaView(Bitmap& b) {
  return cv::Mat(b.height(), b.width(), CV_8UC1, b.mutableAlphaBits(), b.alphaRowBytes());
}

void checkResultSize(int64_t width, int64_t height) {
  // The area is computed in 64 bits, so two large sides cannot overflow before the comparison with
  // kMaxImagePixels.
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    throw std::length_error("The result would be too large (" + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels)");
}

}  // namespace lumo::effects

namespace lumo::effects {

Bitmap subBitmap(const Bitmap& source, int x, int y, int width, int height) {
  Bitmap out = newBitmap(width, height, source.format(), source);
  out.info() = source.info();
  cv::Mat colours = mutableMatView(out);
  // The rectangle must lie inside the source; copyTo writes straight into out's plane because the
  // header already has the same size and type.
  matView(source)(cv::Rect(x, y, width, height)).copyTo(colours);
  if (source.hasAlpha()) {
    // The alpha plane must exist before its view is taken.
    out.addAlpha();
    cv::Mat alpha = mutableAlphaView(out);
    alphaView(source)(cv::Rect(x, y, width, height)).copyTo(alpha);
  }
  return out;
}

}  // namespace lumo::effects
