#pragma once
// Everything of the layers in the window: the "Layers" page, the layer and mask commands
// and the new-layer handler, connected to the window's seams.
#include <QObject>
#include <memory>

class QWidget;

namespace lumo {

class LayerCommands;
class LayerMasks;
class LayersPanel;
class NewLayers;
class ToolPalette;
class Workspace;

class LayersController : public QObject {
  Q_OBJECT
 public:
  // Fills `page`.
  LayersController(Workspace& workspace, ToolPalette& palette, QWidget* page);
  ~LayersController() override;
  // Gives the commands their handlers, once the window has its commands.
  void bindCommands();

  LayersPanel& panel() const { return *panel_; }
  LayerCommands& commands() const { return *commands_; }
  LayerMasks& masks() const { return *masks_; }
  NewLayers& newLayers() const { return *newLayers_; }
  void translate();

 private:
  std::unique_ptr<NewLayers> newLayers_;
  LayersPanel* panel_;
  LayerCommands* commands_;
  LayerMasks* masks_;
};

}  // namespace lumo
