/*
 * Runs the whole-image geometry commands on the active version. Each command computes its change
 * on a copy of the layer stack inside tryPixelWork. Only then does it open one history
 * transaction, swap the copy in and commit, so running out of memory leaves both the version and
 * the history untouched. Turns and flips rasterize first. Canvas Size shows the previews dialog's
 * crop page on the merged picture; Image Size uses the resize form, seeded with the background's
 * bitmap size. The previews dialog is created at first use and reused afterwards.
 */
#include "commands/GeometryCommands.h"

#include <QDialog>

#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "commands/ResizeImage.h"
#include "engine/render/Compositor.h"
#include "engine/effects/ImageGeometry.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"

namespace lumo {

GeometryCommands::GeometryCommands(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {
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
  if (!previews_) previews_ = makePreviewsDialog(workspace_.window());
  return *previews_;
}

void GeometryCommands::apply(VersionModel& version, const QString& caption,
                             const std::function<void(LayerStack&)>& change, bool deselect) {
  LayerStack& layers = version.layers();
  LayerStack changed = layers;
  if (!tryPixelWork([&] { change(changed); })) return;
  // The transaction begins only after the work has succeeded, so a failed change records no step.
  History::Transaction step = version.begin(caption, StepKind::Stack);
  layers = std::move(changed);
  // Deselecting falls inside the same step as the new layers.
  if (deselect) layers.deselectAll();
  step.commit();
}

void GeometryCommands::turnOrFlip(const QString& caption, const std::function<void(LayerStack&)>& change) {
  VersionModel* version = workspace_.activeVersion();
  // A version without an active model, or one whose rasterizing does not succeed, is left
  // unchanged.
  if (!version || !RasterizeBeforeProcessing(*version, false)) return;
  apply(*version, caption, change, true);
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
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  PreviewsRequest request{.pages = previewEffectBit(PreviewEffect::peCrop)};
  // The dialog previews all layers merged into one bitmap. Building it can run out of memory,
  // which ends the command before the dialog opens.
  if (!tryPixelWork([&] { request.image = mergeLayersToBitmap(version->layers()); })) return;
  previews().setRequest(std::move(request));
  if (prompter().execDialog(previews()) != QDialog::Accepted) return;
  // The crop settings are copied out of the dialog before apply. The lambda holds them by
  // reference only for the length of this call.
  const EffectsList crops = previews().effects();
  // Canvas Size keeps the selection (deselect is false), unlike the other commands here.
  apply(*version, TranslateText("Resize Canvas"), [&crops](LayerStack& layers) { cropCanvas(layers, crops); }, false);
}

void GeometryCommands::ActionImageSizeExecute() {
  VersionModel* version = workspace_.activeVersion();
  const ImageLayer* background = version ? version->layers().background() : nullptr;
  // Image Size needs a background that has pixels, since the bitmap's size seeds the form.
  if (!background || background->bitmap.isNull()) return;
  TfrmResize& form = *workspace_.forms().frmResize;
  form.setOriginalSize(background->bitmap.width(), background->bitmap.height());
  if (prompter().execDialog(form) != QDialog::Accepted) return;
  const int width = form.newWidth(), height = form.newHeight();
  apply(*version, TranslateText("Image Size"),
        [width, height](LayerStack& layers) { resizeImage(layers, width, height); }, true);
}

}  // namespace lumo
