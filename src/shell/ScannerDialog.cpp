/*
 * Builds the scanner-list dialog in code and fills it from a ScannerInfo list. Its texts are set
 * in showEvent, so each showing uses the current language. OK is enabled only while a row is
 * current, and a double-click accepts like OK.
 */
#include "shell/ScannerDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/DialogButtons.h"
#include "settings/Translation.h"

namespace lumo {

TFormSelectScanner::TFormSelectScanner(QWidget* parent) : QDialog(parent) {
  setObjectName("FormSelectScanner");
  resize(520, 300);
  lblScanners = new QLabel(this);
  lblScanners->setObjectName("lblScanners");
  lvScanners = new QTreeWidget(this);
  lvScanners->setObjectName("lvScanners");
  lvScanners->setRootIsDecorated(false);
  // Three columns for name, vendor and model; the type field of ScannerInfo is not shown.
  lvScanners->setColumnCount(3);
  lvScanners->header()->setStretchLastSection(true);
  lblScanners->setBuddy(lvScanners);
  const DialogButtons buttons = addDialogButtons(this);
  btnOK = buttons.ok;
  btnCancel = buttons.cancel;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblScanners);
  layout->addWidget(lvScanners, 1);
  layout->addLayout(buttons.row);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lvScanners, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
  // Keeps OK in step with the current row as it changes.
  connect(lvScanners, &QTreeWidget::currentItemChanged, this, [this] { btnOK->setEnabled(lvScanners->currentItem()); });
}

void TFormSelectScanner::setScanners(const std::vector<ScannerInfo>& scanners, const QString& current) {
  lvScanners->clear();
  for (const ScannerInfo& scanner : scanners) {
    auto* item = new QTreeWidgetItem(lvScanners, {scanner.name, scanner.vendor, scanner.model});
    // With duplicate names, the last match ends up current.
    if (scanner.name == current) lvScanners->setCurrentItem(item);
  }
  // No match for current falls back to the first row; an empty list leaves OK disabled.
  if (!lvScanners->currentItem() && lvScanners->topLevelItemCount() > 0)
    lvScanners->setCurrentItem(lvScanners->topLevelItem(0));
  btnOK->setEnabled(lvScanners->currentItem());
}

QString TFormSelectScanner::selectedScanner() const {
  const QTreeWidgetItem* item = lvScanners->currentItem();
  // Column 0 holds the device name that "Acquire..." later opens.
  return item ? item->text(0) : QString();
}

void TFormSelectScanner::showEvent(QShowEvent* event) {
  setWindowTitle(TranslateText("Select Scanner"));
  lblScanners->setText(TranslateText("Scanners:"));
  lvScanners->setHeaderLabels({TranslateText("Name"), TranslateText("Vendor"), TranslateText("Model")});
  // Room for the longest name and vendor in the language of the moment.
  for (int column = 0; column < 2; ++column) {
    // Widths are fitted after the header labels are set, so the translated headers count too. The
    // 24 pixels add spacing, and the model column stretches over the rest.
    lvScanners->resizeColumnToContents(column);
    lvScanners->setColumnWidth(column, lvScanners->columnWidth(column) + 24);
  }
  lvScanners->setAccessibleName(TranslateText("Scanners:"));
  btnOK->setText(TranslateText("OK"));
  btnCancel->setText(TranslateText("Cancel"));
  lvScanners->setFocus();
  QDialog::showEvent(event);
}

}  // namespace lumo
