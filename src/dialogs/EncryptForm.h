#pragma once
// The password dialog of "Encrypt..." and "Decrypt...", created once and reused.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class TFormEncrypt : public QDialog {
  Q_OBJECT
 public:
  explicit TFormEncrypt(QWidget* parent = nullptr);

  // Captions, prompt and the warning (shown only for encrypting), before each showing.
  void prepareEncrypt();
  void prepareDecrypt();

  // The password as typed, spaces kept; the edit is emptied so that it is kept no longer
  // than needed.
  QString takePassword();

  void FormShow();
  void FormActivate();
  void Button1Click();  // OK
  void Button2Click();  // Cancel

  int Tag = 0;  // 1 when "OK" closed the dialog
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* Label2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fitHeight();
};

}  // namespace lumo
