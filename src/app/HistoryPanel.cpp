#include "app/HistoryPanel.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>
#include <exception>

#include "core/PanelList.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "engine/history/History.h"
#include "settings/Translation.h"

namespace lumo {

namespace {
const QColor kUndoneText(0x80, 0x80, 0x80);
}

HistoryPanel::HistoryPanel(Workspace& workspace, QWidget* page) : QObject(page), workspace_(workspace) {
  setObjectName("HistoryPanel");
  QBoxLayout* layout = panelPageLayout(page);

  lbHistory = new QListWidget(page);
  lbHistory->setObjectName("lbHistory");
  // Entries after the current state are undone steps that can be redone: grey.
  applyPanelListLook(
      lbHistory, [this] { return workspace_.activeVersion() != nullptr; },
      [this](int row) {
        const VersionModel* version = workspace_.activeVersion();
        return PanelEntryLook{.text = version && row > version->history().undoCount() ? kUndoneText
                                                                                       : QColor(Qt::white)};
      });
  layout->addWidget(lbHistory, 1);

  Panel9 = addButtonBar(page, "Panel9");
  btnHistoryFirst = addBarButton(Panel9, "btnHistoryFirst", QStringLiteral("\u21E4"));
  btnHistoryPrevious = addBarButton(Panel9, "btnHistoryPrevious", QStringLiteral("\u2190"));
  btnHistoryNext = addBarButton(Panel9, "btnHistoryNext", QStringLiteral("\u2192"));
  btnHistoryLast = addBarButton(Panel9, "btnHistoryLast", QStringLiteral("\u21E5"));
  static_cast<QBoxLayout*>(Panel9->layout())->addStretch();  // clearing stands apart
  btnHistoryClear = addBarButton(Panel9, "btnHistoryClear", QStringLiteral("\u2715"));

  // A choice in the list, by mouse or keyboard, is a click on the entry.
  connect(lbHistory, &QListWidget::itemSelectionChanged, this, &HistoryPanel::lbHistoryClick);
  connect(btnHistoryFirst, &QToolButton::clicked, this, &HistoryPanel::btnHistoryFirstClick);
  connect(btnHistoryPrevious, &QToolButton::clicked, this, &HistoryPanel::btnHistoryPreviousClick);
  connect(btnHistoryNext, &QToolButton::clicked, this, &HistoryPanel::btnHistoryNextClick);
  connect(btnHistoryLast, &QToolButton::clicked, this, &HistoryPanel::btnHistoryLastClick);
  connect(btnHistoryClear, &QToolButton::clicked, this, &HistoryPanel::btnHistoryClearClick);
  translate();
}

void HistoryPanel::translate() {
  lbHistory->setAccessibleName(TranslateText("History"));
  btnHistoryFirst->setToolTip(TranslateText("First"));
  btnHistoryPrevious->setToolTip(TranslateText("Previous"));
  btnHistoryNext->setToolTip(TranslateText("Next"));
  btnHistoryLast->setToolTip(TranslateText("Last"));
  btnHistoryClear->setToolTip(TranslateText("Clear All"));
}

void HistoryPanel::UpdateHistoryList() {
  const VersionModel* version = workspace_.activeVersion();
  if (jumping_) return;
  if (!version) {
    lbHistory->viewport()->update();  // keeps its entries but draws none
    return;
  }
  const History& history = version->history();
  const QStringList wanted = QStringList{QStringLiteral("Start")} + history.undoCaptions() + history.redoCaptions();
  SkipHistoryClick = true;
  // As few changes as possible: the list keeps its place while steps come and go.
  while (lbHistory->count() < wanted.size()) lbHistory->addItem(wanted[lbHistory->count()]);
  while (lbHistory->count() > wanted.size()) delete lbHistory->takeItem(lbHistory->count() - 1);
  for (int i = 0; i < wanted.size(); ++i)
    if (lbHistory->item(i)->text() != wanted[i]) lbHistory->item(i)->setText(wanted[i]);
  SkipHistoryClick = false;
  lbHistory->setCurrentRow(history.undoCount());
  lbHistory->viewport()->update();  // the grey entries follow the current state
}

template <typename Change>
bool HistoryPanel::changeHistory(VersionModel* version, Change change) {
  try {
    change(version->history());
    return true;
  } catch (const std::exception& failure) {
    // A step that no longer fits the layers: what was done stays done.
    UpdateHistoryList();
    ShowPlainMessage(QString::fromLocal8Bit(failure.what()));
    return false;
  }
}

void HistoryPanel::lbHistoryClick() {
  VersionModel* version = workspace_.activeVersion();
  const int k = lbHistory->currentRow();
  if (SkipHistoryClick || !version || k < 0 || !lbHistory->item(k)->isSelected()) return;
  const int undoCount = version->history().undoCount();
  if (k == undoCount) return;
  bool jumped = false;
  {
    // The list is not refilled by the jump's own refresh: entry k stays selected.
    jumping_ = true;
    const auto attach = qScopeGuard([this] { jumping_ = false; });
    jumped = changeHistory(version, [&](History& history) {
      if (k > undoCount)
        history.redoAt(k - undoCount - 1);
      else
        history.undoAt(undoCount - k - 1);  // the undone steps stay redoable
    });
  }
  if (!jumped) UpdateHistoryList();  // back on the state the picture shows
  lbHistory->viewport()->update();
  workspace_.UpdateButtonStatus();
}

void HistoryPanel::jumpTo(int row) {
  {
    const QSignalBlocker quiet(lbHistory);
    lbHistory->setCurrentRow(row);
  }
  lbHistoryClick();
}

void HistoryPanel::btnHistoryFirstClick() { jumpTo(0); }

void HistoryPanel::btnHistoryPreviousClick() {
  if (lbHistory->currentRow() <= 0) return;
  jumpTo(lbHistory->currentRow() - 1);
  workspace_.UpdateButtonStatus();
}

void HistoryPanel::btnHistoryNextClick() {
  if (lbHistory->currentRow() >= lbHistory->count() - 1) return;
  jumpTo(lbHistory->currentRow() + 1);
  workspace_.UpdateButtonStatus();
}

void HistoryPanel::btnHistoryLastClick() { jumpTo(lbHistory->count() - 1); }

void HistoryPanel::btnHistoryClearClick() { ActionClearHistoryExecute(); }

// Undo, redo and clearing refresh the list and the commands through the window's one
// refresh after a change.

void HistoryPanel::ActionUndoExecute() {
  if (VersionModel* version = workspace_.activeVersion())
    changeHistory(version, [](History& history) { history.undo(); });
}

void HistoryPanel::ActionRedoExecute() {
  if (VersionModel* version = workspace_.activeVersion())
    changeHistory(version, [](History& history) { history.redo(); });
}

void HistoryPanel::ActionClearHistoryExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  if (ShowTranslatedMessage(TranslateText("Clear all history of changes?"), MessageKind::Confirmation,
                            mbYes | mbCancel) != mbYes)
    return;
  version->history().clear();  // the redo steps, then the undo steps
}

void HistoryPanel::AddPropsEditedRecordToHistory(const std::function<void(LayerStack&)>& edit) {
  editLayers(TranslateText("Edit Layer Properties"), QStringLiteral("layer properties"), edit);
}

void HistoryPanel::AddEffectsEditedRecordToHistory(const std::function<void(LayerStack&)>& edit) {
  editLayers(TranslateText("Edit Layer Effects"), QStringLiteral("layer effects"), edit);
}

void HistoryPanel::editLayers(const QString& caption, const QString& mergeKey,
                              const std::function<void(LayerStack&)>& edit) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack& layers = version->layers();
  std::vector<int> edited = layers.selectedIndices();
  if (edited.empty() && layers.currentIndex() >= 0) edited = {layers.currentIndex()};
  if (edited.empty()) return;
  // Consecutive edits of one kind of the same layers make one step, which holds every
  // layer as it was before the run.
  History::Transaction change = version->begin(caption, StepKind::Properties, edited, {}, mergeKey);
  edit(layers);
  change.commit();
}

}  // namespace lumo
