#pragma once
// Pieces the option pages of the vector tools are built from.
#include <QString>

class QCheckBox;
class QGridLayout;
class QPushButton;
class QWidget;

namespace lumo {

class ColorButton;
class GradientList;

// A colour button named `name` that asks for its colour through the prompter.
ColorButton* pageColourButton(QWidget* parent, const char* name);
// A label with `key` for `buddy` at `line` of `grid`, the control beside it; the label.
QWidget* labelledRow(QGridLayout* grid, int line, const char* key, QWidget* buddy);
// The labels in the first column of `grid` take two lines rather than being cut in the
// narrow panel.
void wrapLabels(QGridLayout* grid);
// A push button named `name` with the caption `key`.
QPushButton* pageButton(QWidget* parent, const char* name, const char* key);

// The fill rows of the shape and polyline pages, from `line` of `grid` on: the "Fill"
// check box, the fill colour, the gradient and the gradient's end colour.
struct FillRows {
  QCheckBox* fill;
  ColorButton* colour;
  QWidget* gradientLabel;
  GradientList* gradient;
  QWidget* endLabel;
  ColorButton* endColour;
};
struct FillRowNames {
  const char *fill, *colour, *gradient, *endColour;
};
FillRows fillRows(QGridLayout* grid, int line, const FillRowNames& names);

}  // namespace lumo
