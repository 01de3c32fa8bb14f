#pragma once
// Searches of a row of one-byte values for the first or last one that differs from a
// given value, eight bytes at a time: selection coverage, region states.
#include <cstdint>
#include <cstring>

namespace lumo {

// The first position of `s[from ... end)` whose byte is not `value`; `end` when none.
inline int firstOtherThan(const uint8_t* s, int from, int end, uint8_t value) {
  const uint64_t all = 0x0101010101010101ull * value;
  for (uint64_t v; from + 8 <= end; from += 8) {
    std::memcpy(&v, s + from, 8);
    if ((v ^= all) != 0) return from + (__builtin_ctzll(v) >> 3);
  }
  while (from < end && s[from] == value) ++from;
  return from;
}

// The last position of `s[from ... end)` whose byte is not `value`; `from - 1` when none.
inline int lastOtherThan(const uint8_t* s, int from, int end, uint8_t value) {
  const uint64_t all = 0x0101010101010101ull * value;
  for (uint64_t v; end - 8 >= from; end -= 8) {
    std::memcpy(&v, s + end - 8, 8);
    if ((v ^= all) != 0) return end - 1 - (__builtin_clzll(v) >> 3);
  }
  while (end > from && s[end - 1] == value) --end;
  return end - 1;
}

}  // namespace lumo
