#pragma once
// The Edit menu's clipboard and selection commands: cut, copy, paste and clear (only
// while the view or the layers list has the keyboard focus, so the same keys work in
// edit boxes), select all, deselect, invert selection, crop to selection and detect
// object.
#include <functional>

#include <QObject>

class QWidget;

namespace lumo {

class MainActions;
class ToolPalette;
class VersionModel;
class VersionView;
class Workspace;

// Whether the keyboard focus is in `view` or in the window's layers list.
bool viewOrLayersFocused(const QWidget* view, const QWidget* window);

class EditCommands : public QObject {
  Q_OBJECT
 public:
  EditCommands(Workspace& workspace, ToolPalette& palette, QObject* parent);
  void bindActions(MainActions& actions);

  // Leaves the window's full-screen mode (set by the window; does nothing outside it).
  std::function<void()> leaveFullScreen;

  void ActionCutExecute();
  void ActionCopyExecute();
  void ActionPasteExecute();
  void ActionClearExecute();
  void ActionSelectAllExecute();
  void ActionDeselectExecute();
  void ActionInvertSelectionExecute();
  void ActionCropToSelectionExecute();
  void ActionDetectObjectExecute();

 private:
  // The active view when the view or the layers list has the focus.
  VersionView* focusedView() const;
  // Puts the selected part of the current layer (all of it without a selection) on the
  // clipboard; false when the current layer has no pixels to give.
  bool copyCurrentLayer(VersionModel& version);
  // Makes the selected part of the current layer transparent (all of it without a
  // selection) as the step `caption`.
  void clearCurrentLayer(VersionModel& version, const QString& caption);

  Workspace& workspace_;
  ToolPalette& palette_;
};

}  // namespace lumo
