#pragma once
// The resize dialog of "Image Size": the new width and height in pixels, kept in the
// picture's proportions while "Aspect Ratio" is checked.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class TfrmResize : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmResize(QWidget* parent = nullptr);

  // Shows the size on entry (translating the texts) before the dialog is shown.
  void setOriginalSize(int width, int height);
  // The size confirmed with OK.
  int newWidth() const;
  int newHeight() const;

  // OK refuses a size that is not a number, 0 or less, or too large, with a message; the
  // dialog then stays open.
  void done(int result) override;

  int OrgWidth = 0;
  int OrgHeight = 0;

  QLineEdit* edtWidth = nullptr;
  QLineEdit* edtHeight = nullptr;
  QCheckBox* chkAspectRatio = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void translate();
  void edtWidthChange();
  void edtHeightChange();

  QLabel* lblWidth = nullptr;
  QLabel* lblHeight = nullptr;
  bool fSizeChanging = false;  // one edit is being set from the other
};

}  // namespace lumo
