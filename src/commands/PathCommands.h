#pragma once
// The commands of the path tool's page: the selected paths made into a selection, into
// ordinary polylines, or painted along with the brush.
#include <vector>

#include "engine/paint/BrushOptions.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

class LayerStack;
class VersionModel;
struct NewLayerSettings;

// The selected paths, topmost first, and the layer the commands work on: walking down
// from the top, the first image layer met after a path becomes the current layer,
// selected alone; without one the current layer stays. Image layers above every path
// and layers of other kinds are passed over.
std::vector<int> pickPaths(LayerStack& stack);

// The polygons of `paths` as one selection of a picture of `width` × `height`. A
// selection lies on the picture, so the points are taken as they lie there, also those
// outside it.
SelectionMask selectionFromPaths(const LayerStack& stack, const std::vector<int>& paths, int width, int height);

// "Polyline from Path": beside every selected path, an ordinary polyline made from a
// copy of it with the polyline settings, added on top as one step. Returns their indices.
std::vector<int> polylinesFromPaths(VersionModel& version, const NewLayerSettings& settings, const QString& caption);

// "Brush Along the Path": each of `paths` one stroke of `brush` on the current layer
// (an image layer), through its points as they lie on the picture and back to the first
// for a closed path; all of them one step. False when there is nothing to paint on.
bool brushAlongPaths(VersionModel& version, const std::vector<int>& paths, const BrushOptions& brush,
                     const QString& caption);

}  // namespace lumo
