#pragma once
// Enabling of the commands and the window's buttons from the state of the active version.
#include <QString>
#include <functional>
#include <optional>

#include "engine/pixels/PixelFormat.h"

class QWidget;

namespace lumo {

class MainActions;

// What the enabling conditions (Need in CommandTable.h) are read from.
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
  bool rewritable = false;  // "Rewrite" has a picture and an image file to write it to
  std::optional<PixelFormat> layer0Format;

  // Whether every condition of `needs` (Need bits; other bits are ignored) holds.
  bool holds(unsigned needs) const;
};

// Sets the enabled state of every command from its row's conditions (a command ends
// enabled only when they hold and it has a handler), of the window's buttons from theirs,
// the undo and redo captions, and the check of the colour mode of layer 0. Buttons that
// the window does not hold (yet) are skipped.
void UpdateButtonStatus(QWidget* window, const MainActions& actions, const CommandState& state,
                        const std::function<QString(const QString&)>& tr);

}  // namespace lumo
