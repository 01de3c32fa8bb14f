#pragma once
// The "Change Position" dialog: an exact x and y for the selected layers. OK is enabled
// only while both boxes hold nothing but digits and signs.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class TfrmChangePosition : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmChangePosition(QWidget* parent = nullptr);

  // Both texts, trimmed of spaces, are not empty and hold only 0 to 9, "-" and "+".
  bool EditsHaveCorrectNumericValues() const;
  // Run just before the dialog shows: tag 0, the texts translated, OK enabled by the test.
  void FormShow();
  void edtXChange();
  void edtYChange();
  void Button1Click();
  void Button2Click() { reject(); }

  int Tag = 0;  // 1 after OK
  QLineEdit* edtX = nullptr;
  QLineEdit* edtY = nullptr;
  QPushButton* Button1 = nullptr;  // OK
  QPushButton* Button2 = nullptr;  // Cancel

 private:
  QLabel* lblX = nullptr;
  QLabel* lblY = nullptr;
};

}  // namespace lumo
