#pragma once
// The shape tool's page: the shape (116, drawn as outlines), the border's colour and
// width, the fill with its colours and gradient. A drag on the picture makes a shape
// layer with these settings; a change on the page reaches the selected shape layers.
#include <QObject>

#include "engine/view/tools/LayerCreateTool.h"
#include "tools/LayerKindPage.h"

class QCheckBox;
class QPushButton;

namespace lumo {

class ColorButton;
class GradientList;
class NumericEdit;
class SampleList;

class ShapePage : public QObject {
  Q_OBJECT
 public:
  ShapePage(Workspace& workspace, ToolPalette& palette, QWidget* page);

  void cmbShapeChange();
  void btnShapeBorderColorChange();
  void edtShapeBorderChange() { borderChange_(); }
  void chShapeFillClick();
  void btnShapeFillColor1Change();
  void btnShapeFillColor2Change();
  void cmbShapeGradientChange();

  LayerCreateTool& tool() { return tool_; }

  SampleList* cmbShape = nullptr;
  ColorButton* btnShapeBorderColor = nullptr;
  NumericEdit* edtShapeBorder = nullptr;
  QCheckBox* chShapeFill = nullptr;
  ColorButton* btnShapeFillColor1 = nullptr;
  GradientList* cmbShapeGradient = nullptr;
  QWidget* lbShapeGradient = nullptr;
  ColorButton* btnShapeFillColor2 = nullptr;
  QPushButton* btnShapeDeselectAll = nullptr;

 private:
  void build(QWidget* page);
  void copyFromSelectedLayer();
  void fill();
  void updateEnabled();

  LayerKindPage kind_;
  LayerCreateTool tool_;
  std::function<void()> borderChange_;
};

// The captions of the shapes in the order of the shape list, the translation keys.
extern const char* const kShapeNames[116];

}  // namespace lumo
