#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// The nearest entry of a palette (up to 32768 entries) to a colour, by squared distance
// in blue, green and red, ties going to the lower index. Searched once per cell of 6 bits
// a channel (at the cell's centre) and remembered: a photo touches far fewer cells than
// it has pixels. Several threads may ask at once.
class NearestColour {
 public:
  explicit NearestColour(std::vector<PaletteEntry> palette);
  ~NearestColour();

  int operator()(const uint8_t* bgr) const { return (*this)(bgr[0], bgr[1], bgr[2]); }
  int operator()(int b, int g, int r) const;
  const std::vector<PaletteEntry>& palette() const { return palette_; }

 private:
  int search(int b, int g, int r) const;

  std::vector<PaletteEntry> palette_;
  std::vector<int16_t> byGreen_;  // entry indices in order of green
  std::unique_ptr<std::atomic<int16_t>[]> cache_;
};

}  // namespace lumo
