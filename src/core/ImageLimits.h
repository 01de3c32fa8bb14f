#pragma once
#include <QtGlobal>

namespace lumo {

// The largest picture a new image, a resize or a canvas may make: each side, and the
// pixel count (a 32-bit plane of this many pixels is a gigabyte).
inline constexpr int kMaxNewImageSide = 65535;
inline constexpr qint64 kMaxNewImagePixels = qint64(1) << 28;

}  // namespace lumo
