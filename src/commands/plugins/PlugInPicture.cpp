/*
 * Turns editor bitmaps into the row views a plug-in run copies from and into, and turns such rows
 * back into bitmaps. plugInPicture picks the format; rowsOf and readRows describe the whole
 * picture through areaRows; pictureOf and areaOf copy rows out into a new bitmap. The rows point
 * straight into the bitmap's planes, so that bitmap must outlive them.
 */
#include "commands/plugins/PlugInPicture.h"

#include <cstring>

#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

// Rows over the rectangle `area` of the picture's planes. They are written only through
// rowsOf, which has made the planes the picture's own first.
PlugInRows areaRows(const Bitmap& picture, const QRect& area) {
  PlugInRows rows;
  // Only grey and RGB24 bitmaps are expected here, as results of plugInPicture, so every format
  // other than grey is read as RGB24.
  rows.type = picture.format() == PixelFormat::ie8g ? LUMORA_IMAGE_GREY8 : LUMORA_IMAGE_RGB24;
  rows.width = area.width();
  rows.height = area.height();
  const int bpp = exchange::bytesPerPixel(rows.type);
  // The pointer starts at the area's left column, so for area.x() 10 in RGB24 it is 30 bytes into
  // the top row. The step stays the whole bitmap row, so the area keeps the picture's stride.
  rows.pixels = const_cast<uint8_t*>(picture.scanline(area.y())) + ptrdiff_t(area.x()) * bpp;
  rows.rowStep = ptrdiff_t(picture.rowBytes());
  if (picture.hasAlpha()) {
    // Alpha is one byte per pixel, so its column offset is just area.x().
    rows.alpha = const_cast<uint8_t*>(picture.alphaScanline(area.y())) + area.x();
    rows.alphaStep = ptrdiff_t(picture.alphaRowBytes());
  }
  return rows;
}

}  // namespace

Bitmap plugInPicture(const Bitmap& bitmap) {
  return bitmap.format() == PixelFormat::ie8g ? bitmap : convertToRGB24(bitmap);
}

PlugInRows rowsOf(Bitmap& picture) {
  // These calls are made only for their side effect of making the planes this bitmap's own, before
  // the const rows are handed out as writable.
  picture.mutableBits();
  if (picture.hasAlpha()) picture.mutableAlphaBits();
  return readRows(picture);
}

PlugInRows readRows(const Bitmap& picture) {
  return areaRows(picture, QRect(0, 0, picture.width(), picture.height()));
}

Bitmap unsetLike(const Bitmap& picture) {
  // The width, height, format and bit alignment are the same as the source's, so the rows of the
  // result are laid out like the source's rows.
  Bitmap out = Bitmap::adoptRows(picture.width(), picture.height(), picture.format(), picture.bitAlignment(),
                                 ByteBuffer(picture.byteCount()), 0);
  if (picture.hasAlpha()) out.addAlpha();
  out.info() = picture.info();
  return out;
}

Bitmap pictureOf(const PlugInRows& rows) {
  const bool grey = rows.type == LUMORA_IMAGE_GREY8;
  Bitmap picture(rows.width, rows.height, grey ? PixelFormat::ie8g : PixelFormat::ie24RGB);
  // Only width times bytes per pixel is copied per row, so row padding or a negative rowStep does
  // no harm; a 5-pixel RGB row copies 15 bytes.
  const size_t rowBytes = size_t(rows.width) * (grey ? 1 : 3);
  for (int y = 0; y < rows.height; ++y)
    std::memcpy(picture.mutableScanline(y), rows.pixels + ptrdiff_t(y) * rows.rowStep, rowBytes);
  if (rows.alpha) {
    picture.addAlpha();
    for (int y = 0; y < rows.height; ++y)
      std::memcpy(picture.mutableAlphaScanline(y), rows.alpha + ptrdiff_t(y) * rows.alphaStep, size_t(rows.width));
    // The full-alpha flag is worked out from the copied alpha rather than taken from the source.
    picture.setAlphaFull(picture.isOpaque());
  }
  return picture;
}

Bitmap areaOf(const Bitmap& picture, const QRect& area) {
  // areaRows reads straight from `picture`, so `area` must lie inside it; pictureOf then makes a
  // copy of its own.
  Bitmap copy = pictureOf(areaRows(picture, area));
  copy.info() = picture.info();
  return copy;
}

}  // namespace lumo
