#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

// Reads arbitrary bytes as a colour category's palette file. The reader must return
// whatever the bytes (never crash, hang or keep more colours than a category holds), and
// the palette written from what was read must read back as the same colours and be
// written again byte for byte; a difference aborts.
void fuzzPaletteReader(const uint8_t* data, size_t size);

// Palettes as the program writes them, the delivered categories, and the other line ends
// and spellings that files from elsewhere use.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedPalettes();

}  // namespace lumo
