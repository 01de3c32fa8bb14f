/*
 * Converts colours to and from their stored text by searching one name table in both directions.
 * Values without a name are written as "$" hexadecimal, and text without a name is read either as
 * "$" hexadecimal or as a decimal number.
 */
#include "engine/effects/ColorText.h"

#include <array>
#include <cstdint>

namespace lumo {
namespace {

struct NamedColor {
  TColor value;
  const char* name;
};

// System colours carry the index of the desktop colour in their low byte.
constexpr TColor system(uint32_t index) { return 0xFF000000u | index; }

// The standard colour names, each value once.
constexpr std::array<NamedColor, 52> kNamedColors{{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {clNone, "clNone"},
    {0x20000000, "clDefault"},
    {system(0), "clScrollBar"},
    {system(1), "clBackground"},
    {system(2), "clActiveCaption"},
    {system(3), "clInactiveCaption"},
    {system(4), "clMenu"},
    {system(5), "clWindow"},
    {system(6), "clWindowFrame"},
    {system(7), "clMenuText"},
    {system(8), "clWindowText"},
    {system(9), "clCaptionText"},
    {system(10), "clActiveBorder"},
    {system(11), "clInactiveBorder"},
    {system(12), "clAppWorkSpace"},
    {system(13), "clHighlight"},
    {system(14), "clHighlightText"},
    {system(15), "clBtnFace"},
    {system(16), "clBtnShadow"},
    {system(17), "clGrayText"},
    {system(18), "clBtnText"},
    {system(19), "clInactiveCaptionText"},
    {system(20), "clBtnHighlight"},
    {system(21), "cl3DDkShadow"},
    {system(22), "cl3DLight"},
    {system(23), "clInfoText"},
    {system(24), "clInfoBk"},
    {system(26), "clHotLight"},
    {system(27), "clGradientActiveCaption"},
    {system(28), "clGradientInactiveCaption"},
    {system(29), "clMenuHighlight"},
    {system(30), "clMenuBar"},
}};

}  // namespace

// Linear search of the table; any value found in it is always written by name, so textToColor
// reads it back unchanged.
QString colorToText(TColor color) {
  for (const NamedColor& named : kNamedColors)
    if (named.value == color) return QString::fromLatin1(named.name);
  // Field width 8, base 16, padded with '0', then upper-cased: 0x336699 becomes "$00336699".
  return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> textToColor(const QString& text) {
  const QString t = text.trimmed();
  // Names are tried before numbers and without regard to case, so "CLRED" gives the red value.
  for (const NamedColor& named : kNamedColors)
    if (t.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) return named.value;
  bool ok = false;
  if (t.startsWith(QLatin1Char('$'))) {
    const QString digits = t.mid(1);
    // At most eight digits keeps the value within 32 bits; toUInt then rejects any character that
    // is not a hexadecimal digit.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    const uint32_t value = digits.toUInt(&ok, 16);
    return ok ? std::optional<TColor>(value) : std::nullopt;
  }
  const qlonglong value = t.toLongLong(&ok, 10);
  // The range admits both the signed and the unsigned 32-bit form of a value.
  if (!ok || value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
  // Negative values wrap modulo 2^32: -16777216 becomes 0xFF000000, the system(0) value.
  return TColor(uint32_t(value));
}

}  // namespace lumo
