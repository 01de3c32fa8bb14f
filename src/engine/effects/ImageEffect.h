#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <QLocale>
#include <QString>

#include "engine/effects/PreviewEffect.h"
#include "engine/layers/LayerTypes.h"

namespace lumo {

// One image operation with all its settings: what a preset stores, what the previews
// dialog edits and what an effects list runs. The kind is a page number of the previews
// dialog; the settings are keyed by the names of the parameter table (EffectParams.h),
// for any kind, so that switching pages in the dialog keeps what each page had. A
// setting never set reads as the table's default; numbers read clamped to the table's
// range, so a preset from elsewhere cannot ask for more than the kernels take.
class ImageEffect {
 public:
  ImageEffect() = default;
  explicit ImageEffect(PreviewEffect kind) : kind(int(kind)) {}

  // Any number read from a text; 1 ... 23 are the effect kinds, others do nothing.
  int kind = int(PreviewEffect::peAll);
  bool enabled = true;

  // Typed reading. Each throws std::invalid_argument for a key that is not in the table
  // or has another type (a programming error, never a matter of stored data).
  int integer(std::string_view key) const;  // Int and Flag keys
  bool flag(std::string_view key) const;
  TColor color(std::string_view key) const;
  RGB24 triple(std::string_view key) const;
  double real(std::string_view key) const;  // RealDot and RealLocale keys
  QString text(std::string_view key) const;
  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }

  void setInteger(std::string_view key, int value);
  void setFlag(std::string_view key, bool value);
  void setColor(std::string_view key, TColor value);
  void setTriple(std::string_view key, RGB24 value);
  void setReal(std::string_view key, double value);
  void setText(std::string_view key, const QString& value);  // any "/" and surrounding spaces are dropped

  // The one-line text form of presets and of the batch converter: "kind/enabled" and then
  // the kind's parameters, each one field, in table order. "ROTATE_ANGLE",
  // "GAMMACORRECTION_VALUE" (and the values of the effects page) are written with ".",
  // the reals of resize and automatic enhancement in `numbers`' format (the user's).
  // Reading splits at "/": a first field that is no number means kind 1; a missing or
  // unreadable field leaves its key at the default; reals take "." or "," either way.
  QString toText(const QLocale& numbers = QLocale::system()) const;
  static ImageEffect fromText(const QString& text, const QLocale& numbers = QLocale::system());

  // Same kind, flag and value of every parameter of that kind (set or default).
  friend bool operator==(const ImageEffect& a, const ImageEffect& b);

 private:
  using Value = std::variant<int64_t, double, RGB24, QString>;
  const Value* find(std::string_view key) const;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace lumo
