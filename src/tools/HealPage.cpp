/*
 * Builds the heal tool's page and keeps the page, the main settings and the retouch tool in step.
 * Each numeric edit's handler writes its value to both the settings and the tool, and the tool
 * reports size changes back into the edits. The palette's steps fill the controls from the
 * settings and set the tool up for inpainting with a rectangular brush when a view takes it. They
 * also push all controls back through their handlers.
 */
#include "tools/HealPage.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "settings/MainSettings.h"
#include "tools/NumericEdit.h"
#include "tools/NumericEditTable.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

HealPage::HealPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(captioned(new QLabel(page), "Size:"));
  auto* size = new QGridLayout;
  layout->addLayout(size);
  // The heal works with a rectangle.
  std::tie(edHealingWidth, edHealingHeight) = addSizePair(size, 0, sizePairRows()[4], workspace, [] { return 1; });
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  edHealingRange = addNumericEdit(grid, 0, "edHealingRange", workspace);
  cmbHealingMethod = listOf(page, "cmbHealingMethod", {"Navier-Stokes", "Telea"});
  addLabelledLists(grid, 1, {{"Method:", cmbHealingMethod}});
  layout->addStretch();

  // Handlers act only while the layer tool is not active. Each chained assignment below stores one
  // value in the settings and in the tool at once.
  auto applies = [this] { return !palette_.isLayerToolActive(); };
  MainSettings& s = workspace.settings();
  widthChange_ = onNumericChange(edHealingWidth, workspace, applies, [this, &s](int v) { s.fCurrentHealingWidth = tool_.brush().width = v; });
  heightChange_ = onNumericChange(edHealingHeight, workspace, applies, [this, &s](int v) { s.fCurrentHealingHeight = tool_.brush().height = v; });
  rangeChange_ = onNumericChange(edHealingRange, workspace, applies,
                                 [this, &s](int v) { s.fCurrentHealing_Range = tool_.retouch().inpaintRange = v; });
  connect(cmbHealingMethod, &QComboBox::currentIndexChanged, this, &HealPage::cmbHealingMethodChange);
  tool_.beforePaintingVectorLayer = [&palette](int layer) { return palette.paintTool().beforePaintingVectorLayer(layer); };
  // The tool reports a new brush size back into the two edits, so the page shows the size the tool
  // uses.
  tool_.sizeChanged = [this](int w, int h) {
    edHealingWidth->setText(QString::number(w));
    edHealingHeight->setText(QString::number(h));
  };
  palette.setSteps(ToolId::Healing,
                   {.fillPage =
                        [this] {
                          const MainSettings& s = workspace_.settings();
                          edHealingWidth->setText(QString::number(s.fCurrentHealingWidth));
                          edHealingHeight->setText(QString::number(s.fCurrentHealingHeight));
                          edHealingRange->setText(QString::number(s.fCurrentHealing_Range));
                          // The list has two methods, so a stored value outside 0 ... 1 is
                          // clamped: 5 selects "Telea" and -3 selects "Navier-Stokes".
                          cmbHealingMethod->setCurrentIndex(std::clamp(s.fCurrentHealingMethod, 0, 1));
                        },
                    .configureView =
                        [this](VersionView& view) {
                          // Mode, method and shape are set before setViewTool, so the view gets a
                          // tool already set up for inpainting with a rectangle.
                          tool_.retouch().mode = RetouchMode::Inpaint;
                          tool_.retouch().inpaintMethod = std::clamp(workspace_.settings().fCurrentHealingMethod, 0, 1);
                          tool_.brush().shape = BrushShape::Rectangle;
                          palette_.setViewTool(view, tool_, tool_.look, false);
                        },
                    .pushSettings =
                        [this] {
                          edHealingWidthChange();
                          edHealingHeightChange();
                          edHealingRangeChange();
                          cmbHealingMethodChange();
                        }});
}

void HealPage::cmbHealingMethodChange() {
  // Ignores the change while SkipChangeEvent is set or the layer tool is active. An index of -1
  // (no item) is clamped to 0, the first method.
  if (workspace_.SkipChangeEvent || palette_.isLayerToolActive()) return;
  workspace_.settings().fCurrentHealingMethod = std::clamp(cmbHealingMethod->currentIndex(), 0, 1);
  tool_.retouch().inpaintMethod = workspace_.settings().fCurrentHealingMethod;
}

}  // namespace lumo
