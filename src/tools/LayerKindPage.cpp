/*
 * Implements the shared part of the layer-making tool pages. It finds the selected layers of the
 * page's kind and decides when handlers act. It also applies a change to those layers, with or
 * without a history step, and wires a creation tool's hooks to the panels. The kind is a predicate
 * passed in by the page, so the same code serves each page that builds one.
 */
#include "tools/LayerKindPage.h"

#include <QTabWidget>

#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/tools/LayerCreateTool.h"
#include "settings/Translation.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// The same key as the layers panel's property edits: a run of them is one step.
const QString kPropertiesKey = QStringLiteral("layer properties");

}  // namespace

LayerKindPage::LayerKindPage(Workspace& workspace, ToolPalette& palette, ToolId tool, Kind kind)
    : workspace_(workspace), palette_(palette), tool_(tool), kind_(std::move(kind)) {}

std::vector<int> LayerKindPage::selectedLayers() const {
  std::vector<int> found;
  const VersionModel* version = workspace_.activeVersion();
  if (!version) return found;
  const LayerStack& layers = version->layers();
  // Starts at 1 to leave out the background at index 0. found stays in rising index order, so its
  // last entry is the topmost layer.
  for (int i = 1; i < layers.count(); ++i)
    if (layers.at(i).fSelected && kind_(layers.at(i))) found.push_back(i);
  return found;
}

Layer* LayerKindPage::selectedLayer() const {
  const std::vector<int> found = selectedLayers();
  return found.empty() ? nullptr : &workspace_.activeVersion()->layers().at(found.back());
}

bool LayerKindPage::handles(bool ownToolOnly) const {
  if (workspace_.SkipChangeEvent || palette_.isLayerToolActive()) return false;
  return !ownToolOnly || palette_.currentTool() == tool_;
}

bool LayerKindPage::applyToSelected(const std::function<void(Layer&)>& change, bool fromUser) const {
  VersionModel* version = workspace_.activeVersion();
  const std::vector<int> layers = selectedLayers();
  // Nothing is changed while the history reports a change under way, or when no layer matches.
  if (!version || layers.empty() || version->history().isChanging()) return false;
  if (!fromUser) {
    for (int index : layers) change(version->layers().at(index));
    version->changedWithoutStep({HistoryChange::Committed, StepKind::Properties, layers});
    return true;
  }
  History::Transaction step =
      version->begin(TranslateText(kEditLayerProperties), StepKind::Properties, layers, {}, kPropertiesKey);
  for (int index : layers) {
    Layer& layer = version->layers().at(index);
    change(layer);
    layer.Changed = true;
  }
  step.commit();
  return true;
}

void LayerKindPage::connectCreation(LayerCreation& creation) const {
  creation.newLayer = [this](int index) {
    emit workspace_.seams().ImageEnViewNewLayer(workspace_.activeVersion(), index);
  };
  creation.selected = [this](int) { selectionShown(); };
}

void LayerKindPage::selectionShown() const {
  emit workspace_.seams().UpdateOperationAndOpacityControls();
  palette_.UpdateTabsOfPageControlLeftTop(palette_.pcControls()->currentWidget());
  workspace_.UpdateButtonStatus();
}

void LayerKindPage::showTool(VersionView& view, ViewTool& tool, const QString& hint, bool showHint) const {
  palette_.setViewTool(view, tool,
                       {.cursor = crCrosshair, .autoCursors = false, .menus = ievLayerEditing | ievLayerSelection, .hint = hint},
                       showHint);
}

void LayerKindPage::deselectAll() const {
  // Editing ends before the deselection, while the edited layer is still selected. The whole
  // viewport's overlay is then redrawn, since selection marks may be anywhere on it.
  if (endEditing) endEditing();
  VersionView* view = workspace_.ActiveImageEnView();
  if (!view) return;
  view->model().layers().deselectAll();
  view->redrawOverlay(view->viewport()->rect());
  selectionShown();
}

}  // namespace lumo
