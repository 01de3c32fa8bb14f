#pragma once
// The "History" page: the steps of the active version, oldest first, with the jump to
// any of them, the buttons that step through them and clear them, the "Undo", "Redo"
// and "Clear History" commands, and the recording of layer edits made in the panels.
#include <QObject>
#include <cstdint>

class QListWidget;
class QToolButton;
class QWidget;

namespace lumo {

class History;
class LumoraMainForm;
class VersionView;

class HistoryPanel : public QObject {
  Q_OBJECT
 public:
  // Fills `page` with the list and the button bar.
  HistoryPanel(LumoraMainForm& window, QWidget* page);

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

  // Called by the layer property and layer effect editors before they change the
  // current layer: a run of edits of one kind on one layer is one step.
  void AddPropsEditedRecordToHistory();
  void AddEffectsEditedRecordToHistory();

  void translate();

  // Set while the list is being refilled, so that the list's own events are ignored.
  bool SkipHistoryClick = false;

 private:
  void recordLayerEdit(const QString& caption);
  // Selects `row` without the list's own reaction, then jumps.
  void jumpTo(int row);
  // Runs a change of `view`'s history; an unexpected failure is reported and the list
  // brought back to what the history holds.
  template <typename Change>
  void changeHistory(VersionView* view, Change change);

  LumoraMainForm& window_;
  QListWidget* lbHistory = nullptr;
  QWidget* Panel9 = nullptr;
  QToolButton* btnHistoryFirst = nullptr;
  QToolButton* btnHistoryPrevious = nullptr;
  QToolButton* btnHistoryNext = nullptr;
  QToolButton* btnHistoryLast = nullptr;
  QToolButton* btnHistoryClear = nullptr;

  // The newest layer-edit step recorded here, while nothing else changed the history
  // since: a run continues only on the layer it began with.
  struct LayerEdit {
    const History* history = nullptr;
    uint64_t revision = 0;
    int layer = -1;
  } lastLayerEdit_;
};

}  // namespace lumo
