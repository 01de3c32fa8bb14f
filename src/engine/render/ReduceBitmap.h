#pragma once
#include <QRect>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// A bitmap reduced by a whole factor: each factor × factor block (smaller at the right
// and bottom edges) becomes the alpha-weighted average of its pixels, rounded to the
// nearest. Result ie24RGB, with an alpha plane when the source has one. Reads each
// source row once, on every core, so it is the quick first step of a large reduction
// (thumbnails, the reduced levels of a view).
Bitmap reduceBitmap(const Bitmap& source, int factor);

// Brings `reduced`, made by reduceBitmap(source, factor) from a 24-bit source, up to date
// after the source pixels inside `changed` were written: the blocks that touch it are
// reduced again in place, so the result equals reducing the whole source anew.
void reduceBitmapInto(const Bitmap& source, int factor, const QRect& changed, Bitmap& reduced);

// The blocks of `reduced`, made by reduceBitmap(source, factor) from a 24-bit source,
// that touch the source pixels inside `changed`; empty when none do or when `reduced`
// cannot be such a reduction of `source`.
QRect blocksTouching(const Bitmap& source, int factor, const QRect& changed, const Bitmap& reduced);

}  // namespace lumo
