#pragma once
#include <ostream>

#include <QString>
#include <QTemporaryDir>

#include "engine/pixels/Bitmap.h"

namespace lumo::testing {

// A gradient photo of the given size.
Bitmap testPicture(int width, int height, int seed = 0);
// Writes `image` as the type the extension names; fails the test when it cannot.
void writePicture(const QString& path, const Bitmap& image);
void writeBytes(const QString& path, const QByteArray& bytes);

}  // namespace lumo::testing

// Readable failure messages for file names.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
