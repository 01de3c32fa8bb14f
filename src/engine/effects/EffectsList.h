#pragma once
#include <atomic>
#include <vector>

#include <QString>

#include "engine/effects/ImageEffect.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

class SelectionMask;

// An ordered chain of effects, each with its own enabled flag (ImageEffect::enabled):
// the batch converter's operations, or the one effect a preset puts on a layer.
struct EffectsList {
  std::vector<ImageEffect> entries;

  // The enabled entries applied in order (applyEffect); a null bitmap when cancelled.
  Bitmap apply(const Bitmap& source, const SelectionMask* within = nullptr,
               const std::atomic<bool>* cancel = nullptr) const;
};

// One line of English that says what an effect does, for logs: the kind's name and its
// settings, e.g. "Contrast/Brightness: contrast 20, brightness -5". Flags show by their
// name when set; choices by their name ("filter Fast Linear").
QString describeEffect(const ImageEffect& effect);

}  // namespace lumo
