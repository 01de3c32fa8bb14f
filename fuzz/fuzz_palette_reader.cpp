// libFuzzer entry over the palette files of the colour categories.
#include "PaletteReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzPaletteReader(data, size);
  return 0;
}
