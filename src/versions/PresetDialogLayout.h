#pragma once
// The look both preset dialogs share: a caption over a list on the left (with an optional
// panel below it), and on the right a column of buttons with more at its foot.
#include <initializer_list>

class QDialog;
class QListWidget;
class QPushButton;
class QWidget;

namespace lumo {

// A button of `dialog` named `name` that Enter does not press unless made the default.
QPushButton* dialogButton(QDialog* dialog, const char* name);

void layOutListDialog(QDialog* dialog, QWidget* caption, QListWidget* list, QWidget* below,
                      std::initializer_list<QPushButton*> top, std::initializer_list<QPushButton*> foot);

}  // namespace lumo
