#pragma once
// "Hidden Text": reads, writes and measures a text hidden in the pixels of layer 0
// (engine/effects/HiddenData.h). Created for one use and freed afterwards.
#include <functional>

#include <QDialog>
#include <QString>

#include "engine/pixels/Bitmap.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumo {

// What the dialog works on: layer 0 of the active version.
struct HiddenTextSubject {
  // Layer 0's pixels as they are now.
  std::function<Bitmap()> picture;
  // Changes layer 0's pixels as one history step captioned `caption`: the window records
  // the step, runs `change` on the layer's bitmap, marks the version modified and
  // refreshes the view.
  std::function<void(const QString& caption, const std::function<void(Bitmap&)>& change)> changePixels;
};

// The bytes hidden for the memo's text: its lines, each followed by CR LF, in
// Windows-1252, or in UTF-8 after a byte-order mark when a character has no byte there.
QByteArray hiddenTextBytes(const QString& memoText);
// The memo's text for hidden bytes: the encoding as the mark says, CR LF as line breaks,
// the break after the last line dropped.
QString memoTextOfHiddenBytes(const QByteArray& bytes);

class TfrmHiddenText : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmHiddenText(HiddenTextSubject subject, QWidget* parent = nullptr);

  void FormShow();
  void FormActivate();
  void Button1Click();  // Read
  void Button2Click();  // Write

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  HiddenTextSubject subject_;
};

}  // namespace lumo
