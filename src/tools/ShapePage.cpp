/*
 * Builds the shape tool's page and keeps three things in step: the page's controls, the settings
 * for new shape layers, and any selected shape layers. kind_, built with a filter that accepts
 * only shape layers, supplies the workspace, the handles(true) gate, the selected layer and
 * applyToSelected. Each change handler checks the gate, stores the value in the settings and then
 * applies it to the selected layers. The palette steps copy a selected shape's values into the
 * settings (copyFromSelectedLayer) and copy the settings into the controls (fill). updateEnabled
 * greys the fill controls whenever the fill box is unchecked.
 */
#include "tools/ShapePage.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/render/ShapePaths.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "tools/GradientList.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/SampleList.h"
#include "tools/ToolPalette.h"
#include "tools/VectorPageParts.h"

namespace lumo {

// A shape's index here is its list row and the number stored in fCurrentShape and fShape, and
// shapeSample draws row n's outline from it, so the order must match the shape numbering.
const char* const kShapeNames[116] = {
    "Ellipse", "Half Ellipse", "Quarter Ellipse", "Ellipse Segment", "Rectangle", "Round Rectangle", "Triangle",
    "Corner", "Diamond", "Pentagon", "Hexagon", "Heptagon", "Octagon", "Custom Shape", "5-Point Star",
    "6-Point Star", "Custom Star", "Arrow Left", "Arrow Right", "Arrow Up", "Arrow Down", "Arrow Left and Right",
    "Arrow Up and Down", "Arrow NW", "Arrow NE", "Arrow SW", "Arrow SE", "Fat Arrow Left", "Fat Arrow Right",
    "Fat Arrow Up", "Fat Arrow Down", "Shooting Arrow NW", "Shooting Arrow NE", "Shooting Arrow SW",
    "Shooting Arrow SE", "Lightning Left", "Lightning Right", "Explosion", "Custom Explosion", "Cross", "Heart",
    "Double Heart", "Cloud", "Moon", "Left Speech Bubble In", "Left Speech Bubble Out", "Right Speech Bubble In",
    "Right Speech Bubble Out", "Left Caption Bubble In", "Left Caption Bubble Out", "Right Caption Bubble In",
    "Right Caption Bubble Out", "Left Thought Bubble", "Right Thought Bubble", "Shield", "Badge", "Name Plate",
    "Frame", "Narrow Frame", "Fat Frame", "Circular Frame", "Pin Left", "Pin Right", "Marker", "Rain Drop",
    "Banner", "Female", "Male", "Music", "Power", "Smile", "Rainbow", "Candy", "Sun", "Brooch", "Cog", "Cog 2",
    "Custom Cog", "Asterisk", "Custom Asterisk", "Clover", "Flower", "Flower 2", "Custom Flower", "Radiance",
    "Custom Radiance", "Custom Radiance 2", "Splat", "Crown", "Envelope", "Hand Pointing Left",
    "Hand Pointing Right", "Tag Left", "Tag Right", "Tag Up", "Tag Down", "Shopping Tag Left",
    "Shopping Tag Right", "Shopping Tag Up", "Shopping Tag Down", "Chevron Left", "Chevron Right", "Chevron Up",
    "Chevron Down", "Simple Arrow Left", "Simple Arrow Right", "Simple Arrow Up", "Simple Arrow Down",
    "Simple Arrow NW", "Simple Arrow NE", "Simple Arrow SW", "Simple Arrow SE", "Flag", "Dinosaur", "Pine Tree",
    "Palm Tree"};

ShapePage::ShapePage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page),
      kind_(workspace, palette, ToolId::Shape, [](const Layer& l) { return l.kind() == LayerKind::ielkShape; }) {
  build(page);
  // Every layer the tool creates is a new ShapeLayer.
  tool_.makeLayer = [] { return std::make_unique<ShapeLayer>(); };
  kind_.connectCreation(tool_.creation);
  // A width passes only while kind_.handles(true) holds; it is then stored as the border width for
  // new shapes and set on each selected layer.
  borderChange_ = onNumericChange(edtShapeBorder, workspace, [this] { return kind_.handles(true); }, [this](int v) {
    kind_.workspace().settings().layers.fCurrentShapeBorderWidth = v;
    kind_.applyToSelected([v](Layer& l) { l.fBorderWidth = v; });
  });
  connect(cmbShape, &QComboBox::currentIndexChanged, this, &ShapePage::cmbShapeChange);
  connect(btnShapeBorderColor, &ColorButton::colorChanged, this, &ShapePage::btnShapeBorderColorChange);
  connect(chShapeFill, &QCheckBox::toggled, this, &ShapePage::chShapeFillClick);
  connect(btnShapeFillColor1, &ColorButton::colorChanged, this, &ShapePage::btnShapeFillColor1Change);
  connect(btnShapeFillColor2, &ColorButton::colorChanged, this, &ShapePage::btnShapeFillColor2Change);
  connect(cmbShapeGradient, &QComboBox::currentIndexChanged, this, &ShapePage::cmbShapeGradientChange);
  connect(btnShapeDeselectAll, &QPushButton::clicked, this, [this] { kind_.deselectAll(); });
  palette.setSteps(ToolId::Shape, {.copyFromSelectedLayer = [this] { copyFromSelectedLayer(); },
                                   .fillPage = [this] { fill(); },
                                   .configureView = [this](VersionView& view) { kind_.showTool(view, tool_); }});
}

