#include "commands/ImageCommands.h"

#include <QAction>
#include <QDialog>
#include <algorithm>
#include <optional>

#include "app/LumoraMainForm.h"
#include "app/MainActions.h"
#include "app/Prompter.h"
#include "app/VersionView.h"
#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "engine/render/Compositor.h"
#include "engine/selection/SelectionOutline.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// The selected layers merged as they show, the others left out.
Bitmap mergedLayers(const LayerStack& layers, const std::vector<int>& selected) {
  LayerStack shown = layers;
  for (int i = 0; i < shown.count(); ++i)
    if (std::find(selected.begin(), selected.end(), i) == selected.end()) shown.at(i).fVisible = false;
  return mergeLayersToBitmap(shown);
}

// The version's selection as it falls on pixels drawn at `rect` of the picture; none
// when nothing is selected (the command works on all of them).
std::optional<SelectionMask> selectionOn(const Version& version, const QRectF& rect, const Bitmap& pixels) {
  if (version.Selection.isEmpty()) return std::nullopt;
  return selectionInLayer(version.Selection, rect, QSize(pixels.width(), pixels.height()));
}

std::optional<SelectionMask> selectionOn(const Version& version, const ImageLayer& layer) {
  return selectionOn(version, layer.rect(), layer.bitmap);
}

const SelectionMask* maskOrNull(const std::optional<SelectionMask>& mask) { return mask ? &*mask : nullptr; }

}  // namespace

ImageCommands::ImageCommands(LumoraMainForm& window) : QObject(&window), window_(window) {
  setObjectName("ImageCommands");
}

ImageCommands::~ImageCommands() = default;

void ImageCommands::bindActions(MainActions& actions) {
  for (const AdjustmentCommand& command : adjustmentCommands())
    actions.setHandler(command.action, [this, &command] { adjust(command); });
  for (const FilterCommand& command : filterCommands()) {
    const QString caption = actions.englishCaption(actions.action(command.action));
    actions.setHandler(command.action,
                       [this, &command, caption] { filter(command, TranslateText(caption)); });
  }
}

PreviewsDialog& ImageCommands::previews() {
  if (!previews_) previews_ = makePreviewsDialog(&window_);
  return *previews_;
}

bool ImageCommands::runPreviews(PreviewsRequest request) {
  previews().setRequest(std::move(request));
  return prompter().execDialog(previews()) == QDialog::Accepted;
}

void ImageCommands::adjust(const AdjustmentCommand& command) {
  VersionView* view = window_.ActiveImageEnView();
  if (!view || !RasterizeBeforeProcessing(view, true)) return;
  LayerStack& layers = view->version().Layers;
  std::vector<int> targets = layers.selectedIndices();
  const bool merged = targets.size() > 1;
  if (!merged) targets = {layers.currentIndex()};
  std::erase_if(targets, [&](int index) { return index < 0 || !layers.at(index).isImage(); });
  if (targets.empty()) return;
  auto image = [&](int index) -> ImageLayer& { return static_cast<ImageLayer&>(layers.at(index)); };

  const Version& version = view->version();
  PreviewsRequest request{.pages = command.pages};
  std::optional<SelectionMask> within;
  if (!tryPixelWork([&] {
        request.image = merged ? mergedLayers(layers, targets) : image(targets.front()).bitmap;
        // The merged picture covers the picture's own pixels.
        within = merged ? selectionOn(version, QRectF(0, 0, request.image.width(), request.image.height()), request.image)
                        : selectionOn(version, image(targets.front()));
      }))
    return;
  request.selection = maskOrNull(within);
  if (!runPreviews(std::move(request))) return;

  // The settings go to each selected layer as they went to the merged picture.
  std::vector<Bitmap> results;
  if (merged) {
    const EffectsList effects = previews().effects();
    if (!tryPixelWork([&] {
          for (const int index : targets) {
            const std::optional<SelectionMask> onLayer = selectionOn(version, image(index));
            results.push_back(effects.apply(image(index).bitmap, maskOrNull(onLayer)));
          }
        }))
      return;
  } else {
    results.push_back(previews().result());
  }
  const QString caption = TranslateText(command.historyCaption);
  view->setModified(true);  // before the step, so that the refresh it brings shows it
  if (merged)
    view->history().recordStack(caption);
  else
    view->history().recordLayerPixels(caption, targets.front());
  for (size_t i = 0; i < targets.size(); ++i)
    setLayerPixels(image(targets[i]), std::move(results[i]));
  refreshAfterCommand(window_, *view);
}

void ImageCommands::filter(const FilterCommand& command, const QString& caption) {
  VersionView* view = window_.ActiveImageEnView();
  if (!view) return;
  LayerStack& layers = view->version().Layers;
  if (layers.selectedIndices().size() > 1) {
    ShowTranslatedMessage(TranslateText("Select single layer."), MessageKind::Warning, mbOK);
    return;
  }
  if (!RasterizeBeforeProcessing(view, true)) return;
  const int index = layers.currentIndex();
  auto* layer = layerAs<ImageLayer>(layers.current());
  if (!layer) return;

  const std::optional<SelectionMask> within = selectionOn(view->version(), *layer);
  PreviewsRequest request{.image = layer->bitmap,
                          .selection = maskOrNull(within),
                          .pages = previewEffectBit(command.page),
                          .initialOtherEffect = command.initialOtherEffect};
  // The effects page goes without "Reset".
  if (command.page == PreviewEffect::peOtherEffects) request.options = prppDefaultLockPreview;
  if (!runPreviews(std::move(request))) return;

  // What is applied is exactly what the dialog showed and computed, edge detection with
  // its negative included: nothing runs on the layer after the dialog.
  view->setModified(true);
  view->history().recordLayerPixels(caption, index);
  setLayerPixels(*layer, previews().result());
  refreshAfterCommand(window_, *view);
}

}  // namespace lumo
