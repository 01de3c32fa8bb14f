#pragma once
// The heal tool's page: the rectangle's size, the range around each point that fills
// it, and the inpainting method ("Navier-Stokes" or "Telea").
#include <functional>

#include <QObject>

#include "engine/view/tools/RetouchTool.h"

class QComboBox;
class QWidget;

namespace lumo {

class NumericEdit;
class ToolPalette;
class Workspace;

class HealPage : public QObject {
  Q_OBJECT
 public:
  HealPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void edHealingWidthChange() { widthChange_(); }
  void edHealingHeightChange() { heightChange_(); }
  void edHealingRangeChange() { rangeChange_(); }
  void cmbHealingMethodChange();
  RetouchTool& tool() { return tool_; }

  NumericEdit* edHealingWidth = nullptr;
  NumericEdit* edHealingHeight = nullptr;
  NumericEdit* edHealingRange = nullptr;
  QComboBox* cmbHealingMethod = nullptr;

 private:
  Workspace& workspace_;
  ToolPalette& palette_;
  RetouchTool tool_{QStringLiteral("Heal")};
  std::function<void()> widthChange_, heightChange_, rangeChange_;
};

}  // namespace lumo
