/*
 * Connects each adjustment and filter row to a handler that opens the shared previews dialog on
 * the active version and records the outcome as one history step. adjust works on the selected
 * image layers: with several, it previews a merged picture and then replays the dialog's effects
 * on each layer. filter works on the current layer and takes the dialog's computed result as it
 * is. Both end in record, which converts results to the current colour mode and installs them with
 * setLayerPixels, using a whole-stack step when any size changed. A cancelled dialog or a failed
 * tryPixelWork changes nothing.
 */
#include "commands/ImageCommands.h"

#include <QAction>
#include <QDialog>
#include <algorithm>
#include <optional>

#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/render/Compositor.h"
#include "engine/selection/SelectionOutline.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

// The selected layers merged as they show, the others left out.
Bitmap mergedLayers(const LayerStack& layers, const std::vector<int>& selected) {
  // The hiding is done on a copy; the version's own visibility flags are untouched.
  LayerStack shown = layers;
  for (int i = 0; i < shown.count(); ++i)
    if (std::find(selected.begin(), selected.end(), i) == selected.end()) shown.at(i).fVisible = false;
  return mergeLayersToBitmap(shown);
}

// The pointer points into the caller's optional, so that optional must stay alive until the dialog
// has run.
const SelectionMask* maskOrNull(const std::optional<SelectionMask>& mask) { return mask ? &*mask : nullptr; }

}  // namespace

ImageCommands::ImageCommands(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {
  setObjectName("ImageCommands");
}

ImageCommands::~ImageCommands() = default;

void ImageCommands::bindActions(MainActions& actions) {
  for (const AdjustmentCommand& command : adjustmentCommands())
    actions.setHandler(command.action, [this, &command] { adjust(command); });
  for (const FilterCommand& command : filterCommands()) {
    // The English caption is read once when binding and translated on each run, so it follows the
    // current language.
    const QString caption = actions.englishCaption(actions.action(command.action));
    actions.setHandler(command.action,
                       [this, &command, caption] { filter(command, TranslateText(caption)); });
  }
}

PreviewsDialog& ImageCommands::previews() {
  if (!previews_) previews_ = makePreviewsDialog(workspace_.window());
  return *previews_;
}

bool ImageCommands::runPreviews(PreviewsRequest request) {
  previews().setRequest(std::move(request));
  return prompter().execDialog(previews()) == QDialog::Accepted;
}

void ImageCommands::adjust(const AdjustmentCommand& command) {
  VersionModel* model = workspace_.activeVersion();
  if (!model || !RasterizeBeforeProcessing(*model, true)) return;
  LayerStack& layers = model->layers();
  std::vector<int> targets = layers.selectedIndices();
  // Example: a selection of {2, 4} gives merged with both targets. A single or empty selection
  // falls back to the current layer, which may be -1 and is then dropped below.
  const bool merged = targets.size() > 1;
  if (!merged) targets = {layers.currentIndex()};
  // Non-image layers are dropped. merged was fixed before this step, so it stays true even if only
  // one image layer remains.
  std::erase_if(targets, [&](int index) { return index < 0 || !layers.at(index).isImage(); });
  if (targets.empty()) return;
  auto image = [&](int index) -> ImageLayer& { return static_cast<ImageLayer&>(layers.at(index)); };

  const Version& version = model->version();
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
    // The dialog's chosen effects are replayed on each layer's own bitmap with that layer's own
    // selection mask; the merged preview itself is not used.
    const EffectsList effects = previews().effects();
    // The bar counts the layers done; it is repainted after each.
    const int count = int(targets.size());
    const bool done = tryPixelWork([&] {
      for (const int index : targets) {
        const std::optional<SelectionMask> onLayer = selectionOn(version, image(index));
        results.push_back(effects.apply(image(index).bitmap, maskOrNull(onLayer)));
        workspace_.setProgress(int(results.size()), count);
      }
    });
    // The bar is reset whether the work finished or ran out of memory.
    workspace_.setProgress(0, 100);
    if (!done) return;
  } else {
    // A single layer takes the bitmap the dialog already computed.
    results.push_back(previews().result());
  }
  record(*model, TranslateText(command.historyCaption), targets, std::move(results));
}

void ImageCommands::filter(const FilterCommand& command, const QString& caption) {
  VersionModel* model = workspace_.activeVersion();
  if (!model) return;
  LayerStack& layers = model->layers();
  if (layers.selectedIndices().size() > 1) {
    ShowTranslatedMessage(TranslateText("Select single layer."), MessageKind::Warning, mbOK);
    return;
  }
  if (!RasterizeBeforeProcessing(*model, true)) return;
  const int index = layers.currentIndex();
  auto* layer = layerAs<ImageLayer>(layers.current());
  if (!layer) return;

  const std::optional<SelectionMask> within = selectionOn(model->version(), *layer);
  PreviewsRequest request{.image = layer->bitmap,
                          .selection = maskOrNull(within),
                          .pages = previewEffectBit(command.page),
                          .initialOtherEffect = command.initialOtherEffect};
  // The effects page goes without "Reset".
  if (command.page == PreviewEffect::peOtherEffects) request.options = prppDefaultLockPreview;
  if (!runPreviews(std::move(request))) return;

  // What is applied is exactly what the dialog showed and computed, edge detection with
  // its negative included: nothing runs on the layer after the dialog.
  std::vector<Bitmap> result;
  result.push_back(previews().result());
  record(*model, caption, {index}, std::move(result));
}

void ImageCommands::record(VersionModel& model, const QString& caption, const std::vector<int>& targets,
                           std::vector<Bitmap> results) {
  LayerStack& layers = model.layers();
  // New pixels of another size rescale their layer: the step then keeps the whole stack.
  bool resized = false;
  // Sizes are compared against the old bitmaps before conversion and installation. One changed
  // size makes the step keep the whole stack instead of just the targets' pixels.
  for (size_t i = 0; i < targets.size(); ++i) {
    const Bitmap& old = static_cast<const ImageLayer&>(layers.at(targets[i])).bitmap;
    resized |= results[i].width() != old.width() || results[i].height() != old.height();
  }
  // The result takes the program's colour mode, as every colour entering the picture does.
  for (Bitmap& result : results)
    if (!result.isNull() && result.format() != CurrentColorMode())
      if (!tryPixelWork([&] { result = convertPixelFormat(result, CurrentColorMode()); })) return;
  // results[i] belongs to targets[i]; both vectors are in the same order.
  History::Transaction change = model.begin(caption, resized ? StepKind::Stack : StepKind::LayerPixels, targets);
  for (size_t i = 0; i < targets.size(); ++i)
    setLayerPixels(static_cast<ImageLayer&>(layers.at(targets[i])), std::move(results[i]));
  change.commit();
}

}  // namespace lumo
