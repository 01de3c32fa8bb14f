/*
 * Keeps each setting as a variant in a map keyed by the parameter table's names, and reads it back
 * through typed getters that first check the key and its type against the table. A missing value,
 * or one held as another variant alternative, reads as the table default, and numbers are clamped
 * to the table range. Setters check the key the same way and overwrite whatever was stored.
 * Equality goes through the getters, so a stored value that reads the same as the default compares
 * equal to one never set.
 */
#include "engine/effects/ImageEffect.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "engine/effects/EffectParams.h"

namespace lumo {
namespace {

// Each getter and setter calls this first, so a key missing from the table, or one whose table
// type is not among `types`, throws before the map is looked at.
const EffectParam& paramOf(std::string_view key, std::initializer_list<ParamType> types) {
  const EffectParam* param = findEffectParam(key);
  if (!param || std::find(types.begin(), types.end(), param->type) == types.end())
    throw std::invalid_argument("no effect parameter " + std::string(key) + " of that type");
  return *param;
}

// Null both when nothing is stored and when the stored alternative is another one, for example a
// double under an Int key; callers then fall back to the default.
template <class V>
const V* as(const std::variant<int64_t, double, RGB24, QString>* value) {
  return value ? std::get_if<V>(value) : nullptr;
}

}  // namespace

const ImageEffect::Value* ImageEffect::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int ImageEffect::integer(std::string_view key) const {
  const EffectParam& p = paramOf(key, {ParamType::Int, ParamType::Flag});
  const int64_t* v = as<int64_t>(find(key));
  // The clamp runs in 64 bits before the cast to int. With a range of 0 ... 100, a stored 500
  // reads as 100, and with nothing stored the default is clamped too.
  return int(std::clamp<int64_t>(v ? *v : int64_t(p.def), int64_t(p.min), int64_t(p.max)));
}

bool ImageEffect::flag(std::string_view key) const {
  // Accepts Flag keys only, so an Int key throws here even though integer() would take it.
  paramOf(key, {ParamType::Flag});
  return integer(key) != 0;
}

TColor ImageEffect::color(std::string_view key) const {
  const EffectParam& p = paramOf(key, {ParamType::Color});
  const int64_t* v = as<int64_t>(find(key));
  return v ? TColor(*v) : TColor(p.def);
}

RGB24 ImageEffect::triple(std::string_view key) const {
  const EffectParam& p = paramOf(key, {ParamType::ColorTriple});
  if (const RGB24* v = as<RGB24>(find(key))) return *v;
  // The default is a single number used for all three channels, so a default of 128 reads as {128,
  // 128, 128}.
  const auto grey = uint8_t(p.def);
  return {grey, grey, grey};
}

double ImageEffect::real(std::string_view key) const {
  const EffectParam& p = paramOf(key, {ParamType::RealDot, ParamType::RealLocale});
  const double* v = as<double>(find(key));
  // NaN or infinity reads as the default rather than being clamped; a stored 1e9 with a maximum of
  // 100 reads as 100.
  return v && std::isfinite(*v) ? std::clamp(*v, p.min, p.max) : p.def;
}

QString ImageEffect::text(std::string_view key) const {
  const EffectParam& p = paramOf(key, {ParamType::Text});
  const QString* v = as<QString>(find(key));
  return v ? *v : QString::fromLatin1(p.defText);
}

void ImageEffect::setInteger(std::string_view key, int value) {
  paramOf(key, {ParamType::Int, ParamType::Flag});
  // Stored as given; the range is applied only when the value is read.
  values_.insert_or_assign(std::string(key), Value(int64_t(value)));
}

void ImageEffect::setFlag(std::string_view key, bool value) {
  paramOf(key, {ParamType::Flag});
  // Stored as a 0 or 1 int64_t, the alternative integer() reads, which is why flag() can go
  // through integer().
  values_.insert_or_assign(std::string(key), Value(int64_t(value ? 1 : 0)));
}

void ImageEffect::setColor(std::string_view key, TColor value) {
  paramOf(key, {ParamType::Color});
  values_.insert_or_assign(std::string(key), Value(int64_t(value)));
}

void ImageEffect::setTriple(std::string_view key, RGB24 value) {
  paramOf(key, {ParamType::ColorTriple});
  values_.insert_or_assign(std::string(key), Value(value));
}

void ImageEffect::setReal(std::string_view key, double value) {
  paramOf(key, {ParamType::RealDot, ParamType::RealLocale});
  values_.insert_or_assign(std::string(key), Value(value));
}

void ImageEffect::setText(std::string_view key, const QString& value) {
  paramOf(key, {ParamType::Text});
  // Without "/" and surrounding spaces, the text is what its field reads back as.
  QString clean = value;
  // " a/b " becomes " ab " and then "ab".
  clean.remove(QLatin1Char('/'));
  values_.insert_or_assign(std::string(key), Value(clean.trimmed()));
}

bool operator==(const ImageEffect& a, const ImageEffect& b) {
  if (a.kind != b.kind || a.enabled != b.enabled) return false;
  // Both stickers have the same kind at this point, so a's table is the table for both; values
  // stored under other kinds' keys are not compared.
  for (const EffectParam& p : effectParams(a.kind)) {
    bool same = true;
    switch (p.type) {
      case ParamType::Int:
      case ParamType::Flag: same = a.integer(p.key) == b.integer(p.key); break;
      case ParamType::Color: same = a.color(p.key) == b.color(p.key); break;
      case ParamType::ColorTriple: same = a.triple(p.key) == b.triple(p.key); break;
      case ParamType::RealDot:
      // Compared after clamping and exactly: stored values of 200 and 150 under a maximum of 100
      // are equal here.
      case ParamType::RealLocale: same = a.real(p.key) == b.real(p.key); break;
      case ParamType::Text: same = a.text(p.key) == b.text(p.key); break;
    }
    if (!same) return false;
  }
  return true;
}

}  // namespace lumo
