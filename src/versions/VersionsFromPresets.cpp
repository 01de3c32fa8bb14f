#include "versions/VersionsFromPresets.h"

#include <QComboBox>
#include <QListWidget>
#include <stdexcept>

#include "core/Forms.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/Document.h"
#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectsList.h"
#include "engine/render/ConvertToImage.h"
#include "engine/render/LayerMerge.h"
#include "settings/Translation.h"
#include "versions/PresetStore.h"
#include "versions/VersionCopy.h"
#include "versions/VersionNames.h"
#include "versions/VersionPresets.h"
#include "versions/VersionPresetsSelection.h"

namespace lumo {
namespace {

// Burns `chain` into the pixels of an image layer. An effect that changes the picture's
// size (turning, cropping, resizing) scales the layer's rectangle with it.
void applyToLayer(Layer& layer, const EffectsList& chain) {
  auto* image = layerAs<ImageLayer>(&layer);
  if (!image || image->bitmap.isNull()) return;
  const int oldWidth = image->bitmap.width(), oldHeight = image->bitmap.height();
  image->bitmap = chain.apply(image->bitmap);
  if (image->bitmap.width() != oldWidth || image->bitmap.height() != oldHeight) {
    image->Width *= double(image->bitmap.width()) / oldWidth;
    image->Height *= double(image->bitmap.height()) / oldHeight;
  }
  image->Changed = true;
}

// Puts the flip of the image layer `index` into its pixels, so that the effect meets the
// picture as it is seen; the layer becomes the current and only selected one.
void applyFlipToPixels(LayerStack& layers, int index) {
  auto* image = layerAs<ImageLayer>(&layers.at(index));
  if (!image || image->fFlip == 0) return;
  ImageEffect flip(PreviewEffect::peRotate);
  flip.setFlag("FLIP_HORZ", image->fFlip & 1);
  flip.setFlag("FLIP_VERT", image->fFlip & 2);
  image->fFlip = 0;
  layers.selectOnly(index);
  if (!image->bitmap.isNull()) image->bitmap = applyEffect(flip, image->bitmap);
}

// Masks are left alone: they say where a layer shows, they are not part of the picture.
void applyPreset(LayerStack& layers, const EffectsList& chain, PresetLayerMethod method) {
  if (layers.isEmpty()) return;
  if (layers.count() < 2) {
    applyToLayer(layers.at(0), chain);
    return;
  }
  switch (method) {
    case PresetLayerMethod::MergeAll:
      mergeAllLayers(layers);  // a mask on layer 1 keeps shaping the former background
      applyToLayer(layers.at(0), chain);
      break;
    case PresetLayerMethod::EachImageLayer:
      for (int i = 0; i < layers.count(); ++i)
        if (!layers.at(i).fIsMask) applyToLayer(layers.at(i), chain);
      break;
    case PresetLayerMethod::EachLayerAsImage:
      for (int i = 0; i < layers.count(); ++i) {
        if (layers.at(i).fIsMask) continue;
        if (convertLayerToImage(layers, i, 2.0, true)) applyFlipToPixels(layers, i);
        applyToLayer(layers.at(i), chain);
      }
      break;
  }
}

QStringList versionNames(const Document& document) {
  QStringList names;
  for (const VersionModel* version : document.versions()) names << version->VersionName();
  return names;
}

// Makes the versions of the ticked presets, in list order, until all are made or one
// fails; returns the name of the preset that failed, empty when none did.
QString createVersions(Workspace& workspace, const VersionModel& source, const TFormPresetSelection& selection,
                       const QStringList& effects, int count) {
  Document& document = *source.document();
  int made = 0;
  const auto method = PresetLayerMethod(selection.cmbMultilayersProcessingMethod->currentIndex());
  for (int row = 0; row < selection.lbPresetNames->count(); ++row) {
    if (!selection.isTicked(row)) continue;
    const QString preset = selection.lbPresetNames->item(row)->text();
    try {
      // Names and effects may come from different folders (each dialog decides by its
      // own file): a name without an effect text stops here like any other failure.
      if (row >= effects.size()) throw std::out_of_range("no effect text for the preset");
      const EffectsList chain{{ImageEffect::fromText(effects[row])}};
      Version copy = copyOfVersion(source);
      copy.VersionName = presetVersionName(source.VersionName(), preset, versionNames(document));
      // The effect is applied before the version joins the document, so that a failure
      // leaves no half-made version behind.
      applyPreset(copy.Layers, chain, method);
      copy.Layers.setCurrentIndex(0);
      document.append(std::move(copy));
    } catch (const std::exception&) {
      return preset;
    }
    workspace.setProgress(++made, count);
  }
  return {};
}

}  // namespace

void btnCreateVersionsUsingPresetsClick(Workspace& workspace) {
  const VersionModel* source = workspace.activeVersion();
  if (!source) return;
  TFormPresetEditor& editor = *workspace.forms().FormPresetEditor;
  TFormPresetSelection& selection = *workspace.forms().FormPresetSelection;
  reloadPresetsData(editor.PresetsData);
  selection.Panel4->setVisible(source->layers().count() > 1);
  prompter().execDialog(selection);

  if (selection.Tag == 1) {
    const int count = int(selection.SelectedPresetsList.size());
    workspace.setProgress(0, count);
    workspace.SkipProgressBarChanging = true;  // the bar counts versions now, not percent
    const QString failed = createVersions(workspace, *source, selection, editor.PresetsData, count);
    workspace.SkipProgressBarChanging = false;
    workspace.UpdateStatusCaption(false);
    workspace.UpdateActiveTabAndRewriteMenuItem();
    emit workspace.seams().lbVersionsUpdate();
    if (!failed.isEmpty())
      ShowTranslatedMessage(formatText(TranslateText("The preset \"%s\" cannot be applied to this picture."), {failed}),
                            MessageKind::Error, mbOK);
  }
  // Back to the percent the views' progress events report.
  workspace.setProgress(0, 100);
}

}  // namespace lumo
