#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

// Reads arbitrary bytes as the makers' release-version page and as their change list,
// the two pages the update check takes from the network. The readers must return
// whatever the bytes; a page that reads gives a digest of 32 bytes or none, its release
// numbers survive their display form, and the change list holds no empty line and no
// line break. A difference aborts.
void fuzzReleasePages(const uint8_t* data, size_t size);

// Pages as the makers' server publishes them: newer, equal, older and compulsory
// releases, with and without a digest, with CR LF or LF, a byte-order mark, change
// lists with empty lines and markup.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedReleasePages();

}  // namespace lumo
