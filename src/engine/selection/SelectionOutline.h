#pragma once
#include <cstdint>
#include <vector>

#include <QLine>
#include <QRectF>
#include <QSize>

#include "engine/selection/SelectionMask.h"

namespace lumo {

// The edges of a selection at `threshold` (a pixel is inside when its coverage is at
// least that): horizontal and vertical lines along pixel borders in picture coordinates
// (a line at x runs between the pixels x - 1 and x), each the longest run of such
// borders. Holes have their own edges; a selection that reaches the picture's border
// has its edge there.
std::vector<QLine> selectionOutline(const SelectionMask& selection, uint8_t threshold = 128);

// The selection as it falls on a layer drawn at `layerRect` (picture coordinates) from
// `pixels` pixels: each layer pixel takes the coverage of the picture pixel under its
// centre, none where the layer lies outside the selection's picture.
SelectionMask selectionInLayer(const SelectionMask& selection, const QRectF& layerRect, QSize pixels);

}  // namespace lumo
