#pragma once
// The program's small list files ("recent.txt", the preset files): UTF-8 text, one entry
// a line.
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumo {

// The lines of UTF-8 `bytes`, with or without a byte-order mark and with CR LF or LF line
// ends. Empty lines count; the line break after the last line does not make one more.
QStringList textLines(QByteArray bytes);

// The lines of `file` as textLines reads them; nothing when the file cannot be read.
std::optional<QStringList> readTextLines(const QString& file);

// Writes `lines` with a byte-order mark, each followed by CR LF, creating the folder when
// missing. The file is written beside the target and renamed over it, so a failed write
// leaves the previous file as it was. False when it cannot be written.
bool writeTextLines(const QString& file, const QStringList& lines);

}  // namespace lumo
