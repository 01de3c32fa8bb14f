#pragma once
#include <QRect>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// Brings `reduced`, a reduction of the 24-bit `source` by `factor` (as reduceBitmap makes
// it), roughly up to date after the source pixels inside `changed` were written: each
// block touching it takes the pixel at its centre. It reads a fraction of what averaging
// the blocks reads, for a frame drawn while the view moves; the exact reduction replaces
// it once the view rests.
void sampleReducedInto(const Bitmap& source, int factor, const QRect& changed, Bitmap& reduced);

}  // namespace lumo
