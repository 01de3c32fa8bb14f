/*
 * Shows one version of a document by pointing the ImageView base at the model's layers, selection,
 * history and input colour profile. It then follows the model's signals: changed drives redraw,
 * and selectionChanged re-points the selection. redraw picks the narrowest refresh for each kind
 * of HistoryChange. CheckAndCorrectPixelFormatOfLayer converts an image layer's bitmap to the
 * background's pixel format.
 */
#include "core/VersionView.h"

#include "document/Document.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {

VersionView::VersionView(VersionModel& model, QWidget* parent) : ImageView(parent), model_(model) {
  setLayers(&model.layers());
  setSelection(&model.version().Selection);
  setHistory(&model.history());
  setColorProfile(model.version().IO.InputICCProfile);
  connect(&model, &VersionModel::changed, this, &VersionView::redraw);
  // The selection's address is fetched afresh from the model each time the signal fires.
  connect(&model, &VersionModel::selectionChanged, this, [this] { setSelection(&model_.version().Selection); });
}

QString VersionView::TheFileName() const {
  const Document* document = model_.document();
  return document ? document->TheFileName() : QString();
}

void VersionView::redraw(const HistoryChange& change) {
  // A cleared history changes no pixels, so nothing is redrawn.
  if (change.cause == HistoryChange::Cleared) return;
  const LayerStack& layers = model_.layers();
  switch (change.kind) {
    case StepKind::Region: {
      // Only the first listed layer is used, so a Region change must name at least one layer.
      const int index = change.layers.front();
      const Layer& layer = layers.at(index);
      const auto* image = layerAs<ImageLayer>(&layer);
      // The bitmap's area where it lies on the picture, for a layer drawn upright whose
      // effects reach no further than its pixels.
      const bool plain = layer.fRotate == 0 && layer.fFlip == 0 && !layer.SoftShadow.Enabled &&
                         !layer.InnerGlow.Enabled && layer.fAlphaEdgeFeathering == 0;
      if (image && plain && !image->bitmap.isNull()) {
        // These scale bitmap pixels to picture units. For a layer 200 wide holding a 100-pixel
        // bitmap, sx is 2, so an area at x 10, 5 wide, lands at PosX + 20, 10 wide.
        const double sx = layer.Width / image->bitmap.width(), sy = layer.Height / image->bitmap.height();
        const QRectF onPicture(layer.PosX + change.area.x() * sx, layer.PosY + change.area.y() * sy,
                               change.area.width() * sx, change.area.height() * sy);
        // toAlignedRect rounds outwards, so the whole-pixel rectangle covers every fractional
        // edge.
        updateRegion(onPicture.toAlignedRect(), index);
      } else {
        // A rotated, flipped, shadowed, glowing or feathered layer, a non-image layer, or an empty
        // bitmap gets the whole layer redrawn.
        updateLayer(index);
      }
      break;
    }
    case StepKind::LayerPixels:
      for (int index : change.layers) updateLayer(index);
      break;
    case StepKind::Properties:
      for (int index : change.layers) updateLayerProperties(index);
      break;
    // A change to the stack itself redraws the whole image.
    case StepKind::Stack: updateImage(); break;
  }
}

void CheckAndCorrectPixelFormatOfLayer(LayerStack& layers, int index) {
  const ImageLayer* background = layers.background();
  auto* layer = layerAs<ImageLayer>(&layers.at(index));
  // Nothing is done without a background, for a non-image layer, or when either bitmap is empty.
  if (!background || !layer || layer->bitmap.isNull() || background->bitmap.isNull()) return;
  if (layer->bitmap.format() != background->bitmap.format())
    layer->bitmap = convertPixelFormat(layer->bitmap, background->bitmap.format());
}

}  // namespace lumo
