/*
 * Builds the zoom page and gives the palette a single step for the Zoom tool: the push step. That
 * step runs cmbZoomChange, which gives the active view the zoom tool in the mode the list shows.
 * The buttons act directly on the active view and then refresh the status caption. Full screen is
 * reached through the full screen command of the main actions.
 */
#include "tools/ZoomPage.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/MainActions.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "tools/PageTexts.h"
#include "tools/ToolPalette.h"

namespace lumo {

ZoomPage::ZoomPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), workspace_(workspace), palette_(palette) {
  auto* layout = new QVBoxLayout(page);
  cmbZoom = listOf(page, "cmbZoom", {"Zoom In/Out", "Select Zoom Area"});
  setAccessibleKey(cmbZoom, "Zoom");
  btn100zoom = captioned(new QPushButton(page), "100% Zoom");
  btn100zoom->setObjectName("btn100zoom");
  btnFitArea = captioned(new QPushButton(page), "Fit the Area");
  btnFitArea->setObjectName("btnFitArea");
  btnFullScreen = captioned(new QPushButton(page), "Full Screen");
  btnFullScreen->setObjectName("btnFullScreen");
  for (QWidget* w : std::initializer_list<QWidget*>{cmbZoom, btn100zoom, btnFitArea, btnFullScreen}) layout->addWidget(w);
  layout->addStretch();

  connect(cmbZoom, &QComboBox::currentIndexChanged, this, &ZoomPage::cmbZoomChange);
  connect(btn100zoom, &QPushButton::clicked, this, &ZoomPage::btn100zoomClick);
  connect(btnFitArea, &QPushButton::clicked, this, &ZoomPage::btnFitAreaClick);
  connect(btnFullScreen, &QPushButton::clicked, this, [&workspace] { btnFullScreenClick(workspace); });
  palette.setSteps(ToolId::Zoom, {.pushSettings = [this] { cmbZoomChange(); }});
}

void ZoomPage::cmbZoomChange() {
  VersionView* view = workspace_.ActiveImageEnView();
  // Nothing happens when there is no active view, while the page is being filled, or while the
  // layer tool is chosen.
  if (!view || workspace_.SkipChangeEvent || palette_.isLayerToolActive()) return;
  if (cmbZoom->currentIndex() == 1) {
    tool_.options.mode = ZoomOptions::SelectZoomArea;
    // Select Zoom Area uses the crosshair and the viewing menus and leaves the hint as it is. Zoom
    // In/Out uses the zoom cursor, no menus, and hides the hint.
    palette_.setViewTool(*view, tool_, {.cursor = crCrosshair, .autoCursors = false, .menus = ievViewing}, {});
  } else {
    tool_.options.mode = ZoomOptions::ZoomInOut;
    palette_.setViewTool(*view, tool_, {.cursor = crZoom, .autoCursors = false, .menus = 0}, false);
  }
}

void ZoomPage::btn100zoomClick() {
  if (VersionView* view = workspace_.ActiveImageEnView()) view->setZoom(100);
  // The caption is refreshed even when there is no view.
  workspace_.UpdateStatusCaption(true);
}

void ZoomPage::btnFitAreaClick() {
  if (VersionView* view = workspace_.ActiveImageEnView()) view->fit();
  workspace_.UpdateStatusCaption(true);
}

void ZoomPage::zoomBy(bool in) {
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  // Zooming in multiplies the current zoom by the tool's click step and zooming out divides by it,
  // so each change is by a fixed factor, not a fixed amount.
  view->setZoom(in ? view->zoom() * ZoomTool::kClickStep : view->zoom() / ZoomTool::kClickStep);
  workspace_.UpdateStatusCaption(true);
}

void btnFullScreenClick(Workspace& workspace) {
  // The buttons are hidden in full screen, so the command turns it on.
  if (QAction* fullScreen = workspace.actions().action("ActionFullScreen")) fullScreen->trigger();
}

}  // namespace lumo
