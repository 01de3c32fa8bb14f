#pragma once
// Making what a layer's properties do to its look part of its pixels: its flip, its
// size and its rotation. The layer looks the same afterwards; its bitmap simply holds
// what used to be done while drawing. Also the pixel moves these and the geometry
// commands use, each keeping the bitmap's pixel format as the effects do (WorkingFormat.h).
#include <vector>

#include "engine/layers/LayerStack.h"
#include "engine/render/ResampleFilter.h"

namespace lumo {

// The bitmap turned a quarter turn, without resampling.
Bitmap quarterTurned(const Bitmap& bitmap, bool clockwise);
// The bitmap mirrored left to right and/or top to bottom.
Bitmap mirrored(const Bitmap& bitmap, bool horizontal, bool vertical);
// The bitmap resampled to width x height with `filter`.
Bitmap resampled(const Bitmap& bitmap, int width, int height, ResampleFilter filter);

// Mirrors the bitmap by the layer's flip and clears the flip.
void bakeLayerFlip(ImageLayer& layer);
// Resamples the bitmap to the layer's size, with the filter the layer is drawn with.
void fixLayerSize(ImageLayer& layer);
// Turns the pixels by the layer's rotation (its flip goes along): the layer becomes the
// turned picture's bounding box, unrotated and unflipped, with transparent corners.
void fixLayerRotation(ImageLayer& layer);
// Both, for every image layer of the stack.
void fixLayerSizesAndRotations(LayerStack& stack);

// Makes the layers `indices` image layers whose flip is in their pixels: other kinds
// are converted (drawn at twice their size, transparent border cut off). With
// `fixAllFirst` the sizes and rotations of all image layers are fixed before. The
// selected layers and the current layer stay as they were.
void rasterizeLayers(LayerStack& stack, const std::vector<int>& indices, bool fixAllFirst);

}  // namespace lumo
