/*
 * Supports tools that work in a layer's bitmap pixels. It gives the current image layer's
 * placement on the picture and finds the grip nearest the mouse in view pixels.
 */
#include "engine/view/tools/LayerArea.h"

#include <algorithm>

#include <QLineF>

#include "engine/view/ImageView.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

QPointF LayerArea::clamped(const QPointF& p) const {
  return {std::clamp(p.x(), 0.0, double(size.width())), std::clamp(p.y(), 0.0, double(size.height()))};
}

LayerArea currentLayerArea(const LayerStack* stack) {
  LayerArea area;
  const auto* layer = stack ? layerAs<ImageLayer>(stack->current()) : nullptr;
  // Rejecting null bitmaps and non-positive sizes keeps both scale factors positive, which
  // toBitmap divides by.
  if (!layer || layer->bitmap.isNull() || layer->Width <= 0 || layer->Height <= 0) return area;
  area.index = stack->currentIndex();
  area.size = QSize(layer->bitmap.width(), layer->bitmap.height());
  area.pos = QPointF(layer->PosX, layer->PosY);
  area.scale = QPointF(layer->Width / area.size.width(), layer->Height / area.size.height());
  return area;
}

int gripAt(const ImageView& view, const LayerArea& layer, const std::vector<QPointF>& grips, const QPoint& at) {
  int best = -1;
  // The reach is two view pixels past the grip radius. With <=, a later grip at an equal distance
  // wins.
  double nearest = kGripRadius + 2;
  for (size_t i = 0; i < grips.size(); ++i) {
    const double d = QLineF(view.imageToView(layer.toPicture(grips[i])), QPointF(at)).length();
    if (d <= nearest) best = int(i), nearest = d;
  }
  return best;
}

}  // namespace lumo
