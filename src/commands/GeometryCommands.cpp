#include "commands/GeometryCommands.h"

#include <QDialog>

#include "app/Forms.h"
#include "app/LumoraMainForm.h"
#include "app/MainActions.h"
#include "app/Prompter.h"
#include "app/VersionView.h"
#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "commands/ResizeImage.h"
#include "engine/render/Compositor.h"
#include "engine/render/ImageGeometry.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"

namespace lumo {

GeometryCommands::GeometryCommands(LumoraMainForm& window) : QObject(&window), window_(window) {
  setObjectName("GeometryCommands");
}

GeometryCommands::~GeometryCommands() = default;

void GeometryCommands::bindActions(MainActions& actions) {
  actions.setHandler("ActionRotate90", [this] { ActionRotate90Execute(); });
  actions.setHandler("ActionRotate90Off", [this] { ActionRotate90OffExecute(); });
  actions.setHandler("ActionHorizontalFlip", [this] { ActionHorizontalFlipExecute(); });
  actions.setHandler("ActionVerticalFlip", [this] { ActionVerticalFlipExecute(); });
  actions.setHandler("ActionCanvasSize", [this] { ActionCanvasSizeExecute(); });
  actions.setHandler("ActionImageSize", [this] { ActionImageSizeExecute(); });
}

PreviewsDialog& GeometryCommands::previews() {
  if (!previews_) previews_ = makePreviewsDialog(&window_);
  return *previews_;
}

void GeometryCommands::apply(VersionView& view, const QString& caption,
                             const std::function<void(LayerStack&)>& change) {
  LayerStack& layers = view.version().Layers;
  LayerStack changed = layers;
  if (!tryPixelWork([&] { change(changed); })) return;
  view.setModified(true);  // before the step, so that the refresh it brings shows it
  view.history().recordStack(caption);
  layers = std::move(changed);
}

void GeometryCommands::turnOrFlip(const QString& caption, const std::function<void(LayerStack&)>& change) {
  VersionView* view = window_.ActiveImageEnView();
  if (!view || !RasterizeBeforeProcessing(view, false)) return;
  apply(*view, caption, change);
  view->version().Layers.deselectAll();
  refreshAfterCommand(window_, *view);
}

void GeometryCommands::ActionRotate90Execute() {
  turnOrFlip(TranslateText("Rotate Right"), [](LayerStack& layers) { rotateImage(layers, true); });
}

void GeometryCommands::ActionRotate90OffExecute() {
  turnOrFlip(TranslateText("Rotate Left"), [](LayerStack& layers) { rotateImage(layers, false); });
}

void GeometryCommands::ActionHorizontalFlipExecute() {
  turnOrFlip(TranslateText("Horizontal Flip"), [](LayerStack& layers) { flipImage(layers, true); });
}

void GeometryCommands::ActionVerticalFlipExecute() {
  turnOrFlip(TranslateText("Vertical Flip"), [](LayerStack& layers) { flipImage(layers, false); });
}

void GeometryCommands::ActionCanvasSizeExecute() {
  VersionView* view = window_.ActiveImageEnView();
  if (!view) return;
  PreviewsRequest request{.pages = previewEffectBit(PreviewEffect::peCrop)};
  if (!tryPixelWork([&] { request.image = mergeLayersToBitmap(view->version().Layers); })) return;
  previews().setRequest(std::move(request));
  if (prompter().execDialog(previews()) != QDialog::Accepted) return;
  const EffectsList crops = previews().effects();
  apply(*view, TranslateText("Resize Canvas"), [&crops](LayerStack& layers) { cropCanvas(layers, crops); });
  refreshAfterCommand(window_, *view);
}

void GeometryCommands::ActionImageSizeExecute() {
  VersionView* view = window_.ActiveImageEnView();
  const ImageLayer* background = view ? view->version().Layers.background() : nullptr;
  if (!background || background->bitmap.isNull() || !window_.forms()) return;
  TfrmResize& form = *window_.forms()->frmResize;
  form.setOriginalSize(background->bitmap.width(), background->bitmap.height());
  if (prompter().execDialog(form) != QDialog::Accepted) return;
  const int width = form.newWidth(), height = form.newHeight();
  apply(*view, TranslateText("Image Size"), [width, height](LayerStack& layers) { resizeImage(layers, width, height); });
  view->version().Layers.deselectAll();
  refreshAfterCommand(window_, *view);
}

}  // namespace lumo
