#pragma once
// The value of `key` in a freedesktop key file (desktop entry, thumbnailer): the text after
// the first "key=" line; empty when there is none.
#include <QFile>
#include <QString>

namespace lumo {

inline QString keyFileValue(const QString& file, const QString& key) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  while (!f.atEnd()) {
    const QString line = QString::fromUtf8(f.readLine()).trimmed();
    if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
  }
  return {};
}

}  // namespace lumo
