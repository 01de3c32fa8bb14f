// libFuzzer entry over the reader of text hidden in pixels.
#include "HiddenTextFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzHiddenText(data, size);
  return 0;
}
