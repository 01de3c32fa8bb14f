/*
 * Builds the line tool's page and ties its controls to the new-line settings and to the selected
 * line layers. Each control's handler first stores its value in the layer settings. It then passes
 * the value through applyToLines to every selected line, which records the change in the history
 * through the shared layer-kind helper. The palette's steps copy a selected line's properties into
 * the settings, fill the controls from the settings, and give the view the line tool.
 */
#include "tools/LinePage.h"

#include <algorithm>

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/render/VectorPoints.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"
#include "tools/SampleList.h"
#include "tools/ToolPalette.h"
#include "tools/VectorPageParts.h"

namespace lumo {

namespace {

constexpr int kPenStyles = 7, kLineEnds = 8;

// A SampleList that draws line-end samples, with eight captions matching kLineEnds; an item's
// index is the stored end shape.
SampleList* endList(QWidget* page, const char* name) {
  auto* list = new SampleList(page, name, lineEndSample, QSize(40, 18));
  setItemKeys(list, {"None", "Arrow", "Circle", "Diamond", "Arrow 2", "Reverse Arrow", "Bar", "Dot"});
  return list;
}

}  // namespace

LinePage::LinePage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page),
      kind_(workspace, palette, ToolId::Line, [](const Layer& l) { return l.kind() == LayerKind::ielkLine; }) {
  // The controls are built first because the handlers made below refer to the edits.
  build(page);
  kind_.connectCreation(tool_.creation);
  auto applies = [this] { return kind_.handles(); };
  NewLayerSettings& s = workspace.settings().layers;
  widthChange_ = onNumericChange(edtLineWidth, workspace, applies, [this, &s](int v) {
    s.fCurrentLineWidth = v;
    applyToLines([v](LineLayer& l) { l.fLineWidth = v; });
  });
  sizeChange_ = onNumericChange(edtSizeOfEnd, workspace, applies, [this, &s](int v) {
    s.fCurrentLineShapeSize = v;
    applyToLines([v](LineLayer& l) { l.fShapeSize = v; });
  });
  curveChange_ = onNumericChange(edtCurve, workspace, applies, [this, &s](int v) {
    s.fCurrentLineCurveSize = v;
    // The edit holds a curve size; the layer stores the curve computed from it by
    // curveFromCurveSize, and copyFromSelectedLayer converts it back.
    applyToLines([curve = curveFromCurveSize(v)](LineLayer& l) { l.fCurve = curve; });
  });
  connect(btnLineColor, &ColorButton::colorChanged, this, &LinePage::btnLineColorChange);
  connect(cmbLineStyle, &QComboBox::currentIndexChanged, this, &LinePage::cmbLineStyleChange);
  connect(cmbLineStartShape, &QComboBox::currentIndexChanged, this, &LinePage::cmbLineStartShapeChange);
  connect(cmbLineEndShape, &QComboBox::currentIndexChanged, this, &LinePage::cmbLineEndShapeChange);
  connect(btnLineDeselectAll, &QPushButton::clicked, this, [this] { kind_.deselectAll(); });
  palette.setSteps(ToolId::Line, {.copyFromSelectedLayer = [this] { copyFromSelectedLayer(); },
                                  .fillPage = [this] { fill(); },
                                  .configureView = [this](VersionView& view) { kind_.showTool(view, tool_); }});
}

