// The one-line text form of an effect (see ImageEffect.h).
#include <algorithm>
#include <cmath>
#include <optional>

#include <QStringList>

#include "engine/effects/ColorText.h"
#include "engine/effects/EffectParams.h"
#include "engine/effects/ImageEffect.h"

namespace lumo {
namespace {

// Fields are joined and split on this character, which is why a Text value must not contain it.
constexpr QChar kSeparator = QLatin1Char('/');

// Writes the fewest digits that read back to the same value, always with ".", e.g. 0.5 gives
// "0.5".
QString dotReal(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

QString localeReal(double v, const QLocale& numbers) {
  QLocale plain = numbers;
  // Without grouping, 1234.5 is not written with a thousands separator, which readReal's strict
  // parse would refuse.
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  return plain.toString(v, 'f', QLocale::FloatingPointShortest);
}

// A real in either notation: "." or "," as the decimal separator, or the user's format.
std::optional<double> readReal(const QString& field, const QLocale& numbers) {
  bool ok = false;
  QString t = field.trimmed();
  // "2,5" becomes "2.5" and reads as 2.5; an empty field leaves ok false, so the user-format parse
  // below also fails and the result is empty.
  double v = t.isEmpty() ? 0 : QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (!ok) {
    QLocale strict = numbers;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    v = strict.toDouble(t, &ok);
  }
  // Infinities and NaN are rejected, like text that is not a number.
  return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<int64_t> readInteger(const QString& field) {
  bool ok = false;
  const qlonglong v = field.trimmed().toLongLong(&ok);
  if (ok) return v;
  const std::optional<double> real = readReal(field, QLocale::c());
  // "12" is read directly; "12.6" falls through to readReal and rounds to 13; beyond 9e15 a double
  // no longer holds every whole number.
  if (!real || std::abs(*real) > 9e15) return std::nullopt;
  return int64_t(std::llround(*real));
}

std::optional<RGB24> readTriple(const QString& field) {
  const QStringList parts = field.split(QLatin1Char(','));
  // For example, "10, 20, 30" gives three parts; each part is clamped, so "300" becomes 255.
  if (parts.size() != 3) return std::nullopt;
  int c[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<int64_t> v = readInteger(parts[i]);
    if (!v) return std::nullopt;
    c[i] = int(std::clamp<int64_t>(*v, 0, 255));
  }
  return RGB24{uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0])};
}

QString writeField(const ImageEffect& e, const EffectParam& p, const QLocale& numbers) {
  switch (p.type) {
    case ParamType::Int: return QString::number(e.integer(p.key));
    case ParamType::Flag: return e.flag(p.key) ? QStringLiteral("1") : QStringLiteral("0");
    case ParamType::Color: return colorToText(e.color(p.key));
    case ParamType::ColorTriple: {
      const RGB24 c = e.triple(p.key);
      return QStringLiteral("%1, %2, %3").arg(c.r).arg(c.g).arg(c.b);
    }
    case ParamType::RealDot: return dotReal(e.real(p.key));
    case ParamType::RealLocale: return localeReal(e.real(p.key), numbers);
    case ParamType::Text: return e.text(p.key);
  }
  return {};
}

void readField(ImageEffect& e, const EffectParam& p, const QString& field, const QLocale& numbers) {
  switch (p.type) {
    case ParamType::Int:
    case ParamType::Flag:
      // Values outside the int range are clamped, e.g. 3e9 becomes INT32_MAX; a field that cannot
      // be read leaves the parameter as it is.
      if (const auto v = readInteger(field)) e.setInteger(p.key, int(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX)));
      break;
    case ParamType::Color:
      if (const auto v = textToColor(field)) e.setColor(p.key, *v);
      break;
    case ParamType::ColorTriple:
      if (const auto v = readTriple(field)) e.setTriple(p.key, *v);
      break;
    case ParamType::RealDot:
    case ParamType::RealLocale:
      if (const auto v = readReal(field, numbers)) e.setReal(p.key, *v);
      break;
    // Text is stored as given, without trimming.
    case ParamType::Text: e.setText(p.key, field); break;
  }
}

}  // namespace

QString ImageEffect::toText(const QLocale& numbers) const {
  // The kind and the enabled flag come first, so every line begins "kind/1" or "kind/0".
  QStringList fields{QString::number(kind), enabled ? QStringLiteral("1") : QStringLiteral("0")};
  for (const EffectParam& p : effectParams(kind))
    if (p.written) fields << writeField(*this, p, numbers);
  return fields.join(kSeparator);
}

ImageEffect ImageEffect::fromText(const QString& text, const QLocale& numbers) {
  // split always returns at least one element, so fields[0] exists even for empty text.
  const QStringList fields = text.trimmed().split(kSeparator);
  ImageEffect e;
  bool ok = false;
  const int kind = fields[0].trimmed().toInt(&ok);
  // If the kind cannot be read, the effect falls back to the contrast kind.
  e.kind = ok ? kind : int(PreviewEffect::peContrast);
  if (fields.size() > 1)
    if (const auto on = readInteger(fields[1])) e.enabled = *on != 0;
  const auto params = effectParams(e.kind);
  // Missing trailing fields keep the fresh effect's values; extra fields are ignored.
  for (size_t i = 0; i < params.size() && i + 2 < size_t(fields.size()); ++i)
    readField(e, params[i], fields[qsizetype(i + 2)], numbers);
  return e;
}

}  // namespace lumo
