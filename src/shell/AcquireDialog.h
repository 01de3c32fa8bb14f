#pragma once
// "Acquire...": the scanner's mode and resolution, then the scan with a progress bar
// that Cancel stops.
#include <QDialog>
#include <QImage>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace lumo {

class ScannerDevice;

class TFormAcquire : public QDialog {
  Q_OBJECT
 public:
  TFormAcquire(ScannerDevice& device, const QString& scannerName, QWidget* parent);

  // The scanned picture and its resolution, once the dialog was accepted.
  const QImage& picture() const { return picture_; }
  int resolution() const { return resolution_; }
  bool scanning() const { return scanning_; }

  QLabel* lblScanner;
  QLabel* lblMode;
  QComboBox* cmbMode;
  QLabel* lblResolution;
  QComboBox* cmbResolution;
  QProgressBar* ProgressBar1;
  QPushButton* btnScan;
  QPushButton* btnCancel;

  // Called with the part done after each block of the scan (below 0 while the height is
  // unknown); tests cancel from here.
  std::function<void(double)> onProgress;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void fillOptions();
  void btnScanClick();
  void btnCancelClick();

  ScannerDevice& device_;
  QString scannerName_;
  QImage picture_;
  int resolution_ = 0;
  bool scanning_ = false, cancelRequested_ = false;
};

}  // namespace lumo
