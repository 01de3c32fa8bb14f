/*
 * Builds the clone tool's page, which owns the clone tool itself. Changes to the shape, width,
 * height and feathering are written both to the saved clone settings and to the tool's brush,
 * through handlers that check handles() first. The palette drives the page through three steps.
 * fillPage shows the saved values, configureView ends any cloning session and attaches the tool to
 * the view, and pushSettings replays the four handlers. Changing the shape or pressing Finish ends
 * the session and repaints the active view.
 */
#include "tools/ClonePage.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/NumericEdit.h"
#include "tools/NumericEditTable.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"
#include "tools/VectorPageParts.h"

namespace lumo {

// Each line is translated on its own, and the results are joined with line breaks.
QString cloneHint() {
  return TranslateText("1. Click to select Cloning Source") + '\n' + TranslateText("2. Click elsewhere to begin cloning") +
         '\n' + TranslateText("3. Press ESC to end current cloning");
}

ClonePage::ClonePage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  auto* top = new QGridLayout;
  layout->addLayout(top);
  cmbCloneShape = listOf(page, "cmbCloneShape", {"Circle", "Rectangle"});
  setAccessibleKey(cmbCloneShape, "Shape:");
  labelledRow(top, 0, "Shape:", cmbCloneShape);
  layout->addWidget(captioned(new QLabel(page), "Size:"));
  auto* size = new QGridLayout;
  layout->addLayout(size);
  std::tie(edtCloneWidth, edtCloneHeight) =
      addSizePair(size, 0, sizePairRows()[2], workspace, [this] { return cmbCloneShape->currentIndex(); });
  auto* feathering = new QGridLayout;
  layout->addLayout(feathering);
  edtCloneFeathering = addNumericEdit(feathering, 0, "edtCloneFeathering", workspace);
  btnFinish3 = captioned(new QPushButton(page), "Finish");
  btnFinish3->setObjectName("btnFinish3");
  // The Finish button starts disabled, and configureView disables it again each time it runs.
  btnFinish3->setEnabled(false);
  layout->addWidget(btnFinish3);
  layout->addStretch();

  auto applies = [this] { return !palette_.isLayerToolActive(); };
  MainSettings& s = workspace.settings();
  // Each callback writes both the saved setting and the tool's brush from the edit's integer
  // value; applies keeps the callbacks off while the layer tool is active.
  widthChange_ = onNumericChange(edtCloneWidth, workspace, applies, [this, &s](int v) { s.fCurrentCloneWidth = tool_.brush().width = v; });
  heightChange_ = onNumericChange(edtCloneHeight, workspace, applies, [this, &s](int v) { s.fCurrentCloneHeight = tool_.brush().height = v; });
  featheringChange_ = onNumericChange(edtCloneFeathering, workspace, applies,
                                      [this, &s](int v) { s.fCurrentCloneFeathering = tool_.brush().feathering = v; });
  connect(cmbCloneShape, &QComboBox::currentIndexChanged, this, &ClonePage::cmbCloneShapeChange);
  connect(btnFinish3, &QPushButton::clicked, this, &ClonePage::btnFinish3Click);
  // The clone tool hands this check to the palette's painting tool.
  tool_.beforePaintingVectorLayer = [&palette](int layer) { return palette.paintTool().beforePaintingVectorLayer(layer); };
  // When the tool changes the brush size itself, the width and height edits show the new numbers.
  tool_.sizeChanged = [this](int w, int h) {
    edtCloneWidth->setText(QString::number(w));
    edtCloneHeight->setText(QString::number(h));
  };
  palette.setSteps(ToolId::Clone,
                   {.fillPage =
                        [this] {
                          const MainSettings& s = workspace_.settings();
                          // A saved shape outside 0..1 is clamped: 5 shows Rectangle and -2 shows
                          // Circle.
                          cmbCloneShape->setCurrentIndex(std::clamp(s.fCurrentCloneShape, 0, 1));
                          edtCloneWidth->setText(QString::number(s.fCurrentCloneWidth));
                          edtCloneHeight->setText(QString::number(s.fCurrentCloneHeight));
                          edtCloneFeathering->setText(QString::number(s.fCurrentCloneFeathering));
                        },
                    .configureView =
                        [this](VersionView& view) {
                          btnFinish3->setEnabled(false);
                          // Ending any session before attaching the tool means each configuration
                          // starts with no cloning session under way.
                          tool_.endSession();
                          palette_.setViewTool(view, tool_,
                                               {.cursor = crCrosshair,
                                                .autoCursors = true,
                                                .menus = ievEditing | ievSelection,
                                                .hint = cloneHint()},
                                               true);
                        },
                    .pushSettings =
                        [this] {
                          // The shape handler runs first and ends any session; the size and
                          // feathering handlers follow it.
                          cmbCloneShapeChange();
                          edtCloneWidthChange();
                          edtCloneHeightChange();
                          edtCloneFeatheringChange();
                        }});
}

bool ClonePage::handles() const { return !workspace_.SkipChangeEvent && !palette_.isLayerToolActive(); }

void ClonePage::cmbCloneShapeChange() {
  if (!handles()) return;
  // Another shape ends the cloning under way.
  tool_.endSession();
  // The index is clamped before it is stored, so no selection saves Circle, and the brush is cast
  // from the same stored value.
  workspace_.settings().fCurrentCloneShape = std::clamp(cmbCloneShape->currentIndex(), 0, 1);
  tool_.brush().shape = BrushShape(workspace_.settings().fCurrentCloneShape);
  // The active view's viewport is repainted only if there is an active view.
  if (VersionView* view = workspace_.ActiveImageEnView()) view->viewport()->update();
}

void ClonePage::btnFinish3Click() {
  // There is no handles() check here, so Finish ends the session even while SkipChangeEvent is set
  // or the layer tool is active.
  tool_.endSession();
  if (VersionView* view = workspace_.ActiveImageEnView()) view->viewport()->update();
}

}  // namespace lumo
