/*
 * Runs the path tool's option page. A LayerKindPage chooses path layers (polylines with fIsPath),
 * and a PolylineTool in click mode draws them. Creation callbacks switch the page between drawing,
 * when Finish is on and the commands are off, and idle. fillPage syncs the Closed box with the
 * current layer, and configureView arms the tool. The three commands turn paths into a selection,
 * into polylines, or into brush strokes, and then switch tools.
 */
#include "tools/PathPage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/PathCommands.h"
#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/PageTexts.h"
#include "tools/PolylinePage.h"
#include "tools/ToolPalette.h"
#include "tools/VectorPageParts.h"

namespace lumo {

namespace {

bool isPath(const Layer& layer) {
  const auto* polyline = layerAs<PolylineLayer>(&layer);
  return polyline && polyline->fIsPath;
}

}  // namespace

PathPage::PathPage(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page), kind_(workspace, palette, ToolId::Path, isPath) {
  build(page);
  kind_.connectCreation(tool_.creation);
  const auto newLayer = tool_.creation.newLayer;
  // The handler already installed by connectCreation is kept and still runs first. Then Finish is
  // enabled and the commands are disabled while a path is being drawn.
  tool_.creation.newLayer = [this, newLayer](int index) {
    newLayer(index);
    btnFinish2->setEnabled(true);
    enableCommands(false);
  };
  tool_.creation.created = [this](int) {
    btnFinish2->setEnabled(false);
    enableCommands(true);
  };
  tool_.creation.cancelled = [this] { btnFinish2->setEnabled(false); };
  connect(chPathClosed, &QCheckBox::toggled, this, &PathPage::chPathClosedClick);
  connect(btnFinish2, &QPushButton::clicked, this, &PathPage::btnFinish2Click);
  connect(btnSelectionfromPath, &QPushButton::clicked, this, &PathPage::btnSelectionfromPathClick);
  // True makes the new polylines selected and switches to the polyline tool.
  connect(btnPolylinefromPath, &QPushButton::clicked, this, [this] { btnPolylinefromPathClick(true); });
  connect(btnBrushAlongThePath, &QPushButton::clicked, this, &PathPage::btnBrushAlongThePathClick);
  connect(btnPathDeselectAll, &QPushButton::clicked, this, [this] { kind_.deselectAll(); });
  palette.setSteps(ToolId::Path,
                   {.fillPage =
                        [this] {
                          // The path tool looks at the current layer, not at the selection.
                          const VersionModel* version = kind_.workspace().activeVersion();
                          const Layer* current = version ? version->layers().current() : nullptr;
                          // The layer at index 0 never counts as a path.
                          const bool path = current && version->layers().currentIndex() > 0 && isPath(*current);
                          NewLayerSettings& s = kind_.workspace().settings().layers;
                          // Without a current path, the stored setting from the last path or click
                          // is kept.
                          if (path) s.fCurrentPathClosed = static_cast<const PolylineLayer*>(current)->fPolylineClosed;
                          chPathClosed->setChecked(s.fCurrentPathClosed);
                          enableCommands(path);
                          btnFinish2->setEnabled(false);
                        },
                    .configureView =
                        [this](VersionView& view) {
                          // Click input is set before showTool hands the tool to the view.
                          tool_.input = PolylineTool::Input::Click;
                          kind_.showTool(view, tool_, pathHint(), true);
                        }});
}

void PathPage::build(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  chPathClosed = captioned(new QCheckBox(page), "Closed");
  chPathClosed->setObjectName("chPathClosed");
  layout->addWidget(chPathClosed);
  btnFinish2 = pageButton(page, "btnFinish2", "Finish");
  btnFinish2->setEnabled(false);
  layout->addWidget(btnFinish2);
  btnSelectionfromPath = pageButton(page, "btnSelectionfromPath", "Selection from Path");
  btnPolylinefromPath = pageButton(page, "btnPolylinefromPath", "Polyline from Path");
  btnBrushAlongThePath = pageButton(page, "btnBrushAlongThePath", "Brush Along the Path");
  for (QPushButton* command : {btnSelectionfromPath, btnPolylinefromPath, btnBrushAlongThePath}) {
    command->setEnabled(false);
    layout->addWidget(command);
  }
  btnPathDeselectAll = pageButton(page, "btnPathDeselectAll", "Deselect All");
  layout->addWidget(btnPathDeselectAll);
  layout->addStretch();
}

void PathPage::enableCommands(bool enabled) {
  for (QPushButton* command : {btnSelectionfromPath, btnPolylinefromPath, btnBrushAlongThePath})
    command->setEnabled(enabled);
}

void PathPage::chPathClosedClick() {
  // Does nothing unless the kind page reports that it handles the change. When it does, the
  // setting is stored for new paths and the selected paths are closed or opened.
  if (!kind_.handles()) return;
  const bool closed = chPathClosed->isChecked();
  kind_.workspace().settings().layers.fCurrentPathClosed = closed;
  applyKeepingPoints(kind_, [closed](PolylineLayer& l) { l.fPolylineClosed = closed; });
}

void PathPage::btnFinish2Click() {
  // Finish ends the path in progress. The creation callbacks then restore the page's state, and
  // the button is disabled here as well.
  tool_.finish();
  btnFinish2->setEnabled(false);
}

std::vector<int> PathPage::pickPaths() {
  VersionView* view = kind_.workspace().ActiveImageEnView();
  if (!view) return {};
  // The chosen paths are shown at once: the whole viewport's overlay is redrawn and the kind page
  // is told that the selection is visible.
  std::vector<int> paths = lumo::pickPaths(view->model().layers());
  view->redrawOverlay(view->viewport()->rect());
  kind_.selectionShown();
  return paths;
}

void PathPage::btnSelectionfromPathClick() {
  VersionView* view = kind_.workspace().ActiveImageEnView();
  if (!view) return;
  const std::vector<int> paths = pickPaths();
  const ImageLayer* background = view->model().layers().background();
  if (paths.empty() || !background) return;
  // The selection bitmap has the background's size. With no paths or no background nothing changes
  // and the tool stays the same.
  view->model().setSelection(
      selectionFromPaths(view->model().layers(), paths, background->bitmap.width(), background->bitmap.height()));
  kind_.palette().chooseTool(ToolId::Select);
}

void PathPage::btnPolylinefromPathClick(bool fromUser) {
  VersionModel* version = kind_.workspace().activeVersion();
  if (!version) return;
  const std::vector<int> added =
      polylinesFromPaths(*version, kind_.workspace().settings().layers, TranslateText("Polyline from Path"));
  // Without the user's click, the polylines are still created but are not selected, and the tool
  // is left unchanged.
  if (!fromUser || added.empty()) return;
  for (int index : added) version->layers().at(index).fSelected = true;
  kind_.palette().chooseTool(ToolId::Polyline);
}

void PathPage::btnBrushAlongThePathClick() {
  // The brush tool is chosen before the version check, so it becomes active even when there is no
  // image to paint on.
  kind_.palette().chooseTool(ToolId::Brush);
  VersionModel* version = kind_.workspace().activeVersion();
  if (!version) return;
  brushAlongPaths(*version, pickPaths(), kind_.palette().paintTool().brush(), TranslateText("Brush Along the Path"));
}

}  // namespace lumo
