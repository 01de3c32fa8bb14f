#pragma once
// How a colour enters the picture: tool colours, fills and text colours all pass here
// before they become pixels, so that the colour mode of the picture rules what they
// may be.
#include "engine/layers/LayerTypes.h"
#include "engine/pixels/PixelFormat.h"

namespace lumo {

// The red, green and blue to grey coefficients of the hand-over, in percent.
inline constexpr int kRedToGrey = 30;
inline constexpr int kGreenToGrey = 59;
inline constexpr int kBlueToGrey = 11;

// `colour` as it goes into a picture whose colour mode is `colourMode`: in 8-bit grey
// every component becomes (R x 30 + G x 59 + B x 11) / 100 (integer division); any other
// mode takes it as it is. Values that are no colour (clNone, system colours) pass
// unchanged, since they never reach the pixels as such.
TColor colourEnteringImage(TColor colour, PixelFormat colourMode);

}  // namespace lumo
