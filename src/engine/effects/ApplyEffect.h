#pragma once
#include <atomic>

#include "engine/effects/ImageEffect.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

class SelectionMask;

// The effect applied to a copy of `source` (in any pixel format; see WorkingFormat.h for
// what each format becomes), whatever its enabled flag. Within a selection only the
// selected pixels change, partly selected ones partly; an effect that changes the
// picture's size (turning, resizing, cropping, shadow) always takes the whole picture.
// A per-pixel kind works on the selection's bounding box only. Returns a null bitmap
// when `cancel` was set before the work ended, the source itself for a kind outside
// 1 ... 23 or a selection that selects nothing. Throws std::length_error when the result
// would be too large.
Bitmap applyEffect(const ImageEffect& effect, const Bitmap& source, const SelectionMask* within = nullptr,
                   const std::atomic<bool>* cancel = nullptr);

// Whether the kernel of `kind` changes each pixel by its own value alone (a tone curve,
// a colour change): such a kind looks the same on a reduced copy of the picture, and is
// quick enough to preview as the user drags a control.
bool isPointEffect(int kind);

}  // namespace lumo
