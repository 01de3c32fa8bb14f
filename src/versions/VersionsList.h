#pragma once
// The list box of versions. A choice made with the keyboard counts as a click, as a
// mouse click does; the right button leaves the choice alone.
#include <QListWidget>

namespace lumo {

class VersionsList : public QListWidget {
  Q_OBJECT
 public:
  explicit VersionsList(QWidget* parent);

 signals:
  void keyboardChoice();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace lumo
