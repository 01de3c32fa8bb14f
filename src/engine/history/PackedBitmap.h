#pragma once
#include <cstddef>
#include <vector>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// A bitmap with its planes deflated, for pixels that are kept but seldom needed.
class PackedBitmap {
 public:
  explicit PackedBitmap(const Bitmap& bitmap);
  // The bitmap as it was packed. Throws std::runtime_error when the packed planes do not
  // inflate to the bitmap's size.
  Bitmap unpack() const;
  size_t bytes() const {
    return sizeof(*this) + pixels_.size() + alpha_.size() + palette_.size() * sizeof(PaletteEntry);
  }

 private:
  int width_, height_, bitAlignment_;
  PixelFormat format_;
  bool hasAlpha_, alphaFull_;
  std::vector<PaletteEntry> palette_;
  BitmapInfo info_;
  ByteBuffer pixels_, alpha_;
};

}  // namespace lumo
