#pragma once
// The layer commands of the Layer, Image and Edit menus and of the layers panel's
// buttons. Each records one step on the active version with its caption, so that undo
// puts the stack back as it was.
#include <QObject>
#include <functional>

namespace lumo {

class LayerStack;
class NewLayers;
class ToolPalette;
class VersionModel;
class Workspace;

class LayerCommands : public QObject {
  Q_OBJECT
 public:
  LayerCommands(Workspace& workspace, ToolPalette& palette, NewLayers& newLayers, QObject* parent = nullptr);

  // Gives the commands their handlers.
  void bindCommands();
  // Rebuilds the submenu of "Duplicate Into" from the open tabs.
  void UpdateLayerCopyToList();

  void btnLayerAddClick();
  void btnLayerRemoveClick();
  void ActionLayerDuplicateExecute();
  void ActionLayerViaCopyExecute(bool cut);
  void ActionLayerToExecute(int tab);
  void ActionConvertBackgroundToLayerExecute();
  void ActionMergeAllExecute();
  void ActionLayerConvertToImageExecute();
  void ActionLayerConvertToPolylineExecute();
  void ActionRevealAllExecute();
  void ActionCropToSelectedExecute();
  void ActionCopyToNewLayerExecute();
  void ActionCutToNewLayerExecute();
  void ImageEnViewLayersDeselectAll1Execute();
  // Clears the image selection, deselects every layer and selects the topmost.
  void SelectNewLayer();

 signals:
  // The selection of layers changed without a step (select all, deselect all).
  void layersSelected();

 private:
  // Runs `change` as a step of the whole stack captioned `caption`; a change that
  // returns false is taken back and leaves no step.
  bool stackStep(const QString& caption, const std::function<bool(LayerStack&)>& change);
  void refresh();

  Workspace& workspace_;
  ToolPalette& palette_;
  NewLayers& newLayers_;
};

// What a layer command refreshes afterwards: the panel's controls and the commands' enabling.
void refreshAfterLayerCommand(Workspace& workspace);

}  // namespace lumo