void ShapePage::build(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // Each row shows its shape's outline at 22x22 pixels.
  cmbShape = new SampleList(page, "cmbShape", shapeSample, QSize(22, 22));
  for (const char* name : kShapeNames) cmbShape->addItem(QString::fromUtf8(name));
  QStringList keys;
  for (const char* name : kShapeNames) keys << QString::fromUtf8(name);
  cmbShape->setProperty("itemKeys", keys);  // as setItemKeys keeps them
  translateTexts(cmbShape);
  cmbShape->setMaxVisibleItems(16);
  setAccessibleKey(cmbShape, "Shape:");
  labelledRow(grid, 0, "Shape:", cmbShape);
  btnShapeBorderColor = pageColourButton(page, "btnShapeBorderColor");
  labelledRow(grid, 1, "Border color:", btnShapeBorderColor);
  edtShapeBorder = addNumericEdit(grid, 2, "edtShapeBorder", kind_.workspace());
  // fillRows adds the fill check box, the two colours and the gradient list from grid row 3 down;
  // its fields are copied into the members.
  const FillRows fill = fillRows(grid, 3, {"chShapeFill", "btnShapeFillColor1", "cmbShapeGradient", "btnShapeFillColor2"});
  chShapeFill = fill.fill, btnShapeFillColor1 = fill.colour, btnShapeFillColor2 = fill.endColour;
  cmbShapeGradient = fill.gradient, lbShapeGradient = fill.gradientLabel;
  btnShapeDeselectAll = pageButton(page, "btnShapeDeselectAll", "Deselect All");
  layout->addWidget(btnShapeDeselectAll);
  wrapLabels(grid);
  layout->addStretch();
}

void ShapePage::copyFromSelectedLayer() {
  const auto* shape = static_cast<const ShapeLayer*>(kind_.selectedLayer());
  // With no selected layer nothing is copied, and the settings keep their values.
  if (!shape) return;
  NewLayerSettings& s = kind_.workspace().settings().layers;
  s.fCurrentShape = shape->fShape;
  s.fCurrentShapeBorderColor = shape->fBorderColor;
  s.fCurrentShapeBorderWidth = shape->fBorderWidth;
  // A shape counts as filled only at an opacity of exactly 1.0, so 0.5 reads as unfilled;
  // chShapeFillClick writes only 1.0 or 0.0.
  s.fCurrentShapeFilledByColor = shape->fFillOpacity == 1.0;
  s.fCurrentShapeFillColor1 = shape->fFillColor;
  s.fCurrentShapeFillColor2 = shape->fFillColor2;
  s.fCurrentShapeGradient = shape->fFillGradient;
}

void ShapePage::fill() {
  const NewLayerSettings& s = kind_.workspace().settings().layers;
  // The stored shape is clamped to the list, so an out-of-range value shows the nearest shape.
  cmbShape->setCurrentIndex(std::clamp(int(s.fCurrentShape), 0, kShapeCount - 1));
  btnShapeBorderColor->setColor(s.fCurrentShapeBorderColor);
  edtShapeBorder->setText(QString::number(s.fCurrentShapeBorderWidth));
  chShapeFill->setChecked(s.fCurrentShapeFilledByColor);
  btnShapeFillColor1->setColor(s.fCurrentShapeFillColor1);
  btnShapeFillColor2->setColor(s.fCurrentShapeFillColor2);
  cmbShapeGradient->setCurrentIndex(std::clamp(int(s.fCurrentShapeGradient), 0, cmbShapeGradient->count() - 1));
  // The gradient list previews its items in the two fill colours.
  cmbShapeGradient->setColours(s.fCurrentShapeFillColor1, s.fCurrentShapeFillColor2);
  // Called directly because setChecked and setCurrentIndex emit no signal when the value is
  // unchanged, so the handlers that call updateEnabled may not run.
  updateEnabled();
}

