#pragma once
// Data hidden in the pixels of a picture, kept by every lossless save.
//
// The scheme: one bit in the lowest bit of each colour sample, the samples taken row by
// row from the top, in memory order within a row (a 16-bit sample gives the lowest bit
// of its value); alpha, the unused byte of 32-bit RGB and row padding are never touched.
// The bits make bytes most significant bit first, and the bytes are
//
//   0 ... 3    the signature "LmHt"
//   4 ... 7    the length n of the data, little endian
//   8 ... 11   the CRC-32 of the data (as zlib computes it), little endian
//   12 ...     the n bytes of the data
//
// A picture of S colour samples holds S / 8 - 12 bytes of data: its space. Reading checks
// the signature, refuses a length above the space before reading anything more, and
// checks the sum, so a picture without hidden data, or whose data a lossy save or an
// edit damaged, gives nothing rather than noise. 1-bit, palette and float pixels have no
// space: a changed lowest bit would change their colours visibly or not survive.
#include <cstddef>
#include <optional>

#include <QByteArray>

#include "engine/pixels/Bitmap.h"

namespace lumo {

// Bytes of data `picture` can hide; 0 when none fit.
size_t hiddenDataSpace(const Bitmap& picture);

// The data hidden in `picture`, or nothing when it holds none that is whole.
std::optional<QByteArray> readHiddenData(const Bitmap& picture);

// Hides `data` in `picture`, replacing what was hidden before. False, with the picture
// unchanged, when the data is larger than the space.
bool writeHiddenData(Bitmap& picture, const QByteArray& data);

}  // namespace lumo
