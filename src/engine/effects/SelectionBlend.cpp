/*
 * Draws an effect's result for a rectangle back into a copy of the picture, weighted by how much
 * the selection covers each pixel. blendedIn reads one row of mask coverage at a time into a
 * buffer as wide as the box. It passes that row, with the matching rows of the copy and of
 * `changed`, to blendRow, once for the colour samples and once more for the alpha plane when
 * `changed` has one.
 */
#include "engine/effects/SelectionBlend.h"

#include <stdexcept>
#include <vector>

#include "engine/effects/EffectPixels.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

// a + (b - a) x coverage / 255 for each sample of a row.
template <class T>
void blendRow(T* a, const T* b, const uint8_t* coverage, int pixels, int samplesPerPixel) {
  for (int x = 0; x < pixels; ++x) {
    // Coverage 0 keeps a and 255 takes b; the +127 rounds, so a = 100, b = 200, c = 128 gives
    // (12700 + 25600 + 127) / 255 = 150.
    const uint32_t c = coverage[x];
    for (int k = 0; k < samplesPerPixel; ++k, ++a, ++b)
      *a = T((uint64_t(*a) * (255 - c) + uint64_t(*b) * c + 127) / 255);
  }
}

}  // namespace

Bitmap blendedIn(const Bitmap& picture, const Bitmap& changed, const QRect& box, const SelectionMask& mask) {
  const PixelFormat format = picture.format();
  if (format != PixelFormat::ie8g && format != PixelFormat::ie24RGB && format != PixelFormat::ie48RGB)
    throw std::invalid_argument("blendedIn: unsupported pixel format");
  Bitmap out = picture;
  if (changed.hasAlpha() && !out.hasAlpha()) out.addAlpha();
  const int samples = format == PixelFormat::ie8g ? 1 : 3;
  std::vector<uint8_t> coverage(size_t(box.width()));
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) coverage[size_t(x)] = mask.at(box.left() + x, box.top() + y);
    // The picture is addressed at box.top() + y and box.left() onward, while `changed` is read
    // from its own row y and column 0, so `changed` is expected to be box-sized.
    uint8_t* row = out.mutableScanline(box.top() + y);
    if (format == PixelFormat::ie48RGB)
      blendRow(reinterpret_cast<uint16_t*>(row) + 3 * box.left(), effects::samples<uint16_t>(changed, y),
               coverage.data(), box.width(), 3);
    else
      blendRow(row + samples * box.left(), changed.scanline(y), coverage.data(), box.width(), samples);
    if (changed.hasAlpha())
      blendRow(out.mutableAlphaScanline(box.top() + y) + box.left(), changed.alphaScanline(y), coverage.data(),
               box.width(), 1);
  }
  return out;
}

}  // namespace lumo
