/*
 * Patches a reduced bitmap by point sampling instead of averaging. Each block of factor by factor
 * source pixels that the changed area touches gets the source pixel nearest its centre, in colour
 * and, when present, alpha. One reduced row is handled per parallel task.
 */
#include "engine/view/QuickReduce.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/render/ReduceBitmap.h"
#include "platform/ParallelFor.h"

namespace lumo {

void sampleReducedInto(const Bitmap& source, int factor, const QRect& changed, Bitmap& reduced) {
  const QRect blocks = blocksTouching(source, factor, changed, reduced);
  if (blocks.isEmpty()) return;
  // Taken once here, so that the threads below write to planes nobody shares.
  uint8_t* const bits = reduced.mutableBits();
  uint8_t* const alphaBits = reduced.hasAlpha() ? reduced.mutableAlphaBits() : nullptr;
  std::atomic<bool> opaque = true;
  parallelFor(size_t(blocks.height()), [&](size_t i) {
    const int by = blocks.top() + int(i);
    // The sample lies factor / 2 into the block and is clamped to the last source row or column
    // for partial edge blocks: with factor 4 and a source 10 rows high, block row 2 reads row
    // min(9, 10) = 9.
    const int y = std::min(source.height() - 1, by * factor + factor / 2);
    const uint8_t* row = source.scanline(y);
    uint8_t* out = bits + reduced.rowBytes() * size_t(by);
    for (int bx = blocks.left(); bx <= blocks.right(); ++bx)
      std::memcpy(out + bx * 3, row + std::min(source.width() - 1, bx * factor + factor / 2) * 3, 3);
    if (!alphaBits) return;
    const uint8_t* alphaRow = source.alphaScanline(y);
    uint8_t* alphaOut = alphaBits + reduced.alphaRowBytes() * size_t(by);
    bool rowOpaque = true;
    for (int bx = blocks.left(); bx <= blocks.right(); ++bx) {
      alphaOut[bx] = alphaRow[std::min(source.width() - 1, bx * factor + factor / 2)];
      rowOpaque = rowOpaque && alphaOut[bx] == 255;
    }
    if (!rowOpaque) opaque = false;
  });
  if (alphaBits && !opaque) reduced.setAlphaFull(false);
}

}  // namespace lumo
