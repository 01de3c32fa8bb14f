#pragma once
// The number of distinct colours of a version's picture, counted once and kept until the
// picture changes: counting 24 megapixels takes longer than opening the information
// dialog may, so a version keeps one of these beside its layers.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/pixels/Bitmap.h"

namespace lumo {

class ColorCountCache {
 public:
  // The count for the picture as it stands at `revision`, a number that changes whenever
  // the version's pixels or layers do (the history's revision, an edit counter). The
  // picture is made by `picture` and counted only when no count of that revision is kept.
  uint32_t count(uint64_t revision, const std::function<Bitmap()>& picture);
  // Forgets the count, for a change that no revision tells.
  void invalidate() { kept_.reset(); }

 private:
  struct Kept {
    uint64_t revision;
    uint32_t colors;
  };
  std::optional<Kept> kept_;
};

}  // namespace lumo
