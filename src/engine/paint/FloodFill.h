#pragma once
// The fill tool's work: the contiguous region of similar colour around a pixel of a
// layer, filled with a colour or given an alpha. Similar means every channel (red,
// green, blue, and alpha where the layer has it) within the tolerance of the clicked
// pixel, on the 0 ... 255 scale; the region grows through the four neighbours of each
// pixel and, when there is a selection, only through selected pixels (a partly
// selected pixel changes by its share).
#include <functional>

#include <QPoint>
#include <QRect>

#include "engine/layers/LayerKinds.h"
#include "engine/pixels/PixelFormat.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

enum class FillMode { Colour, Alpha };

struct FillOptions {
  FillMode mode = FillMode::Colour;
  TColor colour = clWhite;  // the colour a colour fill gives, made opaque
  uint8_t alpha = 255;      // the alpha an alpha fill gives
  int tolerance = 0;        // 0 ... 255
};

// Fills the region around bitmap pixel `seed` of `layer` (nothing when it lies outside
// the bitmap or outside the selection). `selection` is in picture pixels and may be
// null. An alpha fill gives a bitmap without alpha an opaque alpha plane first.
// `beforeWrite` is told of each run of a row before it is written. Returns the bitmap
// area changed.
QRect floodFill(ImageLayer& layer, const QPoint& seed, const SelectionMask* selection, const FillOptions& options,
                const std::function<void(const QRect&)>& beforeWrite = {});

// The same search on `bitmap` alone, as the magic wand makes it: the region around
// `seed` as a mask of the bitmap's size, 255 inside; empty when `seed` lies outside.
SelectionMask similarRegion(const Bitmap& bitmap, const QPoint& seed, int tolerance);

}  // namespace lumo
