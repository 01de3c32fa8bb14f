#pragma once
// The colour-mode commands of the Image menu, the recolouring commands of the Colors
// menu (grey scale, negative, red eyes, black and white, reduce colours, the channel
// swaps) and "Show Channels", on the active version.
#include <QObject>
#include "commands/colour/LayerCommands.h"

namespace lumo {

class MainActions;
class Workspace;
struct ModeCommand;

class ColourCommands : public QObject {
  Q_OBJECT
 public:
  ColourCommands(Workspace& workspace, QObject* parent);

  // Gives every colour command its handler.
  void bindActions(MainActions& actions);

  // Every image layer takes the mode's pixel format, as one step; other layers stay.
  void ActionModeExecute(const ModeCommand& mode);
  // The rasterize question, then `command` over the selected layers as one step.
  void runCommand(const ColourLayerCommand& command);
  void ActionShowChannelsExecute();

 private:
  Workspace& workspace_;
};

}  // namespace lumo
