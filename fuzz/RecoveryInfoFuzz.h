#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

// Reads arbitrary bytes as the info kept beside a recovery copy. What reads back must
// write as a text that reads back as the same info; a difference aborts.
void fuzzRecoveryInfo(const uint8_t* data, size_t size);

// The writer's texts for names with every kind of character a file name can hold.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedRecoveryInfos();

}  // namespace lumo
