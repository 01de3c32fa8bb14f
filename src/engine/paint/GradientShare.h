#pragma once
// Where a point of a gradient dab lies between its two colours.
#include "engine/paint/BrushOptions.h"

namespace lumo {

// The share of colour 2 (0 ... 1) at (u, v), the point's place across the dab's box in
// fractions of its width and height. "None" is colour 1 throughout; the linear
// directions run from one side (or corner) to the other; the centred ones have colour 2
// along the middle line and colour 1 at both ends; the sides and corners have colour 2
// there, fading to colour 1 at the far end of the box.
double gradientShare(GradientDirection direction, double u, double v);

}  // namespace lumo
