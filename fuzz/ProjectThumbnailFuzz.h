#pragma once
#include <cstddef>
#include <cstdint>

namespace lumo {

// Feeds arbitrary bytes to the thumbnailer's reader at a tiny and at a usual size. Whatever
// the bytes, it must return a picture that fits the size, or none (never crash, hang or
// allocate beyond its caps); a picture that does not fit aborts.
void fuzzProjectThumbnail(const uint8_t* data, size_t size);

}  // namespace lumo
