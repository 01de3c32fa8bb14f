#pragma once
// What a view reports of the work done with its tools, and the context menus a tool may
// offer. The names are those the program's handlers know them by.

namespace lumo {

// A layer was worked on by a tool (with the layer's index).
enum class LayerEvent {
  ielSelected,     // the selection of layers changed by a click or a drag; never for a new layer
  ielMoved,        // a drag moved the selected layers
  ielResized,      // a drag resized them
  ielRotated,      // a drag turned them
  ielDblClicked,   // the layer was double-clicked
  ielCreated,      // a creation tool made the layer
  ielEdited,       // its content was edited in place
  ielMovedPoint,   // one of its points was moved
  ielArranged,     // its place in the stack changed
  ielRemoved,      // it was removed
  ielEditedProps,  // its properties were edited
};

// Steps of the interactive operations that the option pages follow (with an integer
// argument: the picked colour for ieiColorPickerClick).
enum class UserInteraction {
  ieiCropCreating, ieiCropSizing, ieiCropMoving, ieiCropRotating, ieiCropEnacted, ieiCropCanceled,
  ieiCloneStart, ieiCloneCanceled,
  ieiColorPickerClick,
  ieiTransformCreating, ieiTransforming, ieiTransformEnacted, ieiTransformCanceled,
};

// The context menus a tool offers on the view (a set of these bits).
enum ViewMenu : unsigned {
  ievViewing = 1u << 0,         // zoom in, zoom out, fit, 100 %
  ievEditing = 1u << 1,         // undo, redo, cut, copy, paste
  ievSelection = 1u << 2,       // select all, deselect, invert
  ievLayerEditing = 1u << 3,    // arrange, duplicate, remove, convert
  ievLayerSelection = 1u << 4,  // select all layers, deselect
};
using ViewMenus = unsigned;
inline constexpr ViewMenu kViewMenus[] = {ievViewing, ievEditing, ievSelection, ievLayerEditing, ievLayerSelection};

}  // namespace lumo
