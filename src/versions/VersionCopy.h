#pragma once
// New versions of a document made from its shown version: the duplicate, and the
// versions made from presets.
#include "document/Version.h"

class QWidget;

namespace lumo {

class LumoraMainForm;
class VersionView;

// A full copy of `source` (layers, names and options; pixels shared until either side
// changes them) as a new version starts: the document's file kept, orientation
// adjustment on, marked modified, layer 0 current.
Version copyOfVersion(const VersionView& source);

// Adds `version` to `tab` as its last version, in a hidden view with the window's view
// settings and events. Returns the view.
VersionView* appendVersionView(LumoraMainForm& window, QWidget* tab, Version&& version);

}  // namespace lumo
