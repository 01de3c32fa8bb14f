#pragma once
#include "engine/pixels/Bitmap.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

// Blurs `pixels` with a Gaussian of `radius` pixels where `selection` (over the pixels)
// does not reach, so the selected part stays sharp; partly selected pixels mix the two.
void blurOutside(Bitmap& pixels, const SelectionMask& selection, int radius);

}  // namespace lumo
