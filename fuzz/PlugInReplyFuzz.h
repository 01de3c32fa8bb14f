#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

// Reads arbitrary bytes as the header of the block a filter helper shared with the
// editor: as the editor reads a helper's reply, and as the helper checks the rows the
// request describes. A reply taken as done must keep every rule of the plug-in header,
// and rows said to fit must lie inside the block; anything else aborts.
void fuzzPlugInReply(const uint8_t* data, size_t size);

// Headers as the helper writes them for plug-ins of every kind of setting, for ones
// that break the rules, and with each status a helper can report.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedPlugInReplies();

}  // namespace lumo
