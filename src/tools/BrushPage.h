#pragma once
// The brush's page: its type (solid, gradient, spray, textured) with a card of settings
// for each, its shape, size, feathering, opacity and blend operation. Every control
// writes its setting and the brush of the shared painting tool.
#include <functional>

#include <QObject>

class QCheckBox;
class QComboBox;
class QStackedWidget;
class QToolButton;

namespace lumo {

class BrushTextureBox;
class ColorButton;
class GradientList;
class NumericEdit;
class PaintTool;
class ToolPalette;
class Workspace;

class BrushPage : public QObject {
  Q_OBJECT
 public:
  BrushPage(Workspace& workspace, ToolPalette& palette, PaintTool& tool, QWidget* page);

  // PopulateComboboxWithBrushTextures: the textures of the brush-textures folder.
  void PopulateComboboxWithBrushTextures();

  void cmbBrushTypeChange();
  void cmbBrushShapeChange();
  void edtBrushWidthChange() { widthChange_(); }
  void edtBrushHeightChange() { heightChange_(); }
  void edtBrushFeatheringChange() { featheringChange_(); }
  void edtBrushTransparencyChange() { opacityChange_(); }
  void cmbBrushOperationChange();
  void btnBrushSolidColorChange();
  void chTextureEffectClick();
  void cmbBrushGradientTypeChange();
  void btnBrushGradientColor1Change();
  void btnBrushGradientColor2Change();
  void edtBrushSprayDensityChange() { densityChange_(); }
  void cmbexBrushTextureChange();
  void edtBrushTextureStepChange() { stepChange_(); }
  void SpeedButton59Click();

  QComboBox* cmbBrushType = nullptr;
  QComboBox* cmbBrushShape = nullptr;
  NumericEdit* edtBrushWidth = nullptr;
  NumericEdit* edtBrushHeight = nullptr;
  NumericEdit* edtBrushFeathering = nullptr;
  NumericEdit* edtBrushTransparency = nullptr;
  QComboBox* cmbBrushOperation = nullptr;
  QStackedWidget* CardPanelBrush = nullptr;
  QStackedWidget* CardPanelSolidOrSpray = nullptr;
  ColorButton* btnBrushSolidColor = nullptr;
  QCheckBox* chTextureEffect = nullptr;
  NumericEdit* edtBrushSprayDensity = nullptr;
  GradientList* cmbBrushGradientType = nullptr;
  ColorButton* btnBrushGradientColor1 = nullptr;
  ColorButton* btnBrushGradientColor2 = nullptr;
  BrushTextureBox* cmbexBrushTexture = nullptr;
  QToolButton* SpeedButton59 = nullptr;
  NumericEdit* edtBrushTextureStep = nullptr;

 private:
  void build(QWidget* page);
  void fill();
  void pushSettings();
  bool handles() const;
  int type() const;
  // The chosen texture's file read again and set as the brush's image.
  void loadTexture();
  void setTextureEffectFill();

  Workspace& workspace_;
  ToolPalette& palette_;
  PaintTool& tool_;
  std::function<void()> widthChange_, heightChange_, featheringChange_, opacityChange_, densityChange_, stepChange_;
};

// The brush's transparency for an opacity in percent: round(opacity × 255 / 100), an
// exact half going to the even neighbour.
int brushTransparency(int opacityPercent);
// The spray density for the page's value: density × 5 / 100, at most 1.
double sprayDensity(int value);

}  // namespace lumo
