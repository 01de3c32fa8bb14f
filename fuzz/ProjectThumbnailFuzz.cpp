/*
 * Asks projectThumbnail for edges of 3 and 256 pixels and aborts when a non-null picture is wider
 * or taller than the edge.
 */
#include "ProjectThumbnailFuzz.h"

#include <cstdlib>

#include "document/ProjectThumbnail.h"

namespace lumo {

void fuzzProjectThumbnail(const uint8_t* data, size_t size) {
  for (int edge : {3, 256}) {
    const QImage image = projectThumbnail(data, size, edge);
    if (!image.isNull() && (image.width() > edge || image.height() > edge)) std::abort();
  }
}

}  // namespace lumo
