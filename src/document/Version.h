#pragma once
#include <QString>

#include "engine/io/IOParams.h"
#include "engine/layers/LayerStack.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

// How a layer keeps its aspect ratio while resized (stored as its ordinal).
enum class AspectRatioMode : int32_t { iearDisabled = 0, iearALTKey, iearAlways, iearGripOnly, iearDefault };

// One version of a document: a complete layered image with the names and options that
// travel with it in a project file.
struct Version {
  QString VersionName;
  LayerStack Layers;
  // What the commands work within, over the picture's size; empty: the whole picture.
  // It goes with a copy of the version but not into project files.
  SelectionMask Selection;
  IOParams IO;
  AspectRatioMode LayersResizeAspectRatio = AspectRatioMode::iearAlways;
  bool LayersSnapToGrid = false;  // the layer option that snaps layers to the grid
  int32_t LayersSnapDist = 10;
  bool Modified = false;
};

}  // namespace lumo
