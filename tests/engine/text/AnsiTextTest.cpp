#include "engine/text/AnsiText.h"

#include <gtest/gtest.h>

namespace lumo::text {
namespace {

TEST(AnsiText, Windows1252WhenEveryCharacterFitsElseUtf8) {
  struct Case {
    QString text;
    QByteArray marked;  // what ansiOrUtf8(text, true) gives
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {QString::fromUtf8("Grüße, 5 €"), "Gr\xFC\xDF" "e, 5 \x80"},
      {QString::fromUtf8("Привет"), "\xEF\xBB\xBF" + QString::fromUtf8("Привет").toUtf8()},
      {QString::fromUtf8("€ and 中"), "\xEF\xBB\xBF" + QString::fromUtf8("€ and 中").toUtf8()},
      // Windows-1252 bytes that would read as a UTF-16 mark go as marked UTF-8.
      {QString::fromUtf8("ÿþab"), "\xEF\xBB\xBF" + QString::fromUtf8("ÿþab").toUtf8()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(ansiOrUtf8(c.text, true), c.marked);
    EXPECT_EQ(decodeAnsiOrMarked(c.marked), c.text);
  }
  // A password carries no mark, and no character is lost to "?".
  EXPECT_EQ(ansiOrUtf8(QString::fromUtf8("Пароль"), false), QString::fromUtf8("Пароль").toUtf8());
  EXPECT_NE(ansiOrUtf8(QString::fromUtf8("Пароль"), false), ansiOrUtf8(QString::fromUtf8("Пар?ль"), false));
}

TEST(AnsiText, AnyByteOrderMarkDecidesTheEncoding) {
  const QString text = QString::fromUtf8("Ключ");
  QByteArray utf16("\xFF\xFE");
  for (const QChar c : text) utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
  EXPECT_EQ(decodeAnsiOrMarked(utf16), text);
  // Without a mark the bytes are Windows-1252, undefined ones included.
  EXPECT_EQ(decodeAnsiOrMarked("\x80\x81\x9F"), QString::fromUtf8("€\u0081Ÿ"));
}

}  // namespace
}  // namespace lumo::text
