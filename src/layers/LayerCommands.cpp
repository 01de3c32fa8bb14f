/*
 * Binds the layer commands by name to the workspace's actions and carries them out on the active
 * version. Most commands go through stackStep, which opens one Stack-kind transaction, runs a
 * lambda on the LayerStack and commits it or cancels it depending on the lambda's result. Most of
 * them call refresh afterwards to update the panel's controls and the buttons' enabling. Select
 * All and Deselect All change only the layers' fSelected flags, record no step and emit
 * layersSelected. The Duplicate Into submenu is rebuilt from the open tabs; each item copies the
 * current layer into that tab's current version.
 */
#include "layers/LayerCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

#include "commands/Rasterize.h"
#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "document/Document.h"
#include "engine/layers/LayerArrange.h"
#include "engine/render/CanvasFit.h"
#include "engine/render/ConvertToImage.h"
#include "engine/render/LayerFromSelection.h"
#include "engine/render/LayerMerge.h"
#include "engine/render/PolylineConversion.h"
#include "layers/NewLayers.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// The caption of a document's tab: an image file's name without its extension, a
// project's or a new picture's name as it stands.
QString documentCaption(const Document& document) {
  // For example, an absolute "/pics/cat.jpg" gives "cat", "trip.lmrd" gives "trip.lmrd", and a
  // relative "Untitled" stays "Untitled".
  const QFileInfo file(document.TheFileName());
  const bool image = file.isAbsolute() && !file.suffix().isEmpty() && file.suffix() != QLatin1String("lmrd");
  return image ? file.completeBaseName() : file.fileName();
}

}  // namespace

// Only references are kept, so the workspace, palette and NewLayers must outlive these commands.
LayerCommands::LayerCommands(Workspace& workspace, ToolPalette& palette, NewLayers& newLayers, QObject* parent)
    : QObject(parent), workspace_(workspace), palette_(palette), newLayers_(newLayers) {}

bool LayerCommands::stackStep(const QString& caption, const std::function<bool(LayerStack&)>& change) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return false;
  History::Transaction step = version->begin(caption, StepKind::Stack);
  // The returned bool tells callers whether a step was recorded. Layer Via Copy and Convert to
  // Polyline rely on it to do their follow-up work only then.
  if (!change(version->layers())) {
    step.cancel();
    return false;
  }
  step.commit();
  return true;
}

void refreshAfterLayerCommand(Workspace& workspace) {
  emit workspace.seams().UpdateOperationAndOpacityControls();
  workspace.UpdateButtonStatus();
}

void LayerCommands::refresh() { refreshAfterLayerCommand(workspace_); }

