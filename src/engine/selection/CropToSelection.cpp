/*
 * Crops the background layer to the selection's bounding box and folds the selection's coverage
 * into the kept part's alpha plane. It then shifts every other layer so that each stays where it
 * was on the picture. The helper copies the rectangle row by row as raw bytes, alpha plane
 * included. Formats whose pixels are packed below whole bytes are first converted to 24-bit RGB.
 */
#include "engine/selection/CropToSelection.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/PixelConvert.h"

namespace lumo {

namespace {

// The part `box` of `source` (inside it), alpha included.
Bitmap cropped(const Bitmap& source, const QRect& box) {
  // A memcpy can only start at a column whose pixels begin on a byte boundary, so sub-byte formats
  // are converted first.
  const Bitmap& whole = bitsPerPixel(source.format()) % 8 == 0 ? source : convertToRGB24(source);
  const size_t bytes = size_t(bitsPerPixel(whole.format()) / 8);
  Bitmap out(box.width(), box.height(), whole.format(), whole.bitAlignment());
  out.setPalette(whole.palette());
  out.info() = whole.info();
  for (int y = 0; y < box.height(); ++y)
    std::memcpy(out.mutableScanline(y), whole.scanline(box.top() + y) + bytes * size_t(box.left()), bytes * size_t(box.width()));
  if (whole.hasAlpha()) {
    out.addAlpha();
    for (int y = 0; y < box.height(); ++y)
      std::memcpy(out.mutableAlphaScanline(y), whole.alphaScanline(box.top() + y) + box.left(), size_t(box.width()));
  }
  return out;
}

}  // namespace

bool cropToSelection(LayerStack& stack, const SelectionMask& selection) {
  ImageLayer* background = stack.background();
  if (!background || background->bitmap.isNull()) return false;
  Bitmap& b = background->bitmap;
  const QRect box = selection.boundingBox() & QRect(0, 0, b.width(), b.height());
  if (box.isEmpty()) return false;
  Bitmap kept = cropped(b, box);
  const bool hadAlpha = kept.hasAlpha();
  // Without an alpha plane, each row's alpha becomes the coverage copied straight in.
  if (!hadAlpha) kept.addAlpha(0);
  bool opaque = true;
  // With an existing alpha plane, a partly selected row scales alpha by coverage, rounded: alpha
  // 200 and coverage 128 give (25600 + 127) / 255 = 100.
  for (int y = 0; y < box.height(); ++y) {
    const uint8_t* coverage = selection.row(box.top() + y) + box.left();
    uint8_t* alpha = kept.mutableAlphaScanline(y);
    const bool whole = std::all_of(coverage, coverage + box.width(), [](uint8_t c) { return c == 255; });
    opaque = opaque && whole;
    // Opaque pixels take the coverage as it is; a row wholly selected keeps its alpha.
    if (!hadAlpha) std::memcpy(alpha, coverage, size_t(box.width()));
    else if (!whole)
      for (int x = 0; x < box.width(); ++x) alpha[x] = uint8_t((alpha[x] * coverage[x] + 127) / 255);
  }
  // The plane is marked not full unless every row was wholly selected and the source's alpha was
  // full.
  if (!opaque || !b.alphaFull()) kept.setAlphaFull(false);
  b = std::move(kept);
  // Layers after the first move by the box's corner: a layer at PosX 50 with the box starting at x
  // 20 ends at 30.
  for (int i = 1; i < stack.count(); ++i) {
    Layer& layer = stack.at(i);
    layer.PosX -= box.left();
    layer.PosY -= box.top();
  }
  // The background now starts at the origin with the cropped size.
  background->setRect(QRectF(0, 0, box.width(), box.height()));
  background->Changed = true;
  return true;
}

}  // namespace lumo
