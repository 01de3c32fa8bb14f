/*
 * Answers nearest-palette-entry queries through a cache of 262144 cells, one per 4 × 4 × 4 block
 * of blue, green and red levels. The constructor checks the palette's size, marks every cell
 * unknown (-1) and orders entry indices by green. operator() runs search() once per cell, at the
 * cell's centre, and stores the index, so every colour in a cell gets the same entry.
 */
#include "engine/pixels/NearestColour.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace lumo {
namespace {
constexpr int kBits = 6;
constexpr int kShift = 8 - kBits;
constexpr size_t kCells = size_t(1) << (3 * kBits);
}  // namespace

NearestColour::NearestColour(std::vector<PaletteEntry> palette)
    : palette_(std::move(palette)), cache_(new std::atomic<int16_t>[kCells]) {
  // Indices are stored as int16_t, which caps the palette at 32768 entries.
  if (palette_.empty() || palette_.size() > size_t(std::numeric_limits<int16_t>::max()) + 1)
    throw std::invalid_argument("a palette to search holds 1 to 32768 entries");
  for (size_t i = 0; i < kCells; ++i) cache_[i].store(-1, std::memory_order_relaxed);
  byGreen_.resize(palette_.size());
  for (size_t i = 0; i < palette_.size(); ++i) byGreen_[i] = int16_t(i);
  // Stable, so entries of equal green keep their index order.
  std::stable_sort(byGreen_.begin(), byGreen_.end(),
                   [this](int16_t a, int16_t b) { return palette_[size_t(a)].g < palette_[size_t(b)].g; });
}

NearestColour::~NearestColour() = default;

int NearestColour::operator()(int b, int g, int r) const {
  // Blue's top 6 bits form the lowest part of the index, red's the highest.
  std::atomic<int16_t>& slot = cache_[size_t(b >> kShift) | size_t(g >> kShift) << kBits | size_t(r >> kShift) << (2 * kBits)];
  int index = slot.load(std::memory_order_relaxed);
  if (index < 0) {
    // Threads that meet here at once find the same entry.
    constexpr int centre = 1 << (kShift - 1);
    constexpr int cellMask = 0xFF & ~((1 << kShift) - 1);
    // Level 13 lies in the cell 12 ... 15 and is searched as 14.
    index = search((b & cellMask) | centre, (g & cellMask) | centre, (r & cellMask) | centre);
    slot.store(int16_t(index), std::memory_order_relaxed);
  }
  return index;
}

int NearestColour::search(int b, int g, int r) const {
  // Outwards from the entries of the nearest green, in both directions, until the green
  // difference alone is no better than the best found.
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  auto consider = [&](int16_t i) {
    const PaletteEntry& e = palette_[size_t(i)];
    const int db = b - e.b, dg = g - e.g, dr = r - e.r;
    const int d = db * db + dg * dg + dr * dr;
    if (d < bestDistance || (d == bestDistance && i < best)) {
      bestDistance = d;
      best = i;
    }
  };
  const auto start = std::lower_bound(byGreen_.begin(), byGreen_.end(), g,
                                      [this](int16_t i, int green) { return palette_[size_t(i)].g < green; });
  for (auto up = start; up != byGreen_.end(); ++up) {
    const int dg = palette_[size_t(*up)].g - g;
    // The green difference squared is a lower bound on the distance and only grows further along;
    // > rather than >= still lets an equal distance with a lower index win.
    if (dg * dg > bestDistance) break;
    consider(*up);
  }
  for (auto down = start; down != byGreen_.begin();) {
    --down;
    const int dg = g - palette_[size_t(*down)].g;
    if (dg * dg > bestDistance) break;
    consider(*down);
  }
  return best;
}

}  // namespace lumo
