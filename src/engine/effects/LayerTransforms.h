#pragma once
// The pixel work of the layer transform commands on one layer's bitmap: a free turn of
// the background onto a canvas that holds it all, the transparent border cut away and
// the corners rounded off.
#include "engine/layers/LayerKinds.h"
#include "engine/layers/LayerStack.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

// `bitmap` turned about its centre by `degrees` clockwise with bicubic sampling, on a
// canvas just large enough to hold the whole turned picture; the corners it leaves are
// transparent.
Bitmap turnedOnGrownCanvas(const Bitmap& bitmap, double degrees);

// Turns the background of `stack` that way; the layers above move by half the growth, so
// they stay over the same part of the picture. Throws as the pixel work does, leaving
// `stack` as it was.
void turnBackground(LayerStack& stack, double degrees);

// The rows and columns of `bitmap` holding any pixel that is not fully transparent
// (bitmap pixels); the whole bitmap when it has no alpha, empty when all is transparent.
QRect opaqueBox(const Bitmap& bitmap);

// Cuts the fully transparent rows and columns from the edges of the layer's bitmap. The
// content stays where it was on the picture: the layer's position and size shrink by
// what was cut, at the scale the layer is drawn. False, changing nothing, when there is
// no such border or nothing but it.
bool cropTransparentBorder(ImageLayer& layer);

// Makes the corners of `bitmap` transparent outside quarter ellipses of radii `rx` and
// `ry` (pixels), their edge smoothed; gives it an alpha plane when it has none. Radii of
// 0 change nothing.
void roundCorners(Bitmap& bitmap, int rx, int ry);

}  // namespace lumo
