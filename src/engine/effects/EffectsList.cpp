/*
 * Runs the enabled effects in order, each on the previous result; a null result stops the chain
 * and returns null.
 */
#include "engine/effects/EffectsList.h"

#include "engine/effects/ApplyEffect.h"

namespace lumo {

Bitmap EffectsList::apply(const Bitmap& source, const SelectionMask* within, const std::atomic<bool>* cancel) const {
  Bitmap picture = source;
  for (const ImageEffect& effect : entries) {
    if (!effect.enabled) continue;
    picture = applyEffect(effect, picture, within, cancel);
    if (picture.isNull()) return {};
  }
  return picture;
}

}  // namespace lumo
