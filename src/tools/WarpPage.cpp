/*
 * Builds the warp page, with its OK and Cancel buttons starting out disabled, and gives the
 * palette the WarpArea tool's steps. Filling sets the grip list from the settings. Configuring
 * gives the view the warp tool, restores the kind chosen earlier in the run and records an undo
 * step. Pushing runs cmbWarpTypeChange. That handler sets the hint and the warp or perspective
 * mode, and it enables the grip controls only for warp. A grip change updates both the tool and
 * the settings.
 */
#include "tools/WarpPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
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

WarpPage::WarpPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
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
  btnOK_Warp = captioned(new QPushButton(page), "OK");
  btnOK_Warp->setObjectName("btnOK_Warp");
  btnCancel_Warp = captioned(new QPushButton(page), "Cancel");
  btnCancel_Warp->setObjectName("btnCancel_Warp");
  // Enabled by the view's transform events while a warp is in progress.
  btnOK_Warp->setEnabled(false);
  btnCancel_Warp->setEnabled(false);
  // OK and Cancel sit side by side in one row under the lists.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK_Warp);
  buttons->addWidget(btnCancel_Warp);
  for (QWidget* w : std::initializer_list<QWidget*>{typeLabel, cmbWarpType, lblGripCount, cmbGripCount})
    layout->addWidget(w);
  layout->addLayout(buttons);
  layout->addStretch();

  connect(cmbWarpType, &QComboBox::currentIndexChanged, this, &WarpPage::cmbWarpTypeChange);
  connect(cmbGripCount, &QComboBox::currentIndexChanged, this, &WarpPage::cmbGripCountChange);
  connect(btnOK_Warp, &QPushButton::clicked, this, &WarpPage::btnOK_WarpClick);
  connect(btnCancel_Warp, &QPushButton::clicked, this, &WarpPage::btnCancel_WarpClick);
  // fillPage runs while SkipChangeEvent is set. So setting the grip list here does not run
  // cmbGripCountChange, which would otherwise write the count back.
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

void WarpPage::recordStep(VersionView& view) {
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

void WarpPage::showHint(const QString& hint) {
  tool_.look.hint = hint;
  if (tool_.view()) tool_.view()->toolLookChanged();
}

void WarpPage::cmbWarpTypeChange() {
  if (workspace_.SkipChangeEvent || palette_.isLayerToolActive()) return;
  // currentIndex is -1 when the list has no current item; max turns that into 0, the warp kind.
  currentWarpType_ = std::max(0, cmbWarpType->currentIndex());
  const bool warp = currentWarpType_ == 0;
  if (warp) {
    showHint(TranslateText(
        "Select an area, then warp the image by dragging the points. Press ENTER to apply or ESC to cancel."));
    // Switching back to warp applies the grip count kept in the settings again.
    tool_.setGripCount(workspace_.settings().fCurrentWarpToolGripCount);
  } else {
    showHint(TranslateText(
        "Select an area, then tint the image by dragging the points. Press ENTER to apply or ESC to cancel."));
  }
  tool_.setPerspective(!warp);
  cmbGripCount->setEnabled(warp);
  lblGripCount->setEnabled(warp);
}

void WarpPage::cmbGripCountChange() {
  if (workspace_.SkipChangeEvent) return;
  // clamp keeps the index inside the table, so an index of -1 gives 4 grips. The count stored in
  // the settings is the one the tool reports after the call.
  tool_.setGripCount(kGripCounts[std::clamp(cmbGripCount->currentIndex(), 0, 2)]);
  workspace_.settings().fCurrentWarpToolGripCount = tool_.gripCount();
}

void WarpPage::btnOK_WarpClick() {
  tool_.enact();
  emit workspace_.seams().UpdateHistoryList();
}

void WarpPage::btnCancel_WarpClick() { tool_.cancel(); }

void WarpPage::offerArea(int type, const QRectF& area, const char* hint) {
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
