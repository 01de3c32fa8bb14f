#pragma once
// Pieces the option pages of the vector tools are built from.
#include <QString>

class QGridLayout;
class QPushButton;
class QWidget;

namespace lumo {

class ColorButton;

// A colour button named `name` that asks for its colour through the prompter.
ColorButton* pageColourButton(QWidget* parent, const char* name);
// A label with `key` for `buddy` at `line` of `grid`, the control beside it; the label.
QWidget* labelledRow(QGridLayout* grid, int line, const char* key, QWidget* buddy);
// A push button named `name` with the caption `key`.
QPushButton* pageButton(QWidget* parent, const char* name, const char* key);

}  // namespace lumo
