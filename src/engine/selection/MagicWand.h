#pragma once
#include <QPoint>

#include "engine/layers/LayerStack.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

// The magic wand's shape: the contiguous block of colours around picture pixel `at` on
// the composed picture, every channel within `tolerance` percent (0 ... 100) of the
// clicked pixel's, grown through the four neighbours of each pixel. Empty outside the
// picture.
SelectionMask magicWandShape(const LayerStack& stack, const QPoint& at, int tolerance);

// The tolerance in percent on the 0 ... 255 scale the channels are compared on.
int wandTolerance255(int percent);

}  // namespace lumo
