#pragma once
// The perspective crop: a quadrilateral of the picture (a document photographed at an
// angle, a façade seen from below) straightened into an upright rectangle.
#include <QSize>

#include "engine/effects/Projective.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

// The rectangle a quadrilateral becomes: as wide as its longer top or bottom side and as
// high as its longer left or right side, so no detail is lost; at least 1 × 1.
QSize perspectiveCropSize(const Quad& quad);

// `source`'s quadrilateral `quad` (picture coordinates, corners in the order of Quad)
// straightened into that rectangle with the default high-quality filter. An upright
// rectangle with whole-pixel corners gives exactly the pixels a plain crop gives.
Bitmap perspectiveCrop(const Bitmap& source, const Quad& quad);

}  // namespace lumo
