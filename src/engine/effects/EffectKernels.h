#pragma once
// The operations behind the effect kinds 1 ... 22, one function a kind, all with the same
// signature so that applyEffect can run them from a table. Each takes a bitmap in a
// working format (ie24RGB, or ie48RGB for the kinds that keep 16 bits: see
// WorkingFormat.h), with or without alpha, and returns a new bitmap in the same format.
// Colour kinds keep the size and the alpha; geometry kinds may change the size and carry
// the alpha along. The heavy ones look at `cancel` between steps and return a null
// bitmap once it is set. Settings come from the effect through its typed accessors. A
// kernel handed another format throws std::invalid_argument.
#include <atomic>
#include <vector>

#include <QSize>

#include "engine/effects/ImageEffect.h"
#include "engine/pixels/Bitmap.h"

namespace lumo::effects {

using Cancel = const std::atomic<bool>*;

// Tone curves, one lookup table a channel (16 bits kept).
Bitmap contrastBrightness(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap rgbBalance(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap gamma(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap colorCurve(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap levels(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap whiteBlackRange(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);

// Colour per pixel (all but the gradient map keep 16 bits).
Bitmap hsv(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap hsl(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap grayScaleBalance(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap gradientMap(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap replaceColor(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);

// Automatic tone corrections from the picture's histogram (8 bits).
Bitmap equalize(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap autoEnhance(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);

// Neighbourhood filters (user filter, morphology and sharpen keep 16 bits).
Bitmap userFilter(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap bumpMap(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap morphFilter(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap sharpen(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap smooth(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);

// Geometry (rotation, flips and crop keep 16 bits; resize and shadow work at 8).
Bitmap rotate(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap resize(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap softShadow(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);
Bitmap crop(const Bitmap& source, const ImageEffect& e, Cancel cancel = nullptr);

}  // namespace lumo::effects

namespace lumo {

// The margins a crop effect applies to a width x height picture: its four margins, each
// cut shortened so that at least one pixel column and row remain. Negative margins add
// canvas. The canvas-size command moves the other layers by `left` and `top`.
struct CropMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const CropMargins&, const CropMargins&) = default;
};
CropMargins appliedCropMargins(const ImageEffect& e, int width, int height);

// The weights of a user filter's kernel text ("USERFILTER_KERNEL"), row by row: its 9
// (3 x 3) or 25 (5 x 5) whole numbers, or the 3 x 3 identity when it holds neither.
std::vector<int> userFilterWeights(const QString& kernel);
// The size a resize effect gives a width × height picture: the picture's own size when
// the effect asks for none. Throws std::length_error when that size is too large.
QSize resizedSize(const ImageEffect& e, int width, int height);

}  // namespace lumo
