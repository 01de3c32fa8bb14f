#pragma once
// New versions of a document made from its shown version: the duplicate, and the
// versions made from presets.
#include "document/Version.h"

namespace lumo {

class VersionModel;

// A full copy of `source` (layers, names and options; pixels shared until either side
// changes them) as a new version starts: orientation adjustment on, marked modified,
// layer 0 current.
Version copyOfVersion(const VersionModel& source);

}  // namespace lumo
