#include "versions/VersionsFromPresets.h"

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <stdexcept>

#include "app/Forms.h"
#include "app/LumoraMainForm.h"
#include "app/Prompter.h"
#include "app/VersionView.h"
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

QStringList versionNames(const QWidget* tab) {
  QStringList names;
  for (const VersionView* view : versionViewsOf(tab)) names << view->VersionName();
  return names;
}

// Makes the versions of the ticked presets, in list order, until all are made or one
// fails; returns the name of the preset that failed, empty when none did.
QString createVersions(LumoraMainForm& window, const VersionView& source, const TFormPresetSelection& selection,
                       const QStringList& effects, QProgressBar& bar) {
  QWidget* tab = source.parentWidget();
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
      copy.VersionName = presetVersionName(source.VersionName(), preset, versionNames(tab));
      // The effect is applied before the version joins the document, so that a failure
      // leaves no half-made version behind.
      applyPreset(copy.Layers, chain, method);
      copy.Layers.setCurrentIndex(0);
      appendVersionView(window, tab, std::move(copy));
    } catch (const std::exception&) {
      return preset;
    }
    bar.setValue(bar.value() + 1);
    bar.repaint();
  }
  return {};
}

}  // namespace

void btnCreateVersionsUsingPresetsClick(LumoraMainForm& window) {
  VersionView* source = window.ActiveImageEnView();
  Forms* forms = window.forms();
  auto* bar = window.findChild<QProgressBar*>("ProgressBar1");
  if (!source || !forms || !bar) return;
  TFormPresetEditor& editor = *forms->FormPresetEditor;
  TFormPresetSelection& selection = *forms->FormPresetSelection;
  reloadPresetsData(editor.PresetsData);
  selection.Panel4->setVisible(source->version().Layers.count() > 1);
  prompter().execDialog(selection);

  if (selection.Tag == 1) {
    bar->setMaximum(int(selection.SelectedPresetsList.size()));
    bar->setValue(0);
    bar->repaint();
    window.SkipProgressBarChanging = true;  // the bar counts versions now, not percent
    const QString failed = createVersions(window, *source, selection, editor.PresetsData, *bar);
    window.SkipProgressBarChanging = false;
    window.UpdateStatusCaption(false);
    window.UpdateActiveTabAndRewriteMenuItem();
    emit window.seams().lbVersionsUpdate();
    if (!failed.isEmpty())
      ShowTranslatedMessage(formatText(TranslateText("The preset \"%s\" cannot be applied to this picture."), {failed}),
                            MessageKind::Error, mbOK);
  }
  // Back to the percent the views' progress events report.
  bar->setMaximum(100);
  bar->setValue(0);
  bar->repaint();
}

}  // namespace lumo
