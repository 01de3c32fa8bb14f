#include "engine/text/AnsiText.h"

#include <QStringDecoder>

#include "engine/text/RtfCodePage.h"

namespace lumo::text {

bool fitsWindows1252(const QString& text) {
  for (const QChar c : text)
    if (cp1252Byte(c.unicode()) < 0) return false;
  return true;
}

QByteArray ansiOrUtf8(const QString& text, bool markUtf8) {
  const auto utf8 = [&] { return (markUtf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8(); };
  if (!fitsWindows1252(text)) return utf8();
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = char(cp1252Byte(text[i].unicode()));
  // A text that begins with what reads as a byte-order mark ("ÿþ...") would come
  // back in another encoding: it goes as marked UTF-8 instead.
  if (markUtf8 && QStringConverter::encodingForData(bytes)) return utf8();
  return bytes;
}

QString decodeAnsiOrMarked(const QByteArray& bytes) {
  const auto marked = QStringConverter::encodingForData(bytes);
  if (!marked) return decodeCodePage(1252, bytes);
  QStringDecoder decoder(*marked);  // skips the mark
  return decoder.decode(bytes);
}

}  // namespace lumo::text
