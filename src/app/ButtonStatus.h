#pragma once
// Enabling of the commands and panel buttons from the state of the active version.
#include <QString>
#include <functional>
#include <optional>

#include "engine/pixels/PixelFormat.h"

class QWidget;

namespace lumo {

class MainActions;

struct CommandState {
  bool hasView = false;
  bool canUndo = false, canRedo = false;
  QString undoName, redoName;        // captions of the newest undo / next redo step
  bool viewOrLayersFocused = false;  // the view or the layers list has the keyboard focus
  bool clipboardPastable = false;
  bool hasSelection = false;
  int currentLayerIndex = -1;
  bool currentIsMask = false, currentIsPath = false, currentIsShapeOrPolyline = false;
  int tabCount = 0;
  int versionCount = 0, selectedVersionIndex = -1;
  bool magicWandChosen = false;  // selection tool list shows entry 4
  bool snapToGrid = false;
  int samplesShown = 0;
  std::optional<PixelFormat> layer0Format;
};

// Sets the enabled state of every command and of the window's buttons from `state`, the
// undo and redo captions, and the check of the colour mode of layer 0. A command ends
// enabled only when its rule holds and it has a handler; buttons that the window does
// not hold (yet) are skipped.
void UpdateButtonStatus(QWidget* window, const MainActions& actions, const CommandState& state,
                        const std::function<QString(const QString&)>& tr);

}  // namespace lumo
