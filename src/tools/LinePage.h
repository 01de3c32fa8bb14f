#pragma once
// The line tool's page: colour, width, pen style, the shapes at both ends and their
// size, and the curve. A drag on the picture makes a line layer with these settings; a
// change on the page reaches the selected line layers.
#include <QObject>

#include "engine/view/tools/LineTool.h"
#include "tools/LayerKindPage.h"

class QPushButton;

namespace lumo {

class ColorButton;
class NumericEdit;
class SampleList;

class LinePage : public QObject {
  Q_OBJECT
 public:
  LinePage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void btnLineColorChange();
  void edtLineWidthChange() { widthChange_(); }
  void cmbLineStyleChange();
  void cmbLineStartShapeChange();
  void cmbLineEndShapeChange();
  void edtSizeOfEndChange() { sizeChange_(); }
  void edtCurveChange() { curveChange_(); }

  LineTool& tool() { return tool_; }

  ColorButton* btnLineColor = nullptr;
  NumericEdit* edtLineWidth = nullptr;
  SampleList* cmbLineStyle = nullptr;
  SampleList* cmbLineStartShape = nullptr;
  SampleList* cmbLineEndShape = nullptr;
  NumericEdit* edtSizeOfEnd = nullptr;
  NumericEdit* edtCurve = nullptr;
  QPushButton* btnLineDeselectAll = nullptr;

 private:
  void build(QWidget* page);
  void copyFromSelectedLayer();
  void fill();
  // Gives the selected lines `change` and fits their rectangles around them again.
  void applyToLines(const std::function<void(LineLayer&)>& change);

  LayerKindPage kind_;
  LineTool tool_;
  std::function<void()> widthChange_, sizeChange_, curveChange_;
};

}  // namespace lumo
