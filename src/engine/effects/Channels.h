#pragma once
// Single channels of a picture, for looking at them one by one.
#include "engine/pixels/Bitmap.h"

namespace lumo {

enum class ChannelModel { RGB, CMYK, HSV };

// Channel `channel` of the picture (any format) as an 8-bit grey picture of its size,
// alpha kept: red, green, blue (0 ... 2) with their own values; cyan, magenta, yellow,
// black (0 ... 3) of the program's CMYK (as the "CMYK" colour mode makes it) with full
// ink black and no ink white, as on paper; hue (0 ... 2: hue, saturation, value) with
// the hue's circle over 0 ... 255 from red, saturation and value 0 ... 255.
// Throws std::invalid_argument for a channel outside the model.
Bitmap channelAsGrey(const Bitmap& picture, ChannelModel model, int channel);

// The picture as 24-bit RGB with the channels whose flag is clear set to 0 (alpha kept).
Bitmap keepChannels(const Bitmap& picture, bool red, bool green, bool blue);

}  // namespace lumo
