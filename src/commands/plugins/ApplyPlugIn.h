#pragma once
// A filter plug-in applied to the pixels of one layer. What surrounds it belongs to the
// filter command: refusing several selected layers, rasterizing, the history step, the
// redraw and telling the user what went wrong.
#include <QString>

#include "commands/plugins/PlugInHost.h"
#include "engine/pixels/Bitmap.h"

class QWidget;

namespace lumo {

class SelectionMask;

struct PlugInResult {
  Bitmap bitmap;           // the new pixels; the bitmap handed in when nothing changed
  bool changed = false;
  PlugInOutcome outcome;   // why nothing changed (Cancelled when the user stopped it)
  QString error;           // the translated message naming the plug-in; empty when it ran or was cancelled
};

// Runs the plug-in `plugIn` through `host` on `bitmap`, in any pixel format: 8-bit grey
// goes to the plug-in as it is, every other format as 24-bit RGB, and the result comes
// back in the bitmap's format (a grey picture the filter coloured stays 24-bit). With a
// `selection` (a mask in the bitmap's coordinates) only the selected area is filtered:
// its bounding rectangle is copied out, filtered, and drawn back through the mask; a
// selection that misses the bitmap changes nothing. A bitmap, or selected area, of one
// pixel in width or height is refused without starting the plug-in. The plug-in's
// settings dialog opens over `parent`. Throws std::bad_alloc when there is no memory for
// the copies.
PlugInResult applyPlugIn(const Bitmap& bitmap, const SelectionMask* selection, const QString& plugIn,
                         QWidget* parent, PlugInHost& host = plugInHost());

}  // namespace lumo
