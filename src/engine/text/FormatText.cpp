/*
 * Fills placeholders left to right: each argument takes the next "%s" or "%d" found after the
 * previous one; surplus arguments are dropped, and unfilled placeholders stay as written.
 */
#include "engine/text/FormatText.h"

#include <QRegularExpression>

namespace lumo {

QString formatText(const QString& pattern, const QStringList& args) {
  QString out;
  qsizetype from = 0;
  // "%s" or "%d", whichever comes first.
  static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
  for (const QString& arg : args) {
    const qsizetype at = pattern.indexOf(placeholder, from);
    if (at < 0) break;
    out += QStringView(pattern).mid(from, at - from);
    out += arg;
    // Both placeholders are two characters long.
    from = at + 2;
  }
  out += QStringView(pattern).mid(from);
  return out;
}

}  // namespace lumo
