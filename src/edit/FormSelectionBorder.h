#pragma once
// "Draw Across Selection": the brush that paints along the outline of the selection,
// either the values given here (colour, size, feathering, opacity, operation) or the
// brush tool's own settings.
#include "edit/EditDialog.h"
#include "engine/paint/BrushOptions.h"

namespace lumo {

class ColorButton;

class TFormSelectionBorder : public EditDialog {
  Q_OBJECT
 public:
  TFormSelectionBorder(Workspace& workspace, QWidget* parent);

  bool currentBrush() const;  // "Current Brush" is chosen
  // The brush of the custom values; none after a conversion error was shown.
  std::optional<BrushOptions> customBrush() const;

  ColorButton* btnBrushSolidColor = nullptr;
  NumericEdit* edtBrushHeight = nullptr;
  NumericEdit* edtBrushFeathering = nullptr;
  NumericEdit* edtBrushTransparency = nullptr;
  QComboBox* cmbBrushOperation = nullptr;

 protected:
  void FormShow() override;

 private:
  void ComboBox1Change();
};

}  // namespace lumo
