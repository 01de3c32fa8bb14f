#pragma once
// The Edit menu's commands on the selection: blur outside it (low, medium, high), blend
// an image file into the current layer, fill it ("Fill Selection") and paint along its
// outline ("Draw Across Selection"). Each change is one step.
#include <QObject>
#include <QString>

namespace lumo {

class ImageLayer;
class MainActions;
struct SelectionFill;
class VersionModel;
class ToolPalette;
class Workspace;

// Fills the selected part of `layer`, the current layer of `version` (all of it without a
// selection), as the step `caption`.
void fillSelectionAsStep(VersionModel& version, ImageLayer& layer, const SelectionFill& fill, const QString& caption);

// The blur radius of each strength of "Blur Outside Selection".
inline constexpr int kBlurRadius[3] = {2, 8, 20};

class SelectionCommands : public QObject {
  Q_OBJECT
 public:
  // The dialogs are the workspace's forms, reached when a command runs.
  SelectionCommands(Workspace& workspace, ToolPalette& palette, QObject* parent);
  void bindActions(MainActions& actions);

  // `strength` 0 low, 1 medium, 2 high.
  void ActionBlurOutsideSelection_LowExecute(int strength);
  void ActionBlendExecute();
  void ActionFillExecute();
  void ActionBorderExecute();

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
};

}  // namespace lumo
