#pragma once
#include "batch/BatchSettings.h"
#include "engine/effects/EffectsList.h"

namespace lumo {

// The operations the options ask for, in this order: resize, rotation or flip,
// contrast and brightness, automatic enhancement (tone mapping, then enhance contrast),
// automatic sharpening, denoise, soft shadow, the custom effect, the border. Values
// beyond a control's range count as its nearer bound; a size or percent of 0 or less
// resizes nothing.
EffectsList operationChain(const BatchSettings& settings);

}  // namespace lumo
