#include "update/ReleasePage.h"

#include <QRegularExpression>

#include "settings/TextLines.h"

namespace lumo {
namespace {

std::optional<int> numberOf(const QString& text) {
  bool ok = false;
  // Trimming lets " 17 " read as 17; anything that is not a decimal integer gives nothing.
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

// The first word of the line, when it is 64 hexadecimal digits.
QByteArray digestOf(const QString& line) {
  static const QRegularExpression hex(QStringLiteral("^\\s*([0-9A-Fa-f]{64})(\\s|$)"));
  const QRegularExpressionMatch match = hex.match(line);
  if (!match.hasMatch()) return {};
  // The 64 hexadecimal digits become the 32 raw bytes that QCryptographicHash::result() is
  // compared with.
  return QByteArray::fromHex(match.captured(1).toLatin1());
}

}  // namespace

std::optional<ReleasePage> readReleasePage(const QByteArray& bytes) {
  const QStringList lines = textLines(bytes);
  if (lines.size() < 2) return std::nullopt;
  // Example: "17/15" gives newest 17 and oldest 15, while "17-15" gives nothing.
  const qsizetype slash = lines[0].indexOf(QLatin1Char('/'));
  if (slash < 0) return std::nullopt;
  const auto newest = numberOf(lines[0].left(slash));
  const auto oldest = numberOf(lines[0].mid(slash + 1));
  if (!newest || !oldest) return std::nullopt;
  return ReleasePage{*newest, *oldest, digestOf(lines[1])};
}

QStringList readChangeList(const QByteArray& bytes) {
  QStringList lines = textLines(bytes);
  // Only truly empty lines go; a line of spaces stays.
  lines.removeAll(QString());
  return lines;
}

QString releaseDisplayForm(int release) {
  QString text = QString::number(release);
  // A one-digit release, such as 7, becomes ".7".
  text.insert(text.size() - 1, QLatin1Char('.'));
  return text;
}

// "1.5" gives 15 and "1.5.2" gives 152; text that is not a number gives 0.
int releaseNumberOf(const QString& version) { return QString(version).remove(QLatin1Char('.')).toInt(); }

}  // namespace lumo
