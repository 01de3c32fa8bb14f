#pragma once
#include <QImage>
#include <QString>

namespace lumo {

// A thumbnail of an image file that fits a `side` × `side` box (never enlarged), upright,
// as ARGB32. Camera RAW files give their embedded preview where they have one; JPEG
// files are decoded at a reduced scale. Null when the file cannot be read; `error` then
// says why. Safe to call from any thread.
QImage makeThumbnail(const QString& path, int side, QString* error = nullptr);

}  // namespace lumo
