#pragma once
// Texts kept as bytes where the program once used the system's ANSI code page (hidden
// text, passwords). Windows-1252 when every character has a byte there, UTF-8 otherwise,
// so that a Cyrillic or Chinese text is never reduced to question marks.
#include <QByteArray>
#include <QString>

namespace lumo::text {

// Whether every character of `text` has a Windows-1252 byte.
bool fitsWindows1252(const QString& text);

// The Windows-1252 bytes of `text` when it fits, else its UTF-8 bytes, which start with
// the byte-order mark when `markUtf8` is set.
QByteArray ansiOrUtf8(const QString& text, bool markUtf8);

// Bytes as `ansiOrUtf8` writes them: a byte-order mark (UTF-8, UTF-16 or UTF-32) decides
// the encoding and is dropped; bytes without one are Windows-1252.
QString decodeAnsiOrMarked(const QByteArray& bytes);

}  // namespace lumo::text
