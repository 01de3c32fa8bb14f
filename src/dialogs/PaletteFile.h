#pragma once
// The colour categories' files: JASC-PAL palette text. Line 1 "JASC-PAL", line 2 "0100",
// line 3 the number of colours, then one line per colour with red, green and blue in
// decimal separated by single spaces.
#include <cstddef>
#include <vector>

#include <QByteArray>
#include <QString>

#include "engine/layers/LayerTypes.h"

namespace lumo {

// What a category holds at most; further colours of a file are not read.
constexpr size_t kMaxPaletteColors = 65536;
// What is read of a file at most: every colour of the largest category, written with
// spare spaces.
constexpr qint64 kMaxPaletteFileBytes = qint64(kMaxPaletteColors) * 16 + 64;

// The colours of a palette text, whatever its line ends (CR LF, LF or CR) and with or
// without a UTF-8 byte-order mark. The count on line 3 is not trusted: every colour line
// is read. A line that is not three numbers 0 ... 255 (more numbers after them are
// allowed) is skipped. Bytes that do not start with "JASC-PAL" hold no colours.
std::vector<TColor> readJascPalette(const QByteArray& bytes);

// The palette text: CR LF line ends, and "256" on line 3 whatever the number of colours,
// as the program has always written it.
QByteArray writeJascPalette(const std::vector<TColor>& colors);

// The colours of the file at `path`; none when it is missing or unreadable.
std::vector<TColor> loadPaletteFile(const QString& path);
// Writes the file beside `path` and renames it over the old one, so that a failed write
// leaves the old file as it was. False when it cannot be written.
bool savePaletteFile(const QString& path, const std::vector<TColor>& colors);

}  // namespace lumo
