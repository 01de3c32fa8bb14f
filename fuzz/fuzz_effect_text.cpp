// libFuzzer entry over the effect texts of presets and the batch converter.
#include "EffectTextFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzEffectText(data, size);
  return 0;
}
