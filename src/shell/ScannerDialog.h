#pragma once
// "Select Scanner...": the scanners SANE finds, each with its vendor and model; the one
// chosen is remembered for "Acquire...".
#include <QDialog>
#include <vector>

#include "shell/SaneDevice.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace lumo {

class TFormSelectScanner : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSelectScanner(QWidget* parent);

  // Fills the list and selects `current` (the first scanner when it is not there).
  void setScanners(const std::vector<ScannerInfo>& scanners, const QString& current);
  // The device name of the selected scanner; empty when none is.
  QString selectedScanner() const;

  QLabel* lblScanners;
  QTreeWidget* lvScanners;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace lumo
