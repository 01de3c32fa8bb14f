/*
 * Lists recovery copies with a check box each and records, per entry, whether the user restores,
 * discards or postpones it. Each row stores its entry's index in a data role, so decided rows can
 * be deleted while choices_ stays indexed like the entries, all of which start as Later. Restore
 * and Discard act on the checked rows and remove them, and the dialog accepts once none are left.
 * Decide Later rejects, leaving the remaining entries as Later.
 */
#include "autosave/RecoveryDialog.h"

#include <algorithm>

#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

#include "core/Prompter.h"
#include "settings/Translation.h"

namespace lumo {

namespace {
constexpr int kEntryRole = Qt::UserRole;
}

RecoveryDialog::RecoveryDialog(const std::vector<Entry>& entries, QWidget* parent)
    : QDialog(parent), choices_(entries.size(), Choice::Later) {
  setObjectName("RecoveryDialog");
  resize(720, 320);
  lblRecovery = new QLabel(this);
  lblRecovery->setObjectName("lblRecovery");
  lblRecovery->setWordWrap(true);
  lvRecoveryCopies = new QTreeWidget(this);
  lvRecoveryCopies->setObjectName("lvRecoveryCopies");
  lvRecoveryCopies->setRootIsDecorated(false);
  lvRecoveryCopies->setColumnCount(4);
  lblRecovery->setBuddy(lvRecoveryCopies);
  btnRestore = new QPushButton(this);
  btnRestore->setObjectName("btnRestore");
  btnRestore->setDefault(true);
  btnDiscard = new QPushButton(this);
  btnDiscard->setObjectName("btnDiscard");
  btnLater = new QPushButton(this);
  btnLater->setObjectName("btnLater");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnRestore);
  buttons->addWidget(btnDiscard);
  buttons->addStretch();
  buttons->addWidget(btnLater);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblRecovery);
  layout->addWidget(lvRecoveryCopies, 1);
  layout->addLayout(buttons);

  for (size_t i = 0; i < entries.size(); ++i) {
    auto* item = new QTreeWidgetItem(lvRecoveryCopies);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Every copy starts checked, so a single Restore acts on all of them.
    item->setCheckState(0, Qt::Checked);
    item->setData(0, kEntryRole, int(i));
  }
  translate(entries);
  fitColumns();
  if (lvRecoveryCopies->topLevelItemCount() > 0) lvRecoveryCopies->setCurrentItem(lvRecoveryCopies->topLevelItem(0));

  // Checking or unchecking a row fires itemChanged, which enables or disables both action buttons.
  connect(lvRecoveryCopies, &QTreeWidget::itemChanged, this, [this] { updateButtons(); });
  connect(btnRestore, &QPushButton::clicked, this, [this] { decide(Choice::Restore); });
  connect(btnDiscard, &QPushButton::clicked, this, [this] { btnDiscardClick(); });
  connect(btnLater, &QPushButton::clicked, this, &QDialog::reject);
}

void RecoveryDialog::translate(const std::vector<Entry>& entries) {
  setWindowTitle(TranslateText("Recover Unsaved Work"));
  lblRecovery->setText(TranslateText("Recovery copies of documents with unsaved changes were found. "
                                     "Check the ones to restore or to discard:"));
  lvRecoveryCopies->setAccessibleName(lblRecovery->text());
  lvRecoveryCopies->setHeaderLabels(
      {TranslateText("Document"), TranslateText("Variants"), TranslateText("Copy Time"), TranslateText("Note")});
  for (int row = 0; row < lvRecoveryCopies->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = lvRecoveryCopies->topLevelItem(row);
    // The entry comes from the index stored in the row, not from the row number.
    const Entry& entry = entries[size_t(item->data(0, kEntryRole).toInt())];
    item->setText(0, QFileInfo(entry.fileName).fileName());
    item->setToolTip(0, entry.fileName);
    item->setText(1, QString::number(entry.versionCount));
    item->setText(2, QLocale().toString(entry.time, QLocale::ShortFormat));
    item->setText(3, entry.fileIsNewer ? TranslateText("The file on disk is newer than this copy.") : QString());
    item->setToolTip(3, item->text(3));
  }
  btnRestore->setText(TranslateText("Restore"));
  btnDiscard->setText(TranslateText("Discard"));
  btnLater->setText(TranslateText("Decide Later"));
}

// Wide enough that every column, the longest note too, shows whole, as far as the
// screen allows.
void RecoveryDialog::fitColumns() {
  QHeaderView* header = lvRecoveryCopies->header();
  int width = 0;
  for (int column = 0; column < header->count(); ++column) {
    lvRecoveryCopies->resizeColumnToContents(column);
    // A column's contents can be narrower than its header label, so the larger of the two widths
    // is summed.
    width += std::max(lvRecoveryCopies->columnWidth(column), header->sectionSizeHint(column));
  }
  const QMargins margins = layout()->contentsMargins();
  // This adds the layout margins, the list's frame on both sides and room for a vertical scroll
  // bar.
  width += margins.left() + margins.right() + 2 * lvRecoveryCopies->frameWidth() +
           lvRecoveryCopies->verticalScrollBar()->sizeHint().width();
  // The width is clamped between 720 and 90% of the available screen width, never below 720. For
  // example, 1500 px of content on a 1280 px screen gives 1152. Without a screen, the content
  // width is used, still at least 720.
  const int screenWidth = screen() ? screen()->availableGeometry().width() * 9 / 10 : width;
  resize(std::clamp(width, 720, std::max(720, screenWidth)), height());
}

void RecoveryDialog::updateButtons() {
  bool anyChecked = false;
  for (int row = 0; row < lvRecoveryCopies->topLevelItemCount(); ++row)
    anyChecked = anyChecked || lvRecoveryCopies->topLevelItem(row)->checkState(0) == Qt::Checked;
  btnRestore->setEnabled(anyChecked);
  btnDiscard->setEnabled(anyChecked);
}

void RecoveryDialog::btnDiscardClick() {
  // Discarding asks for confirmation first while Restore does not, and only Yes records the
  // choice.
  if (ShowTranslatedMessage(TranslateText("Discard the checked recovery copies? Their unsaved changes will be lost."),
                            MessageKind::Confirmation, mbYes | mbNo) == mbYes)
    decide(Choice::Discard);
}

void RecoveryDialog::decide(Choice choice) {
  // Rows are walked from the end so that deleting one does not shift the rows still to be visited.
  for (int row = lvRecoveryCopies->topLevelItemCount() - 1; row >= 0; --row) {
    QTreeWidgetItem* item = lvRecoveryCopies->topLevelItem(row);
    if (item->checkState(0) != Qt::Checked) continue;
    choices_[size_t(item->data(0, kEntryRole).toInt())] = choice;
    delete item;
  }
  // While unchecked rows remain, the dialog stays open for a later choice on them.
  if (lvRecoveryCopies->topLevelItemCount() == 0) accept();
  updateButtons();
}

}  // namespace lumo
