#pragma once
// The colour picker's two jobs: the colour of the composed picture at a pixel, and the
// replacement of one colour by another on a layer.
#include <functional>

#include <QPoint>
#include <QRect>

#include "engine/layers/LayerKinds.h"
#include "engine/layers/LayerStack.h"

namespace lumo {

// The colour of the picture composed at full resolution at `picture`, without the
// chessboard; `background` where the picture is fully transparent or outside it.
TColor pickedColour(const LayerStack& stack, const QPoint& picture, TColor background);

// Replaces on `layer` every pixel whose red, green and blue each lie within `tolerance`
// (0 ... 255) of `from` by `to`, keeping its alpha; `beforeWrite` is told of each run of
// a row before it is written. Returns the bitmap area changed.
QRect replaceColour(ImageLayer& layer, TColor from, TColor to, int tolerance,
                    const std::function<void(const QRect&)>& beforeWrite = {});

}  // namespace lumo
