#pragma once
// Resampling along an arbitrary map, with the program's default high-quality kernel
// (Catmull-Rom): every pixel of a result reads the source at the point the map gives
// it. What the perspective crop and the warps share.
#include <functional>

#include <QRect>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// Where the pixels x0 … x0 + count - 1 of result row y read the source: sx[i], sy[i] in
// source pixel coordinates (pixel (0, 0) covers 0 … 1, so the identity gives each pixel
// its centre, x + 0.5). A NaN in sx leaves that pixel as it is.
using RowMap = std::function<void(int y, int x0, int count, float* sx, float* sy)>;

// Writes the pixels of `area` in `target` from `source` along `map`. Both are of one
// working format (24-bit or 48-bit RGB); outside the source its edge pixels repeat. When
// the source has alpha the target gets a plane too (opaque where it had none). Rows are
// split over the cores.
void resampleMapped(const Bitmap& source, Bitmap& target, const QRect& area, const RowMap& map);

// `source` through that map into a new bitmap of width × height in `source`'s format:
// the working format is entered and left here.
Bitmap resampleMapped(const Bitmap& source, int width, int height, const RowMap& map);

}  // namespace lumo
