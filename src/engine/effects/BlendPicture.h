#pragma once
#include "engine/pixels/Bitmap.h"

namespace lumo {

// Mixes `picture`, stretched to the size of `pixels`, into `pixels` with the weight
// `percent` (0 keeps `pixels`, 100 gives the picture); alpha stays as it was.
void blendPicture(Bitmap& pixels, const Bitmap& picture, int percent);

}  // namespace lumo
