#pragma once
// The eraser's page: the standard eraser takes pixels to transparency with a soft edge;
// the background eraser takes only colours near the one under the brush where the
// stroke starts, within the tolerance.
#include <functional>

#include <QObject>

class QComboBox;
class QStackedWidget;

namespace lumo {

class NumericEdit;
class PaintTool;
class ToolPalette;
class Workspace;

class EraserPage : public QObject {
  Q_OBJECT
 public:
  EraserPage(Workspace& workspace, ToolPalette& palette, PaintTool& tool, QWidget* page);

  void cmbEraserTypeChange();
  void cmbEraserShapeChange();
  void edtEraserWidthChange() { widthChange_(); }
  void edtEraserHeightChange() { heightChange_(); }
  void edtEraserFeatheringChange() { featheringChange_(); }
  void edtEraserToleranceChange() { toleranceChange_(); }
  void edtEraserTransparencyChange() { transparencyChange_(); }

  QComboBox* cmbEraserType = nullptr;
  QComboBox* cmbEraserShape = nullptr;
  NumericEdit* edtEraserWidth = nullptr;
  NumericEdit* edtEraserHeight = nullptr;
  QStackedWidget* CardPanelEraser = nullptr;
  NumericEdit* edtEraserFeathering = nullptr;
  NumericEdit* edtEraserTolerance = nullptr;
  NumericEdit* edtEraserTransparency = nullptr;

 private:
  bool handles() const;
  bool background() const { return cmbEraserType_ == 1; }

  Workspace& workspace_;
  ToolPalette& palette_;
  PaintTool& tool_;
  int cmbEraserType_ = 0;
  std::function<void()> widthChange_, heightChange_, featheringChange_, toleranceChange_, transparencyChange_;
};

// The background eraser's tolerance for the page's percent: tolerance / 100 of the
// channel range.
int eraserTolerance(int percent);

}  // namespace lumo
