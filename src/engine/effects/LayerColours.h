#pragma once
// Grey scale and negative of a layer's pixels: the picture keeps its pixel format, its
// size and its alpha plane.
#include "engine/pixels/Bitmap.h"

namespace lumo {

// Every colour replaced by its luminance (Rec. 601). Leaves the source's format: 24, 32
// and 48-bit RGB get equal channels; a palette picture gets a grey palette over the same
// indices; CMYK and CIELab become their grey; grey and 1-bit pictures stay as they are.
Bitmap greyScale(const Bitmap& source);

// Every colour inverted. Leaves the source's format: RGB, grey and 1-bit samples are
// inverted (the unused byte of 32-bit RGB kept), a palette is inverted entry by entry,
// float grey is mirrored within its black and white values, and CMYK and CIELab pixels
// become the inverse of the colour they show.
Bitmap negative(const Bitmap& source);

}  // namespace lumo
