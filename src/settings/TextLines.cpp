/*
 * Reads and writes line-per-entry list files, so a list of plain lines written by writeTextLines
 * reads back through textLines as the same lines: the byte-order mark and the CR are stripped and
 * the final line break adds no line.
 */
#include "settings/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lumo {

QStringList textLines(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  if (bytes.isEmpty()) return QStringList();
  QStringList lines = QString::fromUtf8(bytes).split('\n');
  // For example, "a\r\nb\r\n" splits into "a\r", "b\r" and "", so two lines remain once the CRs
  // are chopped.
  if (lines.back().isEmpty()) lines.removeLast();  // what follows the last line break
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  return lines;
}

std::optional<QStringList> readTextLines(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  return textLines(in.readAll());
}

bool writeTextLines(const QString& file, const QStringList& lines) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes("\xEF\xBB\xBF");
  for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
  return out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace lumo
