#pragma once
// The geometry of a whole version: every layer turns, mirrors or scales with the
// background (layer 0) and keeps its place on it. Each works on a copy of the stack and
// changes `stack` only once everything succeeded; a result too large throws
// std::length_error, memory running out std::bad_alloc.
#include "engine/effects/EffectsList.h"
#include "engine/layers/LayerStack.h"

namespace lumo {

// A quarter turn of the picture. Layers that are not image layers are converted to
// image layers first; a layer's rotation and flip stay properties and are carried
// over, so every layer looks as it did, turned.
void rotateImage(LayerStack& stack, bool clockwise);

// The picture mirrored left to right, or top to bottom. Layers as for rotateImage.
void flipImage(LayerStack& stack, bool horizontal);

// The picture resampled to width x height. Sizes and rotations of the image layers are
// fixed first; the background is resampled with the fast linear filter; the other layers
// scale by cx = width / old width and cy = height / old height: positions and widths by
// cx, heights by cy, font sizes, border and line widths and line ends by cx (a width
// above 0 stays at least 1), and the points of lines in picture coordinates; the sizes
// are fixed again at the end. Nothing happens to a stack without background pixels.
void resizeImage(LayerStack& stack, int width, int height);

// The crop effects applied in order to the background; the other layers move by what
// was cut at the left and top (a negative margin adds canvas and moves them right or
// down), so they stay where they were on the picture.
void cropCanvas(LayerStack& stack, const EffectsList& crops);

}  // namespace lumo