void LayerCommands::bindCommands() {
  MainActions& a = workspace_.actions();
  // Each arrange command gets its own closure. The caption is kept untranslated and is translated
  // every time the command runs.
  auto arrange = [this](const char* caption, ArrangeMove how) {
    return [this, caption, how] {
      stackStep(TranslateText(caption), [how](LayerStack& layers) { return arrangeSelectedLayers(layers, how); });
    };
  };
  a.setHandler("ActionNewLayer", [this] { btnLayerAddClick(); });
  a.setHandler("ActionLayerViaCopy", [this] { ActionLayerViaCopyExecute(false); });
  a.setHandler("ActionLayerViaCut", [this] { ActionLayerViaCopyExecute(true); });
  a.setHandler("ActionLayerDuplicate", [this] { ActionLayerDuplicateExecute(); });
  // This command gets an empty function; the tabs to copy into are the items that
  // UpdateLayerCopyToList puts into its submenu.
  a.setHandler("ActionLayerDuplicateInto", {});
  a.setHandler("ActionLayerRemove", [this] { btnLayerRemoveClick(); });
  a.setHandler("ActionLayerConvertToImage", [this] { ActionLayerConvertToImageExecute(); });
  a.setHandler("ActionLayerConvertToPolyline", [this] { ActionLayerConvertToPolylineExecute(); });
  a.setHandler("ActionLayerGroup", [this] {
    stackStep(TranslateText("Group Layers"), [](LayerStack& layers) { return groupSelectedLayers(layers); });
  });
  a.setHandler("ActionLayerUngroup", [this] {
    stackStep(TranslateText("Ungroup Layers"), [](LayerStack& layers) { return ungroupSelectedLayers(layers); });
  });
  a.setHandler("ActionLayerMerge", [this] {
    stackStep(TranslateText("Merge Layers"), [](LayerStack& layers) { return mergeSelectedLayers(layers); });
    // The refresh runs even when the merge left no step.
    refresh();
  });
  a.setHandler("ActionLayerArrangeBringToFront", arrange("Bring to Front", ArrangeMove::BringToFront));
  a.setHandler("ActionLayerArrangeBringForward", arrange("Bring Forward", ArrangeMove::BringForward));
  a.setHandler("ActionLayerArrangeSendBackward", arrange("Send Backward", ArrangeMove::SendBackward));
  a.setHandler("ActionLayerArrangeSendToBack", arrange("Send to Back", ArrangeMove::SendToBack));
  a.setHandler("ActionLayerSelectAll", [this] {
    VersionModel* version = workspace_.activeVersion();
    if (!version) return;
    LayerStack& layers = version->layers();
    // Every layer is marked, the background included; no step is recorded.
    for (int i = 0; i < layers.count(); ++i) layers.at(i).fSelected = true;
    emit layersSelected();
    refresh();
  });
  a.setHandler("ActionLayerDeselectAll", [this] { ImageEnViewLayersDeselectAll1Execute(); });
  a.setHandler("ActionConvertBackgroundToLayer", [this] { ActionConvertBackgroundToLayerExecute(); });
  a.setHandler("ActionMergeAll", [this] { ActionMergeAllExecute(); });
  a.setHandler("ActionRevealAll", [this] { ActionRevealAllExecute(); });
  a.setHandler("ActionCropToSelected", [this] { ActionCropToSelectedExecute(); });
  a.setHandler("ActionCopyToNewLayer", [this] { ActionCopyToNewLayerExecute(); });
  a.setHandler("ActionCutToNewLayer", [this] { ActionCutToNewLayerExecute(); });
}

void LayerCommands::SelectNewLayer() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  removeSelection(*version);
  LayerStack& layers = version->layers();
  // Index 0 is the background, so count - 1 is the topmost layer. On an empty stack nothing is
  // selected, but the signal and the refresh still run.
  if (!layers.isEmpty()) layers.selectOnly(layers.count() - 1);
  emit layersSelected();
  refresh();
}

void LayerCommands::btnLayerAddClick() {
  VersionModel* version = workspace_.activeVersion();
  // The new layer is made to match the background, so without a background nothing is added.
  if (!version || !version->layers().background()) return;
  // The image selection is cleared before the transaction opens, so the clearing is not part of
  // the Add Layer step.
  removeSelection(*version);
  stackStep(TranslateText("Add Layer"), [this, version](LayerStack& layers) {
    const int index = layers.add(transparentLayerLike(*layers.background()));
    newLayers_.ImageEnViewNewLayer(*version, index);
    layers.selectOnly(index);
    return true;
  });
  refresh();
}

void LayerCommands::btnLayerRemoveClick() {
  // The background stays: with it among the selected layers the others go.
  stackStep(TranslateText("Remove Layer"), [](LayerStack& layers) {
    std::vector<int> doomed = selectedAboveBackground(layers);
    // The background, at index 0, is never removed through the current-layer fallback.
    if (doomed.empty() && layers.currentIndex() > 0) doomed = {layers.currentIndex()};
    if (doomed.empty()) return false;
    // Removal runs from the last entry to the first. With ascending indices such as {2, 4}, layer
    // 4 goes first, so 2 still names the same layer.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) layers.remove(*it);
    layers.deselectAll();
    // For example, with 5 layers and {2, 4} removed, 3 layers remain and layer min(2, 2) = 2 is
    // selected.
    layers.selectOnly(std::min(doomed.front(), layers.count() - 1));
    return true;
  });
  refresh();
}

