#include "dialogs/PaletteFile.h"

#include <QFile>
#include <QSaveFile>

namespace lumo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Three numbers 0 ... 255 at the start of `line`, separated by blanks.
bool readColorLine(const char* p, const char* end, TColor& color) {
  int values[3];
  for (int& value : values) {
    while (p < end && isBlank(*p)) ++p;
    // A value must begin with a digit, so a sign, a letter or a line that ends early rejects the
    // whole line.
    if (p == end || *p < '0' || *p > '9') return false;
    value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
      value = value * 10 + (*p - '0');
      // This is checked after every digit, so a long run of digits stops before it can overflow.
      // "256" fails on its last digit, while "0255" passes as 255.
      if (value > 255) return false;
    }
    // A number must be followed by a blank or the line's end. "1 2 3 4" is read as 1, 2, 3, but "1
    // 2 3x" is rejected.
    if (p < end && !isBlank(*p)) return false;
  }
  color = rgbColor(uint8_t(values[0]), uint8_t(values[1]), uint8_t(values[2]));
  return true;
}

}  // namespace

std::vector<TColor> readJascPalette(const QByteArray& bytes) {
  std::vector<TColor> colors;
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  if (bytes.startsWith("\xEF\xBB\xBF")) p += 3;
  for (int line = 1; p < end && colors.size() < kMaxPaletteColors; ++line) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
    if (line == 1) {
      QByteArray header(p, lineEnd - p);
      if (header.trimmed() != "JASC-PAL") return colors;
    } else if (line > 3) {
      TColor color;
      if (readColorLine(p, lineEnd, color)) colors.push_back(color);
    }
    p = lineEnd;
    // A CR LF pair counts as one line end, so lines keep their numbers whatever their endings.
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
  return colors;
}

QByteArray writeJascPalette(const std::vector<TColor>& colors) {
  QByteArray text("JASC-PAL\r\n0100\r\n256\r\n");
  // 13 bytes per colour covers the longest line, "255 255 255" plus CR LF.
  text.reserve(text.size() + qsizetype(colors.size()) * 13);
  for (const TColor c : colors)
    text += QByteArray::number(colorRed(c)) + ' ' + QByteArray::number(colorGreen(c)) + ' ' +
            QByteArray::number(colorBlue(c)) + "\r\n";
  return text;
}

std::vector<TColor> loadPaletteFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return readJascPalette(file.read(kMaxPaletteFileBytes));
}

bool savePaletteFile(const QString& path, const std::vector<TColor>& colors) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(writeJascPalette(colors));
  return file.commit();
}

}  // namespace lumo
