#pragma once
#include "engine/layers/LayerStack.h"

namespace lumo {

// The picture as the user sees it, every visible layer composed, in 24-bit RGB with an
// alpha plane where it is not opaque: what the magic wand and object detection look at.
// A lone background drawn as it is gives its own pixels without a copy.
Bitmap composedPicture(const LayerStack& stack);

}  // namespace lumo
