#pragma once
// Rearranging the colour channels of a picture by a three-letter code.
#include <string_view>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// Whether `code` is a rearrangement code: the letters R, G and B, each once.
bool isChannelCode(std::string_view code);

// The picture with its channels rearranged by `code`, whose letters name, for the blue,
// green and red channel of the result in this order (the order 24-bit pixels are
// stored in), the source channel each one takes. "BGR" leaves the picture as it is;
// "RGB" exchanges red and blue; "GBR" turns (R 10, G 20, B 30) into (10, 30, 20).
// Leaves the source's format: RGB samples and palette entries are rearranged, grey and
// 1-bit pictures stay as they are, CMYK and CIELab pixels get the rearranged colour.
// Throws std::invalid_argument for a code that isChannelCode refuses.
Bitmap swapChannels(const Bitmap& source, std::string_view code);

}  // namespace lumo
