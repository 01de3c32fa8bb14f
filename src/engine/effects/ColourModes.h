#pragma once
// The colour mode of a version: the pixel format its image layers are kept in.
#include <vector>

#include "engine/layers/LayerStack.h"

namespace lumo {

// Converts the pixels of every image layer to `mode`; layers of other kinds keep theirs.
// Returns the indices of the layers whose pixels changed.
std::vector<int> convertImageLayers(LayerStack& layers, PixelFormat mode);

// Gives image layer `index` the pixel format of the background layer. True when its
// pixels changed; nothing happens to other kinds or without a background.
bool matchBackgroundFormat(LayerStack& layers, int index);

}  // namespace lumo
