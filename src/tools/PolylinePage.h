#pragma once
// The polyline tool's page: how points are put down (by clicks or freehand), the border's
// colour and width, closing, the fill with its colours and gradient, and "Finish" for a
// polyline being made by clicks. A change on the page reaches the selected polylines
// that are not paths.
#include <QObject>

#include "engine/view/tools/PolylineTool.h"
#include "tools/LayerKindPage.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lumo {

class ColorButton;
class GradientList;
class NumericEdit;

class PolylinePage : public QObject {
  Q_OBJECT
 public:
  PolylinePage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbPolylineTypeChange();
  void btnPolylineBorderColorChange();
  void EdPolylineBorderWidthChange() { borderChange_(); }
  void chPolylineClosedClick();
  void chPolylineFillClick();
  void btnPolylineFillColor1Change();
  void btnPolylineFillColor2Change();
  void cmbPolylineFillGradientChange();
  void btnFinish1Click();
  void UpdatePolylineControlsEnabledState();

  PolylineTool& tool() { return tool_; }

  QComboBox* cmbPolylineType = nullptr;
  ColorButton* btnPolylineBorderColor = nullptr;
  NumericEdit* EdPolylineBorderWidth = nullptr;
  QCheckBox* chPolylineClosed = nullptr;
  QCheckBox* chPolylineFill = nullptr;
  ColorButton* btnPolylineFillColor1 = nullptr;
  QWidget* lbPolylineFillGradient = nullptr;
  GradientList* cmbPolylineFillGradient = nullptr;
  QWidget* lbPolylineEndColor = nullptr;
  ColorButton* btnPolylineFillColor2 = nullptr;
  QPushButton* btnFinish1 = nullptr;
  QPushButton* btnPolylineDeselectAll = nullptr;

 private:
  void build(QWidget* page);
  void copyFromSelectedLayer();
  void fill();
  // Gives the selected polylines `change`; their points stay where they are.
  void applyToPolylines(const std::function<void(PolylineLayer&)>& change);

  LayerKindPage kind_;
  PolylineTool tool_{false};
  std::function<void()> borderChange_;
};

// What the view shows while a point tool makes polylines or paths by clicks.
QString polylineHint();
QString pathHint();
// Gives the selected layers of `kind` `change`, keeping their points where they are.
void applyKeepingPoints(const LayerKindPage& kind, const std::function<void(PolylineLayer&)>& change);

}  // namespace lumo
