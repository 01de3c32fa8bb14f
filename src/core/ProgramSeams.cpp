/*
 * Keeps two program-wide values in function-local statics, built on first use and returned by
 * reference for assignment.
 */
#include "core/ProgramSeams.h"

namespace lumo {

std::function<bool(const QString&, IOParams&)>& RawImportDialog() {
  static std::function<bool(const QString&, IOParams&)> dialog;
  return dialog;
}

PixelFormat& CurrentColorMode() {
  static PixelFormat mode = PixelFormat::ie24RGB;
  return mode;
}

}  // namespace lumo
