/*
 * Lets the user pick the scanner's mode and resolution, then scans. The constructor builds the
 * widgets and fills both lists from the device, and each show sets the translated texts. A click
 * on Scan writes the choices to the device and runs the scan in place. The scan's progress
 * callback pumps events, so Cancel, Escape or closing the window only sets cancelRequested_, and
 * the callback's false return then stops the scan. A finished scan keeps the picture and
 * resolution and accepts the dialog, while a cancel or failure leaves it open.
 */
#include "shell/AcquireDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ImageLimits.h"
#include "core/Prompter.h"
#include "settings/Translation.h"
#include "shell/SaneDevice.h"

namespace lumo {
namespace {
// Resolution chosen first when the device's own setting is not one of its list.
constexpr int kPreferredResolution = 300;
}

TFormAcquire::TFormAcquire(ScannerDevice& device, const QString& scannerName, QWidget* parent)
    : QDialog(parent), device_(device), scannerName_(scannerName) {
  setObjectName("FormAcquire");
  lblScanner = new QLabel(this);
  lblScanner->setObjectName("lblScanner");
  lblMode = new QLabel(this);
  lblMode->setObjectName("lblMode");
  cmbMode = new QComboBox(this);
  cmbMode->setObjectName("cmbMode");
  lblMode->setBuddy(cmbMode);
  lblResolution = new QLabel(this);
  lblResolution->setObjectName("lblResolution");
  cmbResolution = new QComboBox(this);
  cmbResolution->setObjectName("cmbResolution");
  lblResolution->setBuddy(cmbResolution);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  btnScan = new QPushButton(this);
  btnScan->setObjectName("btnScan");
  btnScan->setDefault(true);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName("btnCancel");

  auto* options = new QFormLayout;
  options->addRow(lblMode, cmbMode);
  options->addRow(lblResolution, cmbResolution);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnScan);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblScanner);
  layout->addLayout(options);
  layout->addWidget(ProgressBar1);
  layout->addLayout(buttons);
  setMinimumWidth(380);

  connect(btnScan, &QPushButton::clicked, this, [this] { btnScanClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  fillOptions();
}

void TFormAcquire::fillOptions() {
  const QString mode = device_.mode();
  for (const QString& m : device_.modes()) cmbMode->addItem(m);
  // A mode that is not in the device's list gives -1 from findText, which selects the first entry.
  cmbMode->setCurrentIndex(std::max(0, cmbMode->findText(mode)));
  const int current = device_.resolution();
  for (int dpi : device_.resolutions()) cmbResolution->addItem(QString::number(dpi), dpi);
  // The device's setting is tried first, then 300 dpi, then the first entry. For example, with the
  // list {75, 150, 600} and a setting of 200, neither is found, so 75 is chosen.
  int index = cmbResolution->findData(current);
  if (index < 0) index = cmbResolution->findData(kPreferredResolution);
  cmbResolution->setCurrentIndex(std::max(0, index));
  // A list the device leaves empty stays disabled.
  cmbMode->setEnabled(cmbMode->count() > 0);
  cmbResolution->setEnabled(cmbResolution->count() > 0);
}

void TFormAcquire::showEvent(QShowEvent* event) {
  setWindowTitle(TranslateText("Acquire"));
  lblScanner->setText(formatText(TranslateText("Scanner: %s"), {scannerName_}));
  lblMode->setText(TranslateText("Mode:"));
  lblResolution->setText(TranslateText("Resolution (dpi):"));
  ProgressBar1->setAccessibleName(TranslateText("Progress"));
  btnScan->setText(TranslateText("Scan"));
  btnCancel->setText(TranslateText("Cancel"));
  QDialog::showEvent(event);
}

void TFormAcquire::btnScanClick() {
  // Guards against a second scan starting from events processed while this one runs.
  if (scanning_) return;
  if (cmbMode->count() > 0) device_.setMode(cmbMode->currentText());
  if (cmbResolution->count() > 0) device_.setResolution(cmbResolution->currentData().toInt());
  scanning_ = true;
  cancelRequested_ = false;
  // Cancel stays enabled, since it is the way to stop the scan.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbMode, cmbResolution, btnScan}) w->setEnabled(false);
  const ScanResult result = device_.scan(
      [this](double part) {
        // For example, part 0.5 shows 50. A negative part turns the bar into a busy indicator
        // until the range is reset below.
        if (part < 0) ProgressBar1->setRange(0, 0);  // the height is not known: a busy bar
        else ProgressBar1->setValue(int(part * 100));
        if (onProgress) onProgress(part);
        QApplication::processEvents();  // Cancel is pressed meanwhile
        return !cancelRequested_;
      },
      kMaxNewImagePixels);
  // The controls are restored after every outcome, so the user can scan again after a cancel or an
  // error.
  scanning_ = false;
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  cmbMode->setEnabled(cmbMode->count() > 0);
  cmbResolution->setEnabled(cmbResolution->count() > 0);
  btnScan->setEnabled(true);
  switch (result.outcome) {
    case ScanOutcome::Scanned:
      picture_ = result.image;
      // The resolution is read back from the device, since it is the one the scan actually used.
      resolution_ = device_.resolution();
      accept();
      return;
    case ScanOutcome::Cancelled:
      return;
    case ScanOutcome::Failed:
      // The dialog stays open after the message, so the user can change the settings and scan
      // again.
      ShowTranslatedMessage(formatText(TranslateText("The scanner reported an error: %s"), {result.error}),
                            MessageKind::Error, mbOK);
      return;
  }
}

void TFormAcquire::btnCancelClick() {
  // During a scan, Cancel only sets the flag that the progress callback returns on the next block;
  // the dialog closes only once no scan is running.
  if (scanning_) cancelRequested_ = true;
  else QDialog::reject();
}

void TFormAcquire::reject() {
  // Escape or closing the window while scanning stops the scan first.
  btnCancelClick();
}

}  // namespace lumo
