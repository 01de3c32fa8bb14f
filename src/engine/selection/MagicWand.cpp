/*
 * Converts the wand's percent tolerance to channel units and runs the similar-colour fill on the
 * composed picture.
 */
#include "engine/selection/MagicWand.h"

#include <algorithm>
#include <cmath>

#include "engine/paint/FloodFill.h"
#include "engine/selection/ComposedPicture.h"

namespace lumo {

// Clamped to 0 ... 100 first; 50 percent gives 127.5, rounded to 128.
int wandTolerance255(int percent) { return int(std::lround(std::clamp(percent, 0, 100) * 255 / 100.0)); }

SelectionMask magicWandShape(const LayerStack& stack, const QPoint& at, int tolerance) {
  return similarRegion(composedPicture(stack), at, wandTolerance255(tolerance));
}

}  // namespace lumo
