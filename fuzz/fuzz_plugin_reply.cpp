// libFuzzer entry over the header a filter helper shares with the editor.
#include "PlugInReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzPlugInReply(data, size);
  return 0;
}
