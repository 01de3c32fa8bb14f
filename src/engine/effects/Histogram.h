#pragma once
#include <array>
#include <cstdint>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// The channels of a histogram, numbered as the colour curve and levels effects number
// theirs: the luminance (0.299 R + 0.587 G + 0.114 B) or one primary.
enum class HistogramChannel : int { Luminance = 0, Red = 1, Green = 2, Blue = 3 };

// How many pixels of the picture lie at each level 0 ... 255 of `channel`. Pictures of
// any format are read at 8 bits a channel, as 24-bit RGB.
std::array<uint32_t, 256> levelHistogram(const Bitmap& picture, HistogramChannel channel);

}  // namespace lumo
