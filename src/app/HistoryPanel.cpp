#include "app/HistoryPanel.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>
#include <exception>

#include "app/LumoraMainForm.h"
#include "app/PanelList.h"
#include "app/Prompter.h"
#include "app/VersionView.h"
#include "engine/history/History.h"
#include "settings/Translation.h"

namespace lumo {

namespace {
const QColor kUndoneText(0x80, 0x80, 0x80);
}

HistoryPanel::HistoryPanel(LumoraMainForm& window, QWidget* page) : QObject(&window), window_(window) {
  setObjectName("HistoryPanel");
  QBoxLayout* layout = panelPageLayout(page);

  lbHistory = new QListWidget(page);
  lbHistory->setObjectName("lbHistory");
  // Entries after the current state are undone steps that can be redone: grey.
  applyPanelListLook(
      lbHistory, [this] { return window_.ActiveImageEnView() != nullptr; },
      [this](int row) {
        const VersionView* view = window_.ActiveImageEnView();
        return PanelEntryLook{.text = view && row > view->history().undoCount() ? kUndoneText : QColor(Qt::white)};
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
  btnHistoryFirst->setToolTip(TranslateText("First"));
  btnHistoryPrevious->setToolTip(TranslateText("Previous"));
  btnHistoryNext->setToolTip(TranslateText("Next"));
  btnHistoryLast->setToolTip(TranslateText("Last"));
  btnHistoryClear->setToolTip(TranslateText("Clear All"));
}

void HistoryPanel::UpdateHistoryList() {
  VersionView* view = window_.ActiveImageEnView();
  if (!view) {
    lbHistory->viewport()->update();  // keeps its entries but draws none
    return;
  }
  const History& history = view->history();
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
void HistoryPanel::changeHistory(VersionView* view, Change change) {
  try {
    change(view->history());
  } catch (const std::exception& failure) {
    // A step that no longer fits the layers: what was done stays done.
    UpdateHistoryList();
    ShowPlainMessage(QString::fromLocal8Bit(failure.what()));
  }
}

void HistoryPanel::lbHistoryClick() {
  VersionView* view = window_.ActiveImageEnView();
  const int k = lbHistory->currentRow();
  if (SkipHistoryClick || !view || k < 0 || !lbHistory->item(k)->isSelected()) return;
  const int undoCount = view->history().undoCount();
  if (k == undoCount) return;
  {
    view->setImageChangeDetached(true);
    const auto attach = qScopeGuard([view] { view->setImageChangeDetached(false); });
    changeHistory(view, [&](History& history) {
      if (k > undoCount)
        history.redoAt(k - undoCount - 1);
      else
        history.undoAt(undoCount - k - 1);  // the undone steps stay redoable
    });
  }
  lbHistory->viewport()->update();
  window_.UpdateActiveTabAndRewriteMenuItem();  // the jump changed the picture
  window_.UpdateButtonStatus();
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
  window_.UpdateButtonStatus();
}

void HistoryPanel::btnHistoryNextClick() {
  if (lbHistory->currentRow() >= lbHistory->count() - 1) return;
  jumpTo(lbHistory->currentRow() + 1);
  window_.UpdateButtonStatus();
}

void HistoryPanel::btnHistoryLastClick() { jumpTo(lbHistory->count() - 1); }

void HistoryPanel::btnHistoryClearClick() { ActionClearHistoryExecute(); }

// Undo, redo and clearing refresh the list and the commands through the view's
// image-change event.

void HistoryPanel::ActionUndoExecute() {
  VersionView* view = window_.ActiveImageEnView();
  if (!view) return;
  changeHistory(view, [](History& history) { history.undo(); });
}

void HistoryPanel::ActionRedoExecute() {
  VersionView* view = window_.ActiveImageEnView();
  if (!view) return;
  changeHistory(view, [](History& history) { history.redo(); });
}

void HistoryPanel::ActionClearHistoryExecute() {
  VersionView* view = window_.ActiveImageEnView();
  if (!view) return;
  if (ShowTranslatedMessage(TranslateText("Clear all history of changes?"), MessageKind::Confirmation,
                            mbYes | mbCancel) != mbYes)
    return;
  view->history().clear();  // the redo steps, then the undo steps
}

void HistoryPanel::AddPropsEditedRecordToHistory() { recordLayerEdit(TranslateText("Edit Layer Properties")); }

void HistoryPanel::AddEffectsEditedRecordToHistory() { recordLayerEdit(TranslateText("Edit Layer Effects")); }

void HistoryPanel::recordLayerEdit(const QString& caption) {
  VersionView* view = window_.ActiveImageEnView();
  if (!view) return;
  History& history = view->history();
  const int layer = view->version().Layers.currentIndex();
  if (layer < 0) return;
  const bool sameRun = history.canUndo() && history.undoCaption() == caption;
  // A run that moved on to another layer starts a step of its own, or the edits of the
  // new layer could not be undone.
  const bool otherLayer = lastLayerEdit_.history == &history && lastLayerEdit_.revision == history.revision() &&
                          lastLayerEdit_.layer != layer;
  if (sameRun && !otherLayer) return;
  view->setModified(true);  // before the step, so that the refresh it brings shows it
  history.recordLayerProperties(caption, layer);
  lastLayerEdit_ = {&history, history.revision(), layer};
}

}  // namespace lumo
