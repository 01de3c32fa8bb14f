#pragma once
#include "engine/layers/LayerStack.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

// Crops the picture to the selection's bounding box: the background keeps only that
// part, given an alpha plane in which what lies outside the selection becomes
// transparent (partly selected pixels partly); the other layers keep their place on the
// picture. False, changing nothing, when nothing selected lies on the background.
bool cropToSelection(LayerStack& stack, const SelectionMask& selection);

}  // namespace lumo
