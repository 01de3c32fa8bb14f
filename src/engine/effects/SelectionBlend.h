#pragma once
#include <QRect>

#include "engine/pixels/Bitmap.h"

namespace lumo {

class SelectionMask;

// `changed`, new pixels for the rectangle `box` of `picture` in the picture's format,
// drawn into a copy of the picture through the selection's coverage: fully selected
// pixels take the new values, partly selected ones a mix, the others stay (the alpha
// plane too, when `changed` has one). For 8-bit grey, 24-bit and 48-bit RGB pictures;
// throws std::invalid_argument for another format.
Bitmap blendedIn(const Bitmap& picture, const Bitmap& changed, const QRect& box, const SelectionMask& mask);

}  // namespace lumo
