#pragma once
// Fewer colours for a picture, with ordered dithering over a palette chosen for it.
#include "engine/pixels/Bitmap.h"

namespace lumo {

// The picture with at most `colours` (1 or more) colours: a palette is chosen for it by
// median cut (never more than 32768 entries) and every pixel takes the entry nearest to
// its colour moved by the 8 x 8 Bayer matrix, by about the distance between
// neighbouring entries, so that tones between two entries mix them in a fine pattern.
// Colours are told apart at 8 bits a channel, as the picture shows. A picture with no
// more distinct colours than `colours` is returned as it is; nothing is allocated by the
// size of `colours`. Leaves the source's format with only those colours in it; alpha is
// kept. Throws std::invalid_argument for `colours` below 1.
Bitmap reduceColours(const Bitmap& source, int colours);

}  // namespace lumo
