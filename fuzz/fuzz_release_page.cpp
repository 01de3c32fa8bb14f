// libFuzzer entry over the pages the update check reads from the makers' server.
#include "ReleasePageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzReleasePages(data, size);
  return 0;
}
