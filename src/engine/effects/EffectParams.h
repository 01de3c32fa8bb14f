#pragma once
#include <span>
#include <string_view>

namespace lumo {

// How a parameter is kept and written in the one-line text form of an effect.
enum class ParamType {
  Int,         // whole number, decimal
  Flag,        // "1" or "0"
  Color,       // colour text form (ColorText.h)
  ColorTriple, // red, green and blue 0 ... 255 in decimal joined by ", "
  RealDot,     // real number written with "." whatever the user's settings
  RealLocale,  // real number in the user's number format
  Text,        // free text without "/"
};

// One parameter of an effect kind. `min`, `max` and `def` are numbers for the number
// types (a colour's default is its value; a triple's default is grey level `def` on all
// three channels); `defText` is the default of a Text parameter. `label` names the value
// in the one-line description of the effect; `choices`, when set, names the values
// min ... max of an Int parameter, separated by "|".
struct EffectParam {
  const char* key;
  ParamType type;
  double min, max, def;
  const char* label;
  const char* meaning;
  const char* choices = nullptr;
  const char* defText = nullptr;
  bool written = true;  // false: read from its field but left out when writing
  bool noneAllowed = false;  // a Color that may be clNone ("no colour": transparent)
};

// The parameters of effect kind `kind` in the order of the text form; empty for a
// number outside 1 ... 23.
std::span<const EffectParam> effectParams(int kind);

// The English name of an effect kind ("Contrast/Brightness"), "Effect" for other numbers.
const char* effectKindName(int kind);

// The English title of a kind's page in the previews dialog, as the menus name it
// ("Contrast / Brightness"); a translation key. "Effect" for other numbers.
const char* effectKindTitle(int kind);

// The parameter `key` of any kind, nullptr for an unknown key.
const EffectParam* findEffectParam(std::string_view key);

}  // namespace lumo
