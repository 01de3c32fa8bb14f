#pragma once
// "Fill Selection": what to fill the selection with, a colour, a gradient between two
// colours in one of sixteen directions, or an opacity (evenly, or fading across it).
#include "edit/EditDialog.h"
#include "engine/selection/SelectionFill.h"

class QLabel;
class QStackedWidget;
class QToolButton;

namespace lumo {

class ColorButton;
class GradientList;

class TFormFillSelection : public EditDialog {
  Q_OBJECT
 public:
  TFormFillSelection(Workspace& workspace, QWidget* parent);

  // The fill the dialog describes; none after a conversion error was shown.
  std::optional<SelectionFill> fill() const;

  QStackedWidget* CardPanel1 = nullptr;
  ColorButton* IEColorButton1 = nullptr;  // CardColor
  GradientList* combobox3 = nullptr;      // CardGradient: item i is direction i, "None" hidden
  ColorButton* GrColor1 = nullptr;
  ColorButton* GrColor2 = nullptr;
  QComboBox* ComboBox2 = nullptr;         // CardAlpha
  NumericEdit* Edit1 = nullptr;
  NumericEdit* Edit2 = nullptr;

 protected:
  void FormShow() override;

 private:
  void ComboBox1Change();
  void ComboBox2Change();
};

}  // namespace lumo
