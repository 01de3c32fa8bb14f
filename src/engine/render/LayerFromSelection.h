#pragma once
// "Layer via Copy" and "Layer via Cut": the part of an image layer under the selection
// becomes a layer of its own.
#include <memory>

#include "engine/layers/LayerKinds.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

// The pixels of `layer` (an image layer drawn at its bitmap's size, not turned) under
// `selection` (over the picture), weighted by the selection's coverage, as an image layer
// placed where they were; null when the selection does not meet the layer. With `cut`
// the selected pixels become transparent in `layer` (which gains an alpha plane).
std::unique_ptr<ImageLayer> layerFromSelection(ImageLayer& layer, const SelectionMask& selection, bool cut);

}  // namespace lumo
