#pragma once
#include <vector>

#include <QPointF>

#include "engine/selection/SelectionMask.h"

namespace lumo {

// Each closed outline of the selection at half coverage, islands and holes alike, as
// the centres of its edge pixels in order around it (picture coordinates).
std::vector<std::vector<QPointF>> selectionContours(const SelectionMask& selection);

}  // namespace lumo
