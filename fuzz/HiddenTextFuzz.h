#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

// Reads hidden data from a picture whose pixels are the input: the first byte chooses the
// format (24-bit, 32-bit, 8-bit grey, 16-bit grey, 48-bit, CMYK, palette, float), the
// second the width (1 ... 64), the rest are the rows. Whatever the pixels, reading must
// return without reading past them; data it finds must decode as text and hide again
// unchanged, and hiding the input's own bytes must read back as they were.
void fuzzHiddenText(const uint8_t* data, size_t size);

// Pictures in each format with texts hidden by the writer (Windows-1252, marked UTF-8,
// empty, filling the space), and plain ones.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedHiddenTexts();

}  // namespace lumo
