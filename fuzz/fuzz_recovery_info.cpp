// libFuzzer entry over the info kept beside each recovery copy.
#include "RecoveryInfoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzRecoveryInfo(data, size);
  return 0;
}