void LayerCommands::ActionLayerDuplicateExecute() {
  stackStep(TranslateText("Duplicate Layer"), [](LayerStack& layers) {
    const std::vector<int> originals = selectedAboveBackground(layers);
    if (originals.empty()) return false;
    std::vector<int> selected = originals;
    // Each call to duplicate returns the copy's index, and those indices are added to the
    // selection after the originals.
    for (int i : originals) selected.push_back(layers.duplicate(i));
    // The originals stay selected beside their copies; the background never was copied.
    selectLayers(layers, selected);
    return true;
  });
  refresh();
}

void LayerCommands::ActionLayerViaCopyExecute(bool cut) {
  VersionModel* version = workspace_.activeVersion();
  if (!version || version->version().Selection.isEmpty() || !version->layers().current()) return;
  // A layer that is not an image is rasterized first; if that fails, the command stops before any
  // step opens.
  if (!version->layers().current()->isImage() && !RasterizeBeforeProcessing(*version, true)) return;
  // The mask is copied out of the version before the step starts, so the lambda works from that
  // fixed copy.
  const SelectionMask selection = version->version().Selection;
  const bool made = stackStep(TranslateText(cut ? "Layer Via Cut" : "Layer Via Copy"), [&](LayerStack& layers) {
    auto* source = layerAs<ImageLayer>(layers.current());
    // A current layer that is not an ImageLayer, or an empty result, makes the lambda return
    // false, which cancels the step.
    std::unique_ptr<ImageLayer> layer = source ? layerFromSelection(*source, selection, cut) : nullptr;
    if (!layer) return false;
    const int index = layers.add(std::move(layer));
    newLayers_.ImageEnViewNewLayer(*version, index);
    return true;
  });
  // Selection moves to the topmost layer only when the step was recorded.
  if (made) SelectNewLayer();
}

void LayerCommands::ActionCopyToNewLayerExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // With an image selection this copies the selected area; without one it duplicates the selected
  // layers.
  if (!version->version().Selection.isEmpty()) ActionLayerViaCopyExecute(false);
  else ActionLayerDuplicateExecute();
}

void LayerCommands::ActionCutToNewLayerExecute() {
  VersionModel* version = workspace_.activeVersion();
  // Without an image selection, Cut to New Layer does nothing.
  if (version && !version->version().Selection.isEmpty()) ActionLayerViaCopyExecute(true);
}

void LayerCommands::UpdateLayerCopyToList() {
  MainActions& a = workspace_.actions();
  QMenu* menu = a.duplicateIntoMenu();
  if (!menu) return;
  // The menu is rebuilt from scratch on each call, so items from closed tabs do not linger.
  menu->clear();
  const Document* active = workspace_.activeDocument();
  for (int tab = 0; tab < workspace_.documentCount(); ++tab) {
    const Document* document = workspace_.document(tab);
    if (document == active) continue;
    QAction* item = menu->addAction(documentCaption(*document));
    item->setProperty("category", QStringLiteral("LayerCopyTo"));
    item->setData(tab);
    // The tab index is captured when the menu is built; ActionLayerToExecute checks it again when
    // the item is triggered.
    connect(item, &QAction::triggered, this, [this, tab] { ActionLayerToExecute(tab); });
  }
}

void LayerCommands::ActionLayerToExecute(int tab) {
  VersionModel* source = workspace_.activeVersion();
  // The tab list may have changed since the menu was built, so the index is checked again here.
  if (tab < 0 || tab >= workspace_.documentCount() || !source || !source->layers().current()) return;
  Document* target = workspace_.document(tab);
  VersionModel* into = target ? target->current() : nullptr;
  if (!into || into == source) return;
  // This step is recorded on the target version, not the active one. There is no cancel path: it
  // commits right after the add.
  History::Transaction step = into->begin(TranslateText("Paste Layer"), StepKind::Stack);
  std::unique_ptr<Layer> copy = source->layers().current()->clone();
  // The clone gets a new fGuid, so it does not share its identity with the original.
  copy->newGuid();
  // The copy arrives unselected, leaving the target's layer selection as it was.
  copy->fSelected = false;
  const int index = into->layers().add(std::move(copy));
  newLayers_.ImageEnViewNewLayer(*into, index);
  step.commit();
}

