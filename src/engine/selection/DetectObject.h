#pragma once
#include <QRect>

#include "engine/layers/LayerStack.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

enum class DetectFailure { None, TooSmall, NothingFound, Failed };

// Rectangle-initialised foreground segmentation (5 iterations) of the composed picture
// within `rect` (picture pixels; the whole picture is first inset by one pixel on every
// side, so that there is background to learn from). The segmentation runs on the
// rectangle and a band around it, reduced to at most kDetectPixels, and its mask is
// brought back to full size with smooth edges. On failure the result is empty and
// `failure` says why.
inline constexpr double kDetectPixels = 1.5e5;
SelectionMask detectObject(const LayerStack& stack, QRect rect, DetectFailure* failure);

}  // namespace lumo
