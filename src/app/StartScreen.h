#pragma once
// The start screen panStartScreen: the logo, the drop hint in a dashed rounded frame,
// and the buttons that open or create a document.
#include <QWidget>

class QLabel;
class QPushButton;

namespace lumo {

class StartScreen : public QWidget {
  Q_OBJECT
 public:
  explicit StartScreen(QWidget* parent);
  QPushButton* btnStartOpen;
  QPushButton* btnStartCreate;
  void translate();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* logo_;
  QLabel* hint_;
};

}  // namespace lumo