void LayerCommands::ActionConvertBackgroundToLayerExecute() {
  stackStep(TranslateText("Convert Background to Layer"), [](LayerStack& layers) {
    // A stack with no background records no step.
    if (!layers.background()) return false;
    convertBackgroundToLayer(layers);
    return true;
  });
  refresh();
}

void LayerCommands::ActionMergeAllExecute() {
  stackStep(TranslateText("Merge All Layers"), [](LayerStack& layers) {
    if (layers.isEmpty()) return false;
    mergeAllLayers(layers);
    layers.deselectAll();
    // After the merge no layer is selected and layer 0 is current.
    layers.setCurrentIndex(0);
    return true;
  });
  workspace_.setProgress(0, 100);
  refresh();
}

void LayerCommands::ActionLayerConvertToImageExecute() {
  stackStep(TranslateText("Convert to Image"), [](LayerStack& layers) {
    bool converted = false;
    std::vector<int> selected = layers.selectedIndices();
    // With no selected layers, the current layer is converted instead, if there is one.
    if (selected.empty() && layers.currentIndex() >= 0) selected = {layers.currentIndex()};
    // The call comes before the ||, so every layer is converted even after one conversion has
    // succeeded.
    for (int i : selected) converted = convertLayerToImage(layers, i) || converted;
    return converted;
  });
  refresh();
}

void LayerCommands::ActionLayerConvertToPolylineExecute() {
  // The settings are copied before the step, and the lambda reads that copy.
  const NewLayerSettings settings = workspace_.settings().layers;
  const bool converted = stackStep(TranslateText("Convert to Polyline"), [&settings](LayerStack& layers) {
    const std::vector<int> selected = selectedAboveBackground(layers);
    const int current = layers.currentIndex();
    bool changed = false;
    for (int i : selected) {
      std::unique_ptr<PolylineLayer> polyline = convertToPolylineLayer(layers.at(i));
      if (!polyline) continue;
      if (polyline->fIsPath) makePolylineFromPath(*polyline, settings);
      // Taking the layer out and inserting the polyline at the same index keeps its position in
      // the stack. Layers that convertToPolylineLayer rejects stay as they are.
      layers.take(i);
      layers.insert(i, std::move(polyline));
      changed = true;
    }
    // Replacing layers can disturb the selection and the current layer, so both are set back from
    // the values saved before the loop.
    selectLayers(layers, selected);
    if (current >= 0) layers.setCurrentIndex(current);
    return changed;
  });
  // The palette's tabs are updated only when at least one layer was converted.
  if (converted) palette_.UpdateTabsOfPageControlLeftTop(nullptr);
  refresh();
}

void LayerCommands::ActionRevealAllExecute() {
  stackStep(TranslateText("Reveal All"), [](LayerStack& layers) { return revealAllLayers(layers, clWhite); });
}

void LayerCommands::ActionCropToSelectedExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  if (version->layers().selectedIndices().empty()) {
    // The warning is shown before any step opens, so nothing is recorded.
    ShowTranslatedMessage(TranslateText("Select at least one layer."), MessageKind::Warning, mbOK);
    return;
  }
  stackStep(TranslateText("Crop to Selected"), [](LayerStack& layers) { return cropToSelectedLayers(layers, clWhite); });
}

void LayerCommands::ImageEnViewLayersDeselectAll1Execute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  // Layers are deselected directly on the stack, without a step.
  version->layers().deselectAll();
  emit layersSelected();
  refresh();
}

}  // namespace lumo
