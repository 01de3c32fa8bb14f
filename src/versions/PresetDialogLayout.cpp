/*
 * Helpers that build the shared preset-dialog layout.
 */
#include "versions/PresetDialogLayout.h"

#include <QBoxLayout>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace lumo {

QPushButton* dialogButton(QDialog* dialog, const char* name) {
  auto* button = new QPushButton(dialog);
  button->setObjectName(name);
  // With auto-default off, a focused button does not take Enter.
  button->setAutoDefault(false);
  return button;
}

void layOutListDialog(QDialog* dialog, QWidget* caption, QListWidget* list, QWidget* below,
                      std::initializer_list<QPushButton*> top, std::initializer_list<QPushButton*> foot) {
  auto* left = new QVBoxLayout;
  left->addWidget(caption);
  // The stretch factor 1 gives the list all the spare height in its column.
  left->addWidget(list, 1);
  if (below) left->addWidget(below);
  auto* right = new QVBoxLayout;
  for (QPushButton* button : top) right->addWidget(button);
  // The stretch pushes the foot buttons to the bottom of the column.
  right->addStretch();
  for (QPushButton* button : foot) right->addWidget(button);
  auto* row = new QHBoxLayout(dialog);
  // The left column takes the spare width, and the button column keeps its natural width.
  row->addLayout(left, 1);
  row->addLayout(right);
}

}  // namespace lumo
