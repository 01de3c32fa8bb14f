#pragma once
// The coverage of one dab: its shape at its size, with a soft edge, measured at a pixel
// centre that lies (dx, dy) from the dab's centre.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/paint/BrushOptions.h"

namespace lumo {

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

}  // namespace lumo