void ShapePage::updateEnabled() {
  const bool filled = chShapeFill->isChecked();
  btnShapeFillColor1->setEnabled(filled);
  lbShapeGradient->setEnabled(filled);
  cmbShapeGradient->setEnabled(filled);
  // The end colour is enabled only when filled and the gradient is not item 0, the one item that
  // leaves it disabled.
  btnShapeFillColor2->setEnabled(filled && cmbShapeGradient->currentIndex() != 0);
}

void ShapePage::cmbShapeChange() {
  // Nothing happens when the gate fails or no shape is chosen (index -1).
  if (!kind_.handles(true) || cmbShape->currentIndex() < 0) return;
  // The list row is the shape number; all 116 rows fit in uint8_t.
  const auto shape = uint8_t(cmbShape->currentIndex());
  kind_.workspace().settings().layers.fCurrentShape = shape;
  kind_.applyToSelected([shape](Layer& l) { static_cast<ShapeLayer&>(l).fShape = shape; });
}

void ShapePage::btnShapeBorderColorChange() {
  if (!kind_.handles(true)) return;
  const TColor c = btnShapeBorderColor->color();
  kind_.workspace().settings().layers.fCurrentShapeBorderColor = c;
  kind_.applyToSelected([c](Layer& l) { l.fBorderColor = c; });
}

void ShapePage::chShapeFillClick() {
  // Enabled states update before the gate, so the controls grey out even when the change goes no
  // further.
  updateEnabled();
  if (!kind_.handles(true)) return;
  const bool filled = chShapeFill->isChecked();
  kind_.workspace().settings().layers.fCurrentShapeFilledByColor = filled;
  // The check box maps to a fill opacity of 1.0 or 0.0, the values copyFromSelectedLayer tests
  // for.
  kind_.applyToSelected([filled](Layer& l) { l.fFillOpacity = filled ? 1.0 : 0.0; });
}

void ShapePage::btnShapeFillColor1Change() {
  if (!kind_.handles(true)) return;
  NewLayerSettings& s = kind_.workspace().settings().layers;
  s.fCurrentShapeFillColor1 = btnShapeFillColor1->color();
  // The gradient previews are redrawn in the new first colour.
  cmbShapeGradient->setColours(s.fCurrentShapeFillColor1, s.fCurrentShapeFillColor2);
  // The fill colour reaches the layers only while they are filled.
  if (chShapeFill->isChecked()) kind_.applyToSelected([c = s.fCurrentShapeFillColor1](Layer& l) { l.fFillColor = c; });
}

void ShapePage::btnShapeFillColor2Change() {
  if (!kind_.handles(true)) return;
  NewLayerSettings& s = kind_.workspace().settings().layers;
  s.fCurrentShapeFillColor2 = btnShapeFillColor2->color();
  cmbShapeGradient->setColours(s.fCurrentShapeFillColor1, s.fCurrentShapeFillColor2);
  // Unlike the first colour, the second reaches the selected layers whether or not the fill box is
  // checked.
  kind_.applyToSelected([c = s.fCurrentShapeFillColor2](Layer& l) { l.fFillColor2 = c; });
}

void ShapePage::cmbShapeGradientChange() {
  // As with the fill box, enabled states update first, since gradient item 0 turns off the end
  // colour.
  updateEnabled();
  if (!kind_.handles(true) || cmbShapeGradient->currentIndex() < 0) return;
  // The gradient's list index is the number stored in the settings and layers, narrowed to
  // uint8_t.
  const auto gradient = uint8_t(cmbShapeGradient->currentIndex());
  kind_.workspace().settings().layers.fCurrentShapeGradient = gradient;
  kind_.applyToSelected([gradient](Layer& l) { l.fFillGradient = gradient; });
}

}  // namespace lumo
