#pragma once
// The dialog of "Black and White": a threshold (typed, or found by the picture itself)
// or ordered dithering. Made for one use and freed afterwards.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumo {

class RadioGroup;

class TfrmConvertBW : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmConvertBW(QWidget* parent = nullptr);

  // "Ordered" chosen.
  bool ordered() const;
  // The threshold to pass on: -1 (found automatically) while "Auto" is down, otherwise
  // the edit's text as a whole number, 0 when it is none.
  int threshold() const;

  RadioGroup* RadioGroup1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void RadioGroup1Click();
  void SpeedButton1Click();
};

}  // namespace lumo
