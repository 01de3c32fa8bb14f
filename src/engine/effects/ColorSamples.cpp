/*
 * Maps each whole-byte integer format to its colour-sample layout; any other format gives nothing,
 * which callers must check.
 */
#include "engine/effects/ColorSamples.h"

namespace lumo {

std::optional<ColorSampleLayout> colorSampleLayout(PixelFormat format) {
  switch (format) {
    case PixelFormat::ie8g: return ColorSampleLayout{1, 1, 1};
    case PixelFormat::ie16g: return ColorSampleLayout{1, 2, 2};
    case PixelFormat::ie24RGB:
    case PixelFormat::ieCIELab: return ColorSampleLayout{3, 1, 3};
    // Three samples in four bytes, so the fourth is stepped over.
    case PixelFormat::ie32RGB: return ColorSampleLayout{3, 1, 4};
    case PixelFormat::ieCMYK: return ColorSampleLayout{4, 1, 4};
    case PixelFormat::ie48RGB: return ColorSampleLayout{3, 2, 6};
    default: return std::nullopt;
  }
}

}  // namespace lumo
