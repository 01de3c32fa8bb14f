#include "autosave/RecoveryInfo.h"

#include <QList>
#include <QStringDecoder>

namespace lumo {

namespace {

constexpr char kHeader[] = "LumoraRecovery 1";
// Far beyond any path: anything longer is not ours.
constexpr qsizetype kMaxBytes = 64 * 1024;

}  // namespace

// The name is percent-encoded, so that no character of it (a line break is allowed in
// a file name) can break the lines.
QByteArray writeRecoveryInfo(const RecoveryInfo& info) {
  QByteArray out = kHeader;
  out += "\nFileName=" + info.fileName.toUtf8().toPercentEncoding();
  out += "\nHoldsWholeFile=";
  out += info.holdsWholeFile ? "1" : "0";
  out += '\n';
  return out;
}

std::optional<RecoveryInfo> readRecoveryInfo(const QByteArray& bytes) {
  if (bytes.size() > kMaxBytes) return std::nullopt;
  QList<QByteArray> lines = bytes.split('\n');
  if (lines.isEmpty() || lines.takeFirst() != kHeader) return std::nullopt;
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the final line break
  RecoveryInfo info;
  bool named = false, whole = false;
  for (const QByteArray& line : lines) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return std::nullopt;
    const QByteArray key = line.left(equals), value = line.mid(equals + 1);
    if (key == "FileName" && !named) {
      const QByteArray utf8 = QByteArray::fromPercentEncoding(value);
      QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      info.fileName = decode(utf8);
      if (decode.hasError() || info.fileName.contains(QChar(0))) return std::nullopt;
      named = true;
    } else if (key == "HoldsWholeFile" && !whole && (value == "0" || value == "1")) {
      info.holdsWholeFile = value == "1";
      whole = true;
    } else {
      return std::nullopt;
    }
  }
  if (!named || !whole) return std::nullopt;
  return info;
}

}  // namespace lumo
