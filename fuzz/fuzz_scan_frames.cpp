// libFuzzer entry over the frames a scanner driver sends.
#include "ScanFramesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzScanFrames(data, size);
  return 0;
}
