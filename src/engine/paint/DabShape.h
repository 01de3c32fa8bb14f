#pragma once
// The coverage of one dab: its shape at its size, with a soft edge, measured at a pixel
// centre that lies (dx, dy) from the dab's centre.
#include <cstdint>
#include <utility>
#include <vector>

#include <QPointF>
#include <QRect>

#include "engine/paint/BitmapPlacement.h"
#include "engine/paint/BrushOptions.h"

namespace lumo {

class SelectionMask;

// 0 ... 255: 255 inside, 0 outside; within `feathering` pixels of the edge it falls
// off evenly; without feathering an antialiased edge takes the share of the pixel inside,
// a hard one takes the pixel when its centre is inside.
uint8_t dabCoverage(const BrushOptions& options, double dx, double dy);

// A dab's coverage once for every pixel of its box, for dabs drawn on the pixel grid.
// The box is width × height pixels; the dab's centre lies at (width / 2, height / 2).
struct DabSprite {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // rows top-down
  std::vector<std::pair<int, int>> rows;  // each row's first and last covered column
};
DabSprite makeDabSprite(const BrushOptions& options);

// The bitmap pixels a dab at picture point `centre` may reach, clipped to the bitmap and
// to `selection`'s box when there is one. On a bitmap that lies on the pixel grid the
// centre moves onto the grid first, so that every dab of a stroke has the same pixels.
QRect placeDab(const BrushOptions& options, const BitmapPlacement& placement, const SelectionMask* selection,
               QPointF& centre);

}  // namespace lumo
