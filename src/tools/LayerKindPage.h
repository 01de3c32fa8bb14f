#pragma once
// What the option pages of the tools that make layers of one kind (text, shapes, lines,
// polylines, paths) share:
// - following the selected layer: when the tool is chosen, the topmost selected layer of
//   the page's kind gives the page its settings;
// - applying a change: a control changed by the user gives the new value to every
//   selected layer of the page's kind, as one "Edit Layer Properties" step that merges
//   with the run of such edits before it; a change made by the program records no step;
// - making layers on the view through the new-layer handler, and "Deselect All".
#include <functional>

#include <QString>
#include <vector>

#include "tools/ToolTable.h"

namespace lumo {

class Layer;
class ToolPalette;
class VersionModel;
class VersionView;
class ViewTool;
class Workspace;
struct LayerCreation;

class LayerKindPage {
 public:
  using Kind = std::function<bool(const Layer&)>;

  LayerKindPage(Workspace& workspace, ToolPalette& palette, ToolId tool, Kind kind);

  Workspace& workspace() const { return workspace_; }
  ToolPalette& palette() const { return palette_; }
  bool isKind(const Layer& layer) const { return kind_(layer); }

  // The selected layers of the active version above the background that are of the
  // page's kind, in index order; none without a version.
  std::vector<int> selectedLayers() const;
  // The topmost of them; null when there is none.
  Layer* selectedLayer() const;

  // Whether a change handler acts now: never while SkipChangeEvent is set or the layer
  // tool is active; with `ownToolOnly`, only while the page's own tool is chosen.
  bool handles(bool ownToolOnly = false) const;

  // Gives `change` to every selected layer of the page's kind, from index 1 up; from the
  // user as one step of the history (merged with the run before it), from the program
  // without one. The views redraw the layers. False when no layer was there to change.
  bool applyToSelected(const std::function<void(Layer&)>& change, bool fromUser = true) const;

  // Makes layers made on the view get what every new layer gets (the new-layer handler
  // of the layers panel), and a layer chosen on the view shown in the panels. The tool's
  // other hooks are the page's own.
  void connectCreation(LayerCreation& creation) const;
  // Shows the panels the selection of layers as it is now (the layers list, the tabs).
  void selectionShown() const;

  // Gives `tool` to `view` as the tools that make layers show: the crosshair, the layer
  // menus, `hint` (shown when `showHint` is set).
  void showTool(VersionView& view, ViewTool& tool, const QString& hint = {}, bool showHint = false) const;

  // "Deselect All": ends what `endEditing` ends (text editing), then deselects every
  // layer of the active version.
  void deselectAll() const;
  std::function<void()> endEditing;

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
  ToolId tool_;
  Kind kind_;
};

// The step a page's change of layer properties is recorded as.
inline constexpr const char* kEditLayerProperties = "Edit Layer Properties";

}  // namespace lumo
