#pragma once
// The crop and the warps applied to one image layer of a version. Areas are in the
// layer's bitmap pixels. Cropping the background crops the whole version: the other
// layers keep their place on the picture.
#include <QRect>

#include "engine/effects/GridWarp.h"
#include "engine/effects/Projective.h"
#include "engine/layers/LayerStack.h"

namespace lumo {

// `area` of layer `index`'s bitmap (clipped to it) becomes the layer. Throws
// std::invalid_argument when the layer is not an image layer or nothing of it is left.
void cropLayer(LayerStack& stack, int index, const QRect& area);

// The quadrilateral `quad` of layer `index`'s bitmap straightened into a rectangle
// (perspectiveCrop). A layer above the background takes the quadrilateral's box's
// place; the background's other layers move by that box's left and top.
void perspectiveCropLayer(LayerStack& stack, int index, const Quad& quad);

// Layer `index`'s bitmap warped by `surface` (gridWarp).
void warpLayer(LayerStack& stack, int index, const WarpSurface& surface);

}  // namespace lumo
