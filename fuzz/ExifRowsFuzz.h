#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

// Types the input's lines (UTF-8) into the 61 EXIF rows of a camera's parameters, in the
// locale its first byte chooses (English or German), and writes them back. A refused
// write must leave the parameters as they were; an accepted one must show its values
// again as texts that write back to the same values, and must save as a small JPEG (or
// say why not).
void fuzzExifRows(const uint8_t* data, size_t size);

// The rows of a camera photo as the dialog shows them, and with typical edits: numbers
// with fractions, emptied cells, Unicode texts, numbers out of range.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedExifRows();

}  // namespace lumo
