#pragma once
#include "engine/pixels/Bitmap.h"

namespace lumo {

// The precision a kind's kernel works at: 8 bits a channel (ie24RGB) or 16 (ie48RGB).
enum class KernelDepth { Bits8, Bits16 };

// What every effect does with every pixel format, decided here once:
// - 24-bit RGB is worked on as it is.
// - 48-bit RGB and 16-bit grey are worked on at 16 bits by the kinds that can (the tone
//   curves, HSV, HSL, grey balance, colour replacement, user filter, morphology,
//   sharpen, rotation, flips and crop) and through 24-bit RGB by the others; 48-bit
//   stays 48-bit either way.
// - Grey pictures (1-bit excepted: 8 and 16-bit grey, float grey) stay grey when every
//   pixel of the result is still neutral, as with contrast, levels, curves on all
//   channels, sharpening or geometry; a kind that brings colour in makes them RGB (16-bit
//   grey becomes 48-bit when worked on at 16 bits, otherwise 24-bit).
// - 32-bit RGB, CMYK and CIELab pictures are worked on as 24-bit RGB and keep their
//   format.
// - Palette and 1-bit pictures become 24-bit RGB: their few colours cannot hold the
//   result of a photo operation.
// - The alpha plane is left alone by conversions; kernels keep it or move it with the
//   pixels.
Bitmap toWorkingFormat(const Bitmap& source, KernelDepth depth);
Bitmap fromWorkingFormat(const Bitmap& result, PixelFormat sourceFormat);

}  // namespace lumo
