#pragma once
// The about box: the program's name and version, its licence and the libraries it uses,
// the makers' notices and a link to their website.
#include <QDialog>
#include <QLabel>

class QPushButton;

namespace lumo {

// A label that acts as a link: underlined while the mouse is over it or it has the
// focus; a click, Enter or Space opens the website.
class UrlLabel : public QLabel {
  Q_OBJECT
 public:
  explicit UrlLabel(QWidget* parent);
 signals:
  void activated();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setUnderlined(bool underlined);
};

class TfrmAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAboutBox(QWidget* parent);

  // The libraries named in the licence text.
  static QString libraryNames();

  QLabel* imgLogo;
  QLabel* lblProgramName;
  QLabel* lblVersion;
  QLabel* lblLicenseInfo;
  QLabel* Label4;
  QLabel* lblCopyright;
  QLabel* Label2;
  UrlLabel* lblURL;
  QPushButton* okbutton;

 protected:
  // The texts are set each time the box is shown, in the language of that moment.
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
};

}  // namespace lumo
