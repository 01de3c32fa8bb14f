#include "versions/VersionsList.h"

#include <QMouseEvent>

namespace lumo {

VersionsList::VersionsList(QWidget* parent) : QListWidget(parent) {}

void VersionsList::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before) emit keyboardChoice();
}

void VersionsList::mousePressEvent(QMouseEvent* event) {
  // The right button opens the pop-up menu for the entry already chosen.
  if (event->button() == Qt::RightButton) return;
  QListWidget::mousePressEvent(event);
}

}  // namespace lumo
