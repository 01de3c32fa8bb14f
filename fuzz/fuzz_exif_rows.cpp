// libFuzzer entry over the EXIF rows written back from typed text.
#include <QtGlobal>

#include "ExifRowsFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumo::fuzzExifRows(data, size);
  return 0;
}
