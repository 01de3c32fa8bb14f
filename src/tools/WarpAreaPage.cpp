/*
 * Builds the warp page and gives the palette the WarpArea tool's steps. Filling sets the grip list
 * from the settings. Configuring gives the view the warp tool, restores the kind chosen earlier in
 * the run and records an undo step. Pushing runs cmbWarpTypeChange. A change of kind sets the hint
 * and switches the tool between warp and perspective; a change of grip count sets the tool and the
 * settings. offerArea chooses the tool, then acts only if the active view holds it.
 */
#include "tools/WarpAreaPage.h"

#include <QComboBox>
#include <tuple>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/OperationButtons.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// Maps a list index to a grip count: index 0 is 4 grips, index 1 is 8 and index 2 is 12.
constexpr int kGripCounts[] = {4, 8, 12};

// The inverse of kGripCounts. Any count other than 4 or 8, such as 12 or a stray 6, maps to index
// 2.
int gripIndex(int count) { return count == 4 ? 0 : count == 8 ? 1 : 2; }

}  // namespace

WarpAreaPage::WarpAreaPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  cmbWarpType = listOf(page, "cmbWarpType", {"Warp", "Perspective"});
  auto* typeLabel = captioned(new QLabel(page), "Warp type:");
  typeLabel->setBuddy(cmbWarpType);
  setAccessibleKey(cmbWarpType, "Warp type:");
  cmbGripCount = listOf(page, "cmbGripCount", {"4", "8", "12"});
  cmbGripCount->setCurrentIndex(2);  // as designed
  lblGripCount = captioned(new QLabel(page), "Grips:");
  lblGripCount->setObjectName("lblGripCount");
  lblGripCount->setBuddy(cmbGripCount);
  setAccessibleKey(cmbGripCount, "Grips:");
  for (QWidget* w : std::initializer_list<QWidget*>{typeLabel, cmbWarpType, lblGripCount, cmbGripCount})
    layout->addWidget(w);
  std::tie(btnOK_Warp, btnCancel_Warp) = addOperationButtons(page, layout, "btnOK_Warp", "btnCancel_Warp");
  layout->addStretch();

  connect(cmbWarpType, &QComboBox::currentIndexChanged, this, &WarpAreaPage::cmbWarpTypeChange);
  connect(cmbGripCount, &QComboBox::currentIndexChanged, this, &WarpAreaPage::cmbGripCountChange);
  connect(btnOK_Warp, &QPushButton::clicked, this, &WarpAreaPage::btnOK_WarpClick);
  connect(btnCancel_Warp, &QPushButton::clicked, this, &WarpAreaPage::btnCancel_WarpClick);
  palette.setSteps(ToolId::WarpArea,
                   {.fillPage =
                        [this] { cmbGripCount->setCurrentIndex(gripIndex(workspace_.settings().fCurrentWarpToolGripCount)); },
                    .configureView =
                        [this](VersionView& view) {
                          palette_.setViewTool(view, tool_, {.cursor = crCrosshair, .autoCursors = true, .menus = 0}, true);
                          // The kind is kept only in currentWarpType_, not in the settings, so the
                          // list is set back from it here; the push step then applies it.
                          cmbWarpType->setCurrentIndex(currentWarpType_);
                          recordStep(view);
                        },
                    .pushSettings = [this] { cmbWarpTypeChange(); }});
}

void WarpAreaPage::recordStep(VersionView& view) {
  const QString caption = TranslateText("Warp / Perspective");
  const LayerStack& layers = view.version().Layers;
  const int current = layers.currentIndex();
  // When the current layer is an image layer holding a bitmap, the step covers that layer's
  // pixels; otherwise the step covers the whole layer stack.
  const auto* image = layerAs<ImageLayer>(layers.current());
  try {
    // The warp joins this step by its caption unless another step comes in between.
    if (image && !image->bitmap.isNull())
      view.model().begin(caption, StepKind::LayerPixels, {current}, {}, caption).commit();
    else
      view.model().begin(caption, StepKind::Stack).commit();
  } catch (const std::exception&) {
    // Another change is under way: it records its own step.
  }
}

void WarpAreaPage::showHint(const QString& hint) {
  tool_.look.hint = hint;
  if (tool_.view()) tool_.view()->toolLookChanged();
}

void WarpAreaPage::cmbWarpTypeChange() {
  if (workspace_.SkipChangeEvent || palette_.isLayerToolActive()) return;
  // currentIndex is -1 when the list has no current item; max turns that into 0, the warp kind.
  currentWarpType_ = std::max(0, cmbWarpType->currentIndex());
  const bool warp = currentWarpType_ == 0;
  if (warp) {
    showHint(TranslateText(
        "Select an area, then warp the image by dragging the points. Press ENTER to apply or ESC to cancel."));
    tool_.setGripCount(workspace_.settings().fCurrentWarpToolGripCount);
  } else {
    showHint(TranslateText(
        "Select an area, then tint the image by dragging the points. Press ENTER to apply or ESC to cancel."));
  }
  tool_.setPerspective(!warp);
  cmbGripCount->setEnabled(warp);
  lblGripCount->setEnabled(warp);
}

void WarpAreaPage::cmbGripCountChange() {
  if (workspace_.SkipChangeEvent) return;
  // clamp keeps the index inside the table, so an index of -1 gives 4 grips. The count stored in
  // the settings is the one the tool reports after the call.
  tool_.setGripCount(kGripCounts[std::clamp(cmbGripCount->currentIndex(), 0, 2)]);
  workspace_.settings().fCurrentWarpToolGripCount = tool_.gripCount();
}

void WarpAreaPage::btnOK_WarpClick() {
  tool_.enact();
  emit workspace_.seams().UpdateHistoryList();
}

void WarpAreaPage::btnCancel_WarpClick() { tool_.cancel(); }

void WarpAreaPage::offerArea(int type, const QRectF& area, const char* hint) {
  palette_.chooseTool(ToolId::WarpArea);
  VersionView* view = workspace_.ActiveImageEnView();
  // chooseTool does nothing for a tool that is not available, and there may be no active view. So
  // the area is applied only when the active view really holds this page's tool.
  if (!view || view->tool() != &tool_) return;
  cmbWarpType->setCurrentIndex(type);
  // setCurrentIndex emits a signal only when the index changes, so the handler is called directly
  // to apply the kind in every case. The caller's hint then replaces the hint the handler set.
  cmbWarpTypeChange();
  tool_.setArea(area);
  showHint(TranslateText(hint));
}

}  // namespace lumo
