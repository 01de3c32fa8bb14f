#pragma once
// The ruler's page: what it measures ("Length", "Area", "Circle", "Angle", kept in the
// settings) and the unit of the values (for the run only).
#include <QObject>

#include "engine/view/tools/RulerTool.h"

class QComboBox;
class QWidget;

namespace lumo {

class ToolPalette;
class Workspace;

class RulerPage : public QObject {
  Q_OBJECT
 public:
  RulerPage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbRulerTypeChange();
  void cmbMeasureUnitsChange();
  RulerTool& tool() { return tool_; }

  QComboBox* cmbRulerType = nullptr;
  QComboBox* cmbMeasureUnits = nullptr;

 private:
  // The ruler's options as the page shows them, for the active version's resolution.
  RulerOptions shownOptions() const;

  Workspace& workspace_;
  ToolPalette& palette_;
  RulerTool tool_;
};

}  // namespace lumo
