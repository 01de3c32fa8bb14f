#pragma once
// What the editor takes from a helper's answer. The helper runs third-party code, so
// every field is checked against the rules of the plug-in header before it is used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QString>

#include "commands/plugins/Exchange.h"

namespace lumo {

struct PlugInParam {
  QString name;  // English, as the plug-in declares it
  int kind = LUMORA_PARAM_INT;
  double minimum = 0, maximum = 0, defaultValue = 0;
  // `value` brought into this parameter's range and kind (whole numbers for all but
  // real parameters); NaN becomes the default.
  double clamp(double value) const;
};

struct PlugInDescription {
  QString name;
  std::vector<PlugInParam> params;
  std::vector<double> defaults() const;
};

struct PlugInReply {
  exchange::Status status = exchange::NotDone;
  uint32_t declaredVersion = 0;  // for OtherVersion
  int32_t filterResult = 0;      // for FilterFailed
  PlugInDescription description;  // for Done
};

// Reads the reply part of a header of `size` bytes at `bytes` (the rest counts as zero).
// A status outside the known ones reads as NotDone; a Done whose description breaks the
// rules reads as BadDescription.
PlugInReply readReply(const uint8_t* bytes, size_t size);

}  // namespace lumo
