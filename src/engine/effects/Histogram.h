#pragma once
#include <array>
#include <bit>
#include <cstdint>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// The channels of a histogram, numbered as the colour curve and levels effects number
// theirs: the luminance (0.299 R + 0.587 G + 0.114 B) or one primary.
enum class HistogramChannel : int { Luminance = 0, Red = 1, Green = 2, Blue = 3 };

// How many pixels of the picture lie at each level 0 ... 255 of `channel`. Pictures of
// any format are read at 8 bits a channel, as 24-bit RGB.
std::array<uint32_t, 256> levelHistogram(const Bitmap& picture, HistogramChannel channel);

// The histograms the histogram box shows, as a set: the luminance as levelHistogram
// counts it, the three primaries, and the hue (0 ... 359 degrees of the hue/saturation/
// value model, in 256 equal steps).
enum HistogramKind : unsigned { hkGray = 1, hkRed = 2, hkGreen = 4, hkBlue = 8, hkHue = 16 };
constexpr unsigned kAllHistogramKinds = hkGray | hkRed | hkGreen | hkBlue | hkHue;

struct HistogramCounts {
  std::array<std::array<uint32_t, 256>, 5> levels{};  // in the order of the kinds' bits
  std::array<uint32_t, 256>& of(HistogramKind kind) { return levels[size_t(std::countr_zero(unsigned(kind)))]; }
  const std::array<uint32_t, 256>& of(HistogramKind kind) const {
    return levels[size_t(std::countr_zero(unsigned(kind)))];
  }
};

// The histograms of `kinds` over the picture, counted in one pass. Only what shows is
// counted: fully transparent pixels are left out, and so are grey pixels from the hue,
// which they have none of.
HistogramCounts countHistograms(const Bitmap& picture, unsigned kinds);

}  // namespace lumo
