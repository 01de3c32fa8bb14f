#pragma once
// Shapes and paths turned into ordinary polylines ("Convert to Polyline", "Polyline
// from Path").
#include <memory>

#include "engine/layers/LayerKinds.h"
#include "engine/layers/NewLayerDefaults.h"

namespace lumo {

// The polyline of a shape's outline, closed, with every property the kinds share; a
// polyline comes back as a copy; other kinds give null.
std::unique_ptr<PolylineLayer> convertToPolylineLayer(const Layer& layer);

// What a path's copy gets to become an ordinary polyline: path flag cleared, border,
// fill and closing from the polyline settings, no name, solid line, normal blend.
void makePolylineFromPath(PolylineLayer& layer, const NewLayerSettings& settings);

}  // namespace lumo
