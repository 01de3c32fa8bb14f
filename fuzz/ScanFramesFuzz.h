#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>

namespace lumo {

struct FrameFormat;

// Reads arbitrary bytes as the frames a scanner driver sends: each frame a 10-byte
// header (kind, depth, pixels a line, bytes a line, lines, then the count of data bytes
// that follow; the numbers 16-bit little-endian) and its data, handed over in blocks of
// odd sizes. A picture that comes out must be as wide as the first frame, and progress
// must stay within -1 ... 1. A difference aborts.
void fuzzScanFrames(const uint8_t* data, size_t size);

// One frame in that form.
QByteArray scanFrameBytes(const FrameFormat& format, const QByteArray& data);

// Scans as drivers send them: grey, colour, line art, 16 bits, three passes in two
// orders, padded lines and a hand scanner of unknown height.
std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedScans();

}  // namespace lumo
