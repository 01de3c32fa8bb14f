#pragma once
// The Layer menu's masks: the five kinds added to every selected layer, a layer set as
// the mask of the one below, a mask turned back into a layer. A mask and its layer share
// a group index from 1000 up, so that they move together.
#include <QObject>
#include <functional>
#include <memory>

namespace lumo {

class Layer;
class NewLayers;
class ToolPalette;
class VersionModel;
class Workspace;

class LayerMasks : public QObject {
  Q_OBJECT
 public:
  LayerMasks(Workspace& workspace, ToolPalette& palette, NewLayers& newLayers, QObject* parent = nullptr);

  void bindCommands();

  void ActionLayerMaskAddEmptyExecute();
  void ActionLayerMaskAddGradientExecute();
  void ActionLayerMaskAddShapeExecute();
  void ActionLayerMaskAddTextExecute();
  void ActionLayerMaskAddFromFileExecute();
  void ActionLayerMaskSetThisLayerAsMaskExecute();
  void ActionLayerUnsetThisMaskExecute() { UnsetThisMask(); }
  void UnsetThisMask();

 private:
  // Inserts a mask made by `make` (for the layer below it) above every selected layer,
  // topmost first, as one step captioned `caption`.
  void addMasks(const QString& caption, const std::function<std::unique_ptr<Layer>(const Layer& masked)>& make);
  void refresh();

  Workspace& workspace_;
  ToolPalette& palette_;
  NewLayers& newLayers_;
};

// "Mask " in the current language: the name of a new mask.
QString maskName();

}  // namespace lumo
