#pragma once
// The fill tool's page: the mode (colour or alpha fill) with its card, the colour (the
// shared colour) or the opacity, and the tolerance.
#include <functional>

#include <QObject>

#include "engine/view/tools/FillTool.h"

class QComboBox;
class QStackedWidget;
class QWidget;

namespace lumo {

class ColorButton;
class NumericEdit;
class ToolPalette;
class Workspace;

class FillPage : public QObject {
  Q_OBJECT
 public:
  FillPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbFillTypeChange();
  void btnFillColorChange();
  void edtFillToleranceChange() { toleranceChange_(); }
  void edtFillAlphaChange() { alphaChange_(); }
  FillTool& tool() { return tool_; }

  QComboBox* cmbFillType = nullptr;
  QStackedWidget* CardPanelFill = nullptr;
  ColorButton* btnFillColor = nullptr;
  NumericEdit* edtFillAlpha = nullptr;
  NumericEdit* edtFillTolerance = nullptr;

 private:
  bool handles() const;

  Workspace& workspace_;
  ToolPalette& palette_;
  FillTool tool_;
  std::function<void()> toleranceChange_, alphaChange_;
};

// A percentage on the 0 ... 255 scale: round(percent × 2.55), halves to even.
int percentOf255(int percent);

}  // namespace lumo
