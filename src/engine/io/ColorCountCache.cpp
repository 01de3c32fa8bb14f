/*
 * Recounts the colours only when no count is kept or the kept one is of another revision;
 * otherwise returns the kept count.
 */
#include "engine/io/ColorCountCache.h"

#include "engine/io/ImageInfo.h"

namespace lumo {

uint32_t ColorCountCache::count(uint64_t revision, const std::function<Bitmap()>& picture) {
  if (!kept_ || kept_->revision != revision) kept_ = Kept{revision, countDistinctColors(picture())};
  return kept_->colors;
}

}  // namespace lumo
