/*
 * Checks the answer a helper wrote into the header and turns it into editor types. readReply
 * copies at most one header, maps the status, and for Done builds the description through
 * readDescription, readParam and readName. Any name or parameter that breaks a rule rejects the
 * whole description. PlugInParam::clamp also settles each parameter's default.
 */
#include "commands/plugins/PlugInReply.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace lumo {
namespace {

using namespace exchange;

// A name with its terminating zero inside the record, valid UTF-8 without control
// characters, not empty after trimming.
std::optional<QString> readName(const char (&bytes)[LUMORA_MAX_NAME]) {
  // If strnlen finds no zero within the array, the name fills it without a terminator, and it is
  // rejected.
  const size_t length = strnlen(bytes, sizeof bytes);
  if (length == sizeof bytes) return std::nullopt;
  QString name = QString::fromUtf8(bytes, qsizetype(length));
  // The round trip catches invalid UTF-8: fromUtf8 replaces bad sequences, so the bytes encoded
  // again differ from the input.
  if (name.toUtf8() != QByteArray(bytes, qsizetype(length))) return std::nullopt;  // not UTF-8
  if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
    return std::nullopt;
  name = name.trimmed();
  if (name.isEmpty()) return std::nullopt;
  return name;
}

bool inBounds(double v) { return std::isfinite(v) && std::fabs(v) <= LUMORA_MAX_VALUE; }

std::optional<PlugInParam> readParam(const ParamRecord& r) {
  const std::optional<QString> name = readName(r.name);
  // The bounds are checked first, so NaN or infinity never reaches the ordering checks below.
  if (!name || !inBounds(r.minimum) || !inBounds(r.maximum) || !inBounds(r.defaultValue)) return std::nullopt;
  if (r.minimum > r.maximum || r.defaultValue < r.minimum || r.defaultValue > r.maximum) return std::nullopt;
  // Only real parameters may have fractional bounds; an int parameter with minimum 0.5 is
  // rejected.
  if (r.kind != LUMORA_PARAM_REAL && (std::floor(r.minimum) != r.minimum || std::floor(r.maximum) != r.maximum))
    return std::nullopt;
  switch (r.kind) {
    case LUMORA_PARAM_INT:
    case LUMORA_PARAM_REAL: break;
    case LUMORA_PARAM_BOOL:
      if (r.minimum != 0 || r.maximum != 1) return std::nullopt;
      break;
    case LUMORA_PARAM_COLOR:
      if (r.minimum != 0 || r.maximum != 0xFFFFFF) return std::nullopt;
      break;
    default: return std::nullopt;
  }
  PlugInParam param{*name, r.kind, r.minimum, r.maximum, r.defaultValue};
  // For an int range of 0 to 10 with default 2.6, the stored default becomes 3.
  param.defaultValue = param.clamp(r.defaultValue);  // a whole-number kind starts on a whole number
  return param;
}

std::optional<PlugInDescription> readDescription(const Header& h) {
  const std::optional<QString> name = readName(h.name);
  // paramCount is checked before the loop so that params[i] stays inside the header's array.
  if (!name || h.paramCount > LUMORA_MAX_PARAMS) return std::nullopt;
  PlugInDescription description{*name, {}};
  for (uint32_t i = 0; i < h.paramCount; ++i) {
    std::optional<PlugInParam> param = readParam(h.params[i]);
    if (!param) return std::nullopt;
    description.params.push_back(std::move(*param));
  }
  return description;
}

}  // namespace

double PlugInParam::clamp(double value) const {
  // std::clamp would pass NaN through, because every comparison with it is false.
  if (std::isnan(value)) value = defaultValue;
  if (kind != LUMORA_PARAM_REAL) value = std::round(value);  // whole-number kinds have whole bounds
  return std::clamp(value, minimum, maximum);
}

std::vector<double> PlugInDescription::defaults() const {
  std::vector<double> values;
  for (const PlugInParam& p : params) values.push_back(p.defaultValue);
  return values;
}

PlugInReply readReply(const uint8_t* bytes, size_t size) {
  Header h{};
  // A size smaller than the header leaves the rest zero from Header h{}; bytes beyond the header
  // are ignored.
  std::memcpy(&h, bytes, std::min(size, sizeof h));
  PlugInReply reply;
  // An unknown status reads as NotDone, which failureOf later reports as Ended.
  reply.status = h.status >= NotDone && h.status <= BadRequest ? Status(h.status) : NotDone;
  reply.declaredVersion = h.declaredVersion;
  reply.filterResult = h.filterResult;
  // Only a Done reply has its description read; if the description is broken, the status becomes
  // BadDescription, so it is never used.
  if (reply.status == Done) {
    if (std::optional<PlugInDescription> description = readDescription(h))
      reply.description = std::move(*description);
    else
      reply.status = BadDescription;
  }
  return reply;
}

}  // namespace lumo
