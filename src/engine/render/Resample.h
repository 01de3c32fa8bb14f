#pragma once
#include <QImage>
#include <QRect>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// The area filter of the one resampler (the rfWICFant entry of resampleWithFilter),
// also called directly where that filter is wanted. Reduces or enlarges an ARGB32 (premultiplied or not) image to
// the given size: area averaging when reducing, bilinear when enlarging.
QImage resampleImage(const QImage& source, int width, int height);

// Only the part of that width-by-height result that lies inside `part` (clipped to the
// result), at the size of that part: what a zoomed view or a cropped layer draws.
QImage resampleImage(const QImage& source, int width, int height, const QRect& part);

// The same when `window` holds only the rectangle `windowRect` of a source of
// `sourceSize` (see resampleWindow); null when the window lacks pixels the part reads.
QImage resampleImageWindow(const QImage& window, const QRect& windowRect, QSize sourceSize, int width, int height,
                           const QRect& part);

// `source` reduced to width × height for display (a thumbnail, a preview): a whole-factor
// block average first, then the area filter from that small copy. ARGB32.
QImage reducedImage(const Bitmap& source, int width, int height);

}  // namespace lumo
