#pragma once
// Painting on the pixels of any layer format: a run of pixels is read into straight
// 16-bit red, green and blue with an 8-bit alpha, painted there, and written back in the
// layer's own format. Grey stays grey (by the luminance of what was painted), palette
// pixels take the nearest entry of the layer's own palette, 1-bit pixels a threshold at
// half brightness; formats without a plain layout go through 24-bit RGB.
#include <cstdint>
#include <memory>

#include "engine/layers/LayerTypes.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

class NearestColour;

struct PaintPixel {
  uint16_t r = 0, g = 0, b = 0;  // 0 ... 65535
  uint8_t a = 255;
};

class PixelRun {
 public:
  // For bitmaps of `bitmap`'s format and palette.
  explicit PixelRun(const Bitmap& bitmap);
  ~PixelRun();
  // `n` pixels from pixel `x` of a row of that format (`alpha` may be null: opaque).
  void read(const uint8_t* row, const uint8_t* alpha, int x, int n, PaintPixel* out) const;
  // Writes those of the `n` pixels whose `only` byte is not 0 (every one when null).
  void write(uint8_t* row, uint8_t* alpha, int x, int n, const PaintPixel* in, const uint8_t* only) const;

 private:
  PixelFormat format_;
  int bitAlignment_;
  std::vector<PaletteEntry> palette_;
  std::unique_ptr<NearestColour> nearest_;
};

// The colour painted with (straight, 16-bit), and how it meets the pixel under it.
struct PaintSource {
  uint16_t r, g, b;
};
PaintSource paintSource(TColor colour);

// Paints `n` pixels `px` with `source` (one colour a pixel) at `alpha` (0 ... 255 each) by
// `operation`: the operation's blend result, from the compositor's table, composed over
// the pixel as the compositor composes a layer ("source-over with blend").
void paintRun(PaintPixel* px, const PaintSource* source, const uint8_t* alpha, int n, RenderOperation operation);
// Takes away `alpha` (0 ... 255 each) of the pixels' own alpha.
void eraseRun(PaintPixel* px, const uint8_t* alpha, int n);

}  // namespace lumo
