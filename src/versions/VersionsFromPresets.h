#pragma once
// "Add Variants Using Presets...": one new version of the shown document for each preset
// ticked in the selection dialog, each a copy of the shown version with the preset's
// effect burnt into its pixels. The shown version stays shown and unchanged.
namespace lumo {

class Workspace;

// How a preset meets a version of two or more layers (the selection dialog's list).
enum class PresetLayerMethod : int {
  MergeAll = 0,         // the layers merged into one, then the effect
  EachImageLayer = 1,   // every image layer; the others stay as they are, still editable
  EachLayerAsImage = 2  // every layer, the others turned into image layers first
};

void btnCreateVersionsUsingPresetsClick(Workspace& workspace);

}  // namespace lumo
