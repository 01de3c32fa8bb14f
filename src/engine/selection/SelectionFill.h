#pragma once
// Filling the selected part of a layer: with a colour, a two-colour gradient, an alpha
// value or an alpha gradient. Partly selected pixels change by their share.
#include <QRect>

#include "engine/paint/BrushOptions.h"
#include "engine/pixels/Bitmap.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

enum class SelectionFillKind { Colour, Gradient, Alpha, AlphaGradient };

struct SelectionFill {
  SelectionFillKind kind = SelectionFillKind::Colour;
  TColor colour = clWhite;   // Colour; the start colour of a gradient
  TColor colour2 = clBlack;  // the end colour of a gradient
  GradientDirection direction = GradientDirection::Horizontal;  // Gradient
  uint8_t alpha = 255;       // Alpha; the start of an alpha gradient
  uint8_t alpha2 = 0;        // the end of an alpha gradient
  bool vertical = false;     // an alpha gradient runs top to bottom instead of left to right
};

// Fills the pixels of `bitmap` that `selection` (over the bitmap's pixels; null: all)
// covers. Gradients run across the selected part's bounding box. An alpha fill gives a
// bitmap without alpha an opaque plane first. Returns the area changed.
QRect fillSelection(Bitmap& bitmap, const SelectionMask* selection, const SelectionFill& fill);

}  // namespace lumo
