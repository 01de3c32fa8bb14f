#pragma once
#include "engine/pixels/Bitmap.h"

namespace lumo {

// An ie8p bitmap of the same size and alignment as the ie24RGB `rgb24`. When the image
// has at most `maxColours` distinct colours the palette holds exactly those, in order of
// first appearance, and the result is lossless. Otherwise the palette comes from a
// median cut of the colours and every pixel takes its nearest palette entry. The palette
// has as many entries as are used; alpha and info are left to the caller.
Bitmap quantizeToPalette(const Bitmap& rgb24, int maxColours = 256);

// The median cut's palette for the ie24RGB `rgb24`: at most `maxColours` (1 or more)
// entries, each the mean of the colours of its box, and never more than the cells of
// the colour histogram (5 bits a channel, 32768), however large `maxColours` is. Empty
// for a null picture.
std::vector<PaletteEntry> medianCutPalette(const Bitmap& rgb24, int maxColours);

}  // namespace lumo