void LinePage::build(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  btnLineColor = pageColourButton(page, "btnLineColor");
  labelledRow(grid, 0, "Color:", btnLineColor);
  edtLineWidth = addNumericEdit(grid, 1, "edtLineWidth", kind_.workspace());
  cmbLineStyle = new SampleList(page, "cmbLineStyle", penStyleSample, QSize(60, 14));
  setItemKeys(cmbLineStyle, {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Narrow Dash", "Wide Dash"});
  setAccessibleKey(cmbLineStyle, "Line style:");
  labelledRow(grid, 2, "Line style:", cmbLineStyle);
  cmbLineStartShape = endList(page, "cmbLineStartShape");
  setAccessibleKey(cmbLineStartShape, "Start shape:");
  labelledRow(grid, 3, "Start shape:", cmbLineStartShape);
  cmbLineEndShape = endList(page, "cmbLineEndShape");
  setAccessibleKey(cmbLineEndShape, "End shape:");
  labelledRow(grid, 4, "End shape:", cmbLineEndShape);
  edtSizeOfEnd = addNumericEdit(grid, 5, "edtSizeOfEnd", kind_.workspace());
  edtCurve = addNumericEdit(grid, 6, "edtCurve", kind_.workspace());
  btnLineDeselectAll = pageButton(page, "btnLineDeselectAll", "Deselect All");
  layout->addWidget(btnLineDeselectAll);
  wrapLabels(grid);
  layout->addStretch();
}

void LinePage::copyFromSelectedLayer() {
  // The cast relies on selectedLayer returning only layers that pass the line-kind test. With none
  // selected, the settings stay as they were.
  const auto* line = static_cast<const LineLayer*>(kind_.selectedLayer());
  if (!line) return;
  NewLayerSettings& s = kind_.workspace().settings().layers;
  s.fCurrentLineColor = line->fLineColor;
  s.fCurrentLineWidth = line->fLineWidth;
  s.fCurrentLineStyle = line->fLineStyle;
  s.fCurrentLineStartShape = line->fStartShape;
  s.fCurrentLineEndShape = line->fEndShape;
  s.fCurrentLineCurveSize = curveSizeFromCurve(line->fCurve);
  s.fCurrentLineShapeSize = line->fShapeSize;
}

void LinePage::fill() {
  const NewLayerSettings& s = kind_.workspace().settings().layers;
  btnLineColor->setColor(s.fCurrentLineColor);
  edtLineWidth->setText(QString::number(s.fCurrentLineWidth));
  // Stored indices are clamped into the lists: a stored style of 9 shows as item 6, the last of
  // the seven pen styles.
  cmbLineStyle->setCurrentIndex(std::clamp(int(s.fCurrentLineStyle), 0, kPenStyles - 1));
  cmbLineStartShape->setCurrentIndex(std::clamp(int(s.fCurrentLineStartShape), 0, kLineEnds - 1));
  cmbLineEndShape->setCurrentIndex(std::clamp(int(s.fCurrentLineEndShape), 0, kLineEnds - 1));
  edtSizeOfEnd->setText(QString::number(s.fCurrentLineShapeSize));
  edtCurve->setText(QString::number(s.fCurrentLineCurveSize));
}

void LinePage::applyToLines(const std::function<void(LineLayer&)>& change) {
  kind_.applyToSelected([&change](Layer& layer) {
    auto& line = static_cast<LineLayer&>(layer);
    // The ends are read before the change and set again after it, so a change of width, end size
    // or curve leaves the line's ends where they were in the picture.
    const auto ends = linePicturePoints(line);
    change(line);
    setLinePicturePoints(line, ends[0], ends[1]);
  });
}

void LinePage::btnLineColorChange() {
  if (!kind_.handles()) return;
  const TColor c = btnLineColor->color();
  kind_.workspace().settings().layers.fCurrentLineColor = c;
  // One colour serves as both the line colour and its fill colour.
  applyToLines([c](LineLayer& l) { l.fLineColor = l.fLineFillColor = c; });
}

void LinePage::cmbLineStyleChange() {
  // handles() is asked without ownToolOnly, so the change reaches selected lines whichever tool is
  // chosen. An index of -1 (no current item) is not stored.
  if (!kind_.handles() || cmbLineStyle->currentIndex() < 0) return;
  const auto style = uint8_t(cmbLineStyle->currentIndex());
  kind_.workspace().settings().layers.fCurrentLineStyle = style;
  applyToLines([style](LineLayer& l) { l.fLineStyle = style; });
}

void LinePage::cmbLineStartShapeChange() {
  // The start and end shapes use lists built by the same endList, so an index means the same end
  // shape at either end.
  if (!kind_.handles() || cmbLineStartShape->currentIndex() < 0) return;
  const auto shape = uint8_t(cmbLineStartShape->currentIndex());
  kind_.workspace().settings().layers.fCurrentLineStartShape = shape;
  applyToLines([shape](LineLayer& l) { l.fStartShape = shape; });
}

void LinePage::cmbLineEndShapeChange() {
  if (!kind_.handles() || cmbLineEndShape->currentIndex() < 0) return;
  const auto shape = uint8_t(cmbLineEndShape->currentIndex());
  kind_.workspace().settings().layers.fCurrentLineEndShape = shape;
  applyToLines([shape](LineLayer& l) { l.fEndShape = shape; });
}

}  // namespace lumo
