#pragma once
// The OK and Cancel buttons of the program's dialogs, right-aligned in a row of their own.
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace lumo {

struct DialogButtons {
  QPushButton* ok;      // "btnOK", the default button: Enter acts as OK
  QPushButton* cancel;  // "btnCancel"
  QHBoxLayout* row;     // for the dialog's layout to take
};

DialogButtons addDialogButtons(QWidget* dialog);

}  // namespace lumo
