#pragma once
// The new-image dialog: title, size, body (transparent, white or a custom colour).
#include <QDialog>

#include "engine/layers/LayerTypes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class TFormNewImage : public QDialog {
  Q_OBJECT
 public:
  explicit TFormNewImage(QWidget* parent = nullptr);

  // Fills the controls (and translates them) before the dialog is shown.
  void setValues(const QString& title, int width, int height, int bodyType, TColor customColor);
  QString title() const;
  QString widthText() const;
  QString heightText() const;
  int bodyType() const;
  TColor customColor() const { return customColor_; }

  QLineEdit* edtTitle = nullptr;
  QLineEdit* edtWidth = nullptr;
  QLineEdit* edtHeight = nullptr;
  QComboBox* cbBody = nullptr;
  QPushButton* btnColor = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void translate();
  void cbBodyChange();
  void btnColorClick();
  void showColor();

  QLabel* lblTitle = nullptr;
  QLabel* lblSize = nullptr;
  QLabel* lblBody = nullptr;
  TColor customColor_ = 0;
};

}  // namespace lumo
