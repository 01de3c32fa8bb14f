#pragma once
// Lining layers up: the twelve alignments of layers to each other's edges and centres or
// to the canvas, and spreading them with equal gaps between them.
#include <vector>

#include "engine/layers/LayerStack.h"

namespace lumo {

enum class LayerAlignment {
  // To the edges and centres of the selection's bounding box.
  ilaAlignLeftEdges, ilaAlignRightEdges, ilaAlignTopEdges, ilaAlignBottomEdges,
  ilaAlignVerticalCenters,    // the same x centre
  ilaAlignHorizontalCenters,  // the same y centre
  // To the canvas (the background's rectangle).
  ilaAlignToLeft, ilaAlignToRight, ilaAlignToTop, ilaAlignToBottom,
  ilaAlignToVerticalCenter, ilaAlignToHorizontalCenter,
};

// Moves `layers` (indices into `stack`) as `how` says; sizes stay.
void alignLayers(LayerStack& stack, const std::vector<int>& layers, LayerAlignment how);

// Spreads `layers` with equal gaps along y (`vertical`) or x. They are ordered by their
// position, each taken in index order: appended when it is not before the last, put
// first when it is not after the first, else after the first place whose layer is not
// after it and whose next one is. Over the selection the first keeps its place and the
// gap divides what the layers leave free between the outer edges; over the canvas
// (`toCanvas`) the first starts at 0 and the gap divides the background's extent. The gap
// is rounded halves to even. Fewer than two layers stay as they are.
void equalGaps(LayerStack& stack, const std::vector<int>& layers, bool vertical, bool toCanvas);

}  // namespace lumo
