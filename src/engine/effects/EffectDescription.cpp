// The one-line English description of an effect (EffectsList.h).
#include <QStringList>

#include "engine/effects/ColorText.h"
#include "engine/effects/EffectParams.h"
#include "engine/effects/EffectsList.h"
#include "engine/effects/OtherEffects.h"

namespace lumo {
namespace {

// Shortest digits that read back as the same double: 1.5 gives "1.5", 2.0 gives "2".
QString number(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

// "label value" of one parameter; empty for a flag that is not set.
QString describeParam(const ImageEffect& e, const EffectParam& p) {
  const QString label = QString::fromLatin1(p.label);
  switch (p.type) {
    case ParamType::Flag: return e.flag(p.key) ? label : QString();
    case ParamType::Int: {
      const int v = e.integer(p.key);
      // The choice index is the value minus the minimum: ROTATE_ANTIALIAS 2 with minimum 0 gives
      // "bicubic". An index outside the list yields an empty name after the label and its space.
      if (p.choices) return label + ' ' + QString::fromLatin1(p.choices).split(QLatin1Char('|')).value(v - int(p.min));
      return label + ' ' + QString::number(v);
    }
    case ParamType::Color: return label + ' ' + colorToText(e.color(p.key));
    case ParamType::ColorTriple: {
      const RGB24 c = e.triple(p.key);
      return label + QStringLiteral(" (%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b);
    }
    case ParamType::RealDot:
    case ParamType::RealLocale: return label + ' ' + number(e.real(p.key));
    case ParamType::Text: return label + ' ' + e.text(p.key);
  }
  // Reached only for a type the switch does not list; the empty part is then dropped by the
  // caller.
  return {};
}

// The effects page names the chosen effect and its own values.
QStringList describeOtherEffect(const ImageEffect& e) {
  const int method = e.integer("OTHEREFFECT_METHOD");
  const OtherEffectInfo* info = otherEffect(method);
  // An unknown method number still gives one part, "effect N".
  if (!info) return {QStringLiteral("effect %1").arg(method)};
  QStringList parts{QString::fromLatin1(info->name)};
  static constexpr const char* kValueKeys[] = {"EF_VALUE1", "EF_VALUE2", "EF_VALUE3"};
  // Only value slots that have a name appear; a value missing from the effect shows the effect's
  // own default instead.
  for (int i = 0; i < 3; ++i)
    if (info->values[i].name)
      parts << QString::fromLatin1(info->values[i].name) + ' ' +
                   number(e.has(kValueKeys[i]) ? e.real(kValueKeys[i]) : info->values[i].def);
  if (info->usesColor)
    parts << QStringLiteral("colour ") + colorToText(e.has("EF_COLOR") ? e.color("EF_COLOR") : info->defaultColor);
  return parts;
}

}  // namespace

QString describeEffect(const ImageEffect& effect) {
  const QString name = QString::fromLatin1(effectKindName(effect.kind));
  // Unknown kinds print the fallback name "Effect" and the raw number, e.g. "Effect 99".
  if (!isEffectKind(effect.kind)) return name + ' ' + QString::number(effect.kind);
  QStringList parts;
  if (effect.kind == int(PreviewEffect::peOtherEffects)) {
    parts = describeOtherEffect(effect);
  } else {
    // Parameters come in table order, and only those marked written; flags that are not set give
    // empty parts and are dropped.
    for (const EffectParam& p : effectParams(effect.kind))
      if (p.written)
        if (const QString part = describeParam(effect, p); !part.isEmpty()) parts << part;
  }
  // The parts follow the name and ": ", separated by ", ": a kind "Levels" with parts "shadow 0"
  // and "midtone 100" reads "Levels: shadow 0, midtone 100".
  return name + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

}  // namespace lumo
