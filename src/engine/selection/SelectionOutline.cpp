/*
 * Turns a selection mask into outline lines and resamples it onto a layer's pixel grid. The
 * outline scans the horizontal border above each row, merging neighbouring edge segments into one
 * line, while vertical runs stay open across rows in openSince and close at the first row where
 * their edge stops. Resampling maps each layer pixel's centre to a picture pixel and reads its
 * coverage.
 */
#include "engine/selection/SelectionOutline.h"

#include <cmath>

namespace lumo {

std::vector<QLine> selectionOutline(const SelectionMask& selection, uint8_t threshold) {
  const int w = selection.width(), h = selection.height();
  std::vector<QLine> lines;
  // at() gives 0 off the mask, so row -1, row h, column -1 and column w read as not selected,
  // which puts edges on the picture's border.
  auto inside = [&](int x, int y) { return selection.at(x, y) >= threshold; };
  // Vertical runs stay open from row to row: the row where the run at each x began.
  std::vector<int> openSince(size_t(w) + 1, -1);
  auto closeVertical = [&](int x, int y) {
    if (openSince[size_t(x)] < 0) return;
    lines.emplace_back(x, openSince[size_t(x)], x, y);
    openSince[size_t(x)] = -1;
  };
  // y reaches h so the bottom border of the last row is compared with the row below the mask.
  for (int y = 0; y <= h; ++y) {
    // The border above row y, as horizontal runs.
    int runStart = -1;
    // x reaches w, where edge is false, so a run touching the right side still closes.
    for (int x = 0; x <= w; ++x) {
      const bool edge = x < w && inside(x, y - 1) != inside(x, y);
      if (edge && runStart < 0) runStart = x;
      if (!edge && runStart >= 0) {
        lines.emplace_back(runStart, y, x, y);
        runStart = -1;
      }
    }
    // The borders left of each pixel of row y.
    for (int x = 0; x <= w; ++x) {
      // At y == h no edge exists, so every vertical run still open closes on the bottom border.
      const bool edge = y < h && inside(x - 1, y) != inside(x, y);
      if (edge && openSince[size_t(x)] < 0) openSince[size_t(x)] = y;
      if (!edge) closeVertical(x, y);
    }
  }
  return lines;
}

SelectionMask selectionInLayer(const SelectionMask& selection, const QRectF& layerRect, QSize pixels) {
  SelectionMask mask(pixels.width(), pixels.height());
  if (pixels.isEmpty()) return mask;
  // Example: a layerRect 10 wide drawn from 5 pixels gives sx 2, so layer column 0 samples picture
  // column floor(left + 1).
  const double sx = layerRect.width() / pixels.width(), sy = layerRect.height() / pixels.height();
  std::vector<int> columns(size_t(pixels.width()));
  // Columns are the same for every row, so they are computed once.
  for (int x = 0; x < pixels.width(); ++x) columns[size_t(x)] = int(std::floor(layerRect.x() + (x + 0.5) * sx));
  for (int y = 0; y < pixels.height(); ++y) {
    const int py = int(std::floor(layerRect.y() + (y + 0.5) * sy));
    uint8_t* row = mask.mutableRow(y);
    for (int x = 0; x < pixels.width(); ++x) row[x] = selection.at(columns[size_t(x)], py);
  }
  return mask;
}

}  // namespace lumo
