/*
 * Greys a colour with the header's percent weights only for 8-bit grey pictures; other modes and
 * values above clWhite pass unchanged.
 */
#include "engine/effects/ColourHandOver.h"

namespace lumo {

TColor colourEnteringImage(TColor colour, PixelFormat colourMode) {
  if (colourMode != PixelFormat::ie8g || colour > clWhite) return colour;
  const int grey =
      (colorRed(colour) * kRedToGrey + colorGreen(colour) * kGreenToGrey + colorBlue(colour) * kBlueToGrey) / 100;
  return rgbColor(uint8_t(grey), uint8_t(grey), uint8_t(grey));
}

}  // namespace lumo
