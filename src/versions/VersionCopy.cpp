/*
 * Makes the new version's starting state from the shown version.
 */
#include "versions/VersionCopy.h"

#include "document/VersionModel.h"

namespace lumo {

Version copyOfVersion(const VersionModel& source) {
  Version copy = source.version();
  copy.IO.EnableAdjustOrientation = true;
  copy.Modified = true;
  if (!copy.Layers.isEmpty()) copy.Layers.setCurrentIndex(0);
  return copy;
}

}  // namespace lumo
