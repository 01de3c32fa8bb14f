#pragma once
// The thumbnail of a project file as the desktop's file managers ask for it: the
// picture stored in the first version block, from bytes nobody vouches for. Only the
// block's head and that picture are read, and every size is checked before anything
// is made for it.
#include <cstddef>
#include <cstdint>

#include <QImage>
#include <QString>

namespace lumo {

// The head and the stored picture of the first block must lie in this many first bytes
// (a stored thumbnail is a few hundred kilobytes; this bounds what a forged head can ask).
constexpr size_t kThumbnailReadWindow = size_t(16) << 20;
// The largest stored picture decoded, in pixels (a panorama's thumbnail is long and low).
constexpr int64_t kMaxStoredThumbnailPixels = int64_t(16) << 20;

// The stored picture reduced to fit `edge` x `edge`, keeping its proportions and never
// enlarged. Null when there is none to give, with the reason in `error`.
QImage projectThumbnail(const uint8_t* data, size_t size, int edge, QString* error = nullptr);

// The same from a regular file, of which nothing beyond those bytes is read.
QImage projectThumbnailOfFile(const QString& fileName, int edge, QString* error = nullptr);

}  // namespace lumo
