#pragma once
// The background fitted to layers: "Reveal All" and "Crop to Selected". The new area is
// opaque in `fill`; the other layers keep their place on the picture.
#include "engine/layers/LayerStack.h"

namespace lumo {

// Enlarges the background so that every layer lies inside it; never reduces it. False
// when every layer lies inside already.
bool revealAllLayers(LayerStack& stack, TColor fill);

// Enlarges or reduces the background to the bounds of the selected layers (the
// background counts). False when none is selected.
bool cropToSelectedLayers(LayerStack& stack, TColor fill);

}  // namespace lumo
