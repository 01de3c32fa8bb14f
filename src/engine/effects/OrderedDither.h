#pragma once
// The 8 x 8 Bayer matrix of ordered dithering: thresholds that spread over every 8 x 8
// tile so that a flat tone becomes an even pattern.
#include <array>
#include <cstdint>

namespace lumo::effects {

inline constexpr int kDitherSize = 8;

// The rank (0 ... 63) of each cell of the tile.
inline constexpr std::array<std::array<uint8_t, kDitherSize>, kDitherSize> kBayer8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

inline int bayerRank(int x, int y) { return kBayer8[size_t(y & 7)][size_t(x & 7)]; }

}  // namespace lumo::effects
