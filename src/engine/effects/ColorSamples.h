#pragma once
// Where the colour samples of a pixel sit in a row, for the operations that work on
// colour bytes alone (hidden data, pixel encryption): alpha lives in its own plane and
// the fourth byte of 32-bit RGB is unused, so neither is ever touched.
#include <optional>

#include "engine/pixels/PixelFormat.h"

namespace lumo {

struct ColorSampleLayout {
  int samples = 0;         // colour samples of one pixel
  int bytesPerSample = 0;  // 1, or 2 for 16-bit samples (native byte order)
  int pixelBytes = 0;      // distance from one pixel to the next
};

// The layout of the formats whose pixels are whole bytes of integer samples; nothing
// for 1-bit, palette and float pixels.
std::optional<ColorSampleLayout> colorSampleLayout(PixelFormat format);

}  // namespace lumo
