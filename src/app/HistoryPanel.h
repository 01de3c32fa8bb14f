#pragma once
// The "History" page: the steps of the active version, oldest first, with the jump to
// any of them, the buttons that step through them and clear them, the "Undo", "Redo"
// and "Clear History" commands, and the layer edits made in the panels as runs of steps.
#include <QObject>
#include <functional>

class QListWidget;
class QToolButton;
class QWidget;

namespace lumo {

class History;
class LayerStack;
class VersionModel;
class Workspace;

class HistoryPanel : public QObject {
  Q_OBJECT
 public:
  // Fills `page` with the list and the button bar.
  HistoryPanel(Workspace& workspace, QWidget* page);

  // Brings the list to the active version's steps and selects the current state.
  void UpdateHistoryList();
  // Jumps to the state of the selected entry.
  void lbHistoryClick();
  void btnHistoryFirstClick();
  void btnHistoryPreviousClick();
  void btnHistoryNextClick();
  void btnHistoryLastClick();
  void btnHistoryClearClick();

  void ActionUndoExecute();
  void ActionRedoExecute();
  void ActionClearHistoryExecute();

  // Run by the layer property and layer effect editors for each edit of the selected
  // layers (the current one when none is selected): `edit` changes them inside one
  // transaction, and a run of edits of one kind is one step.
  void AddPropsEditedRecordToHistory(const std::function<void(LayerStack&)>& edit);
  void AddEffectsEditedRecordToHistory(const std::function<void(LayerStack&)>& edit);

  void translate();

  // Set while the list is being refilled, so that the list's own events are ignored.
  bool SkipHistoryClick = false;

 private:
  void editLayers(const QString& caption, const QString& mergeKey, const std::function<void(LayerStack&)>& edit);
  // Selects `row` without the list's own reaction, then jumps.
  void jumpTo(int row);
  // Runs a change of `version`'s history; an unexpected failure is reported, the list
  // brought back to what the history holds, and false returned.
  template <typename Change>
  bool changeHistory(VersionModel* version, Change change);

  Workspace& workspace_;
  bool jumping_ = false;  // a jump refreshes the list itself when it is done
  QListWidget* lbHistory = nullptr;
  QWidget* Panel9 = nullptr;
  QToolButton* btnHistoryFirst = nullptr;
  QToolButton* btnHistoryPrevious = nullptr;
  QToolButton* btnHistoryNext = nullptr;
  QToolButton* btnHistoryLast = nullptr;
  QToolButton* btnHistoryClear = nullptr;
};

}  // namespace lumo
