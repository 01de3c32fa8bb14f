#pragma once
// What the crop and warp tools share: the current image layer's bitmap placed on the
// picture (their areas are in its pixels), and finding the grip under the mouse.
#include <vector>

#include <QPointF>
#include <QSize>

#include "engine/layers/LayerStack.h"

namespace lumo {

class ImageView;

struct LayerArea {
  int index = -1;  // of the current layer; -1 when it is no image layer with pixels
  QPointF pos;     // the bitmap's top left corner on the picture
  QPointF scale{1, 1};  // picture units per bitmap pixel
  QSize size;      // the bitmap's
  bool valid() const { return index >= 0; }
  QPointF toPicture(const QPointF& p) const { return pos + QPointF(p.x() * scale.x(), p.y() * scale.y()); }
  QPointF toBitmap(const QPointF& p) const { return QPointF((p.x() - pos.x()) / scale.x(), (p.y() - pos.y()) / scale.y()); }
  QPointF clamped(const QPointF& p) const;  // kept on the bitmap
};

LayerArea currentLayerArea(const LayerStack* stack);

// The index of the grip (bitmap coordinates, drawn by `view`) within reach of `at`
// (viewport coordinates), the nearest first; -1 for none.
int gripAt(const ImageView& view, const LayerArea& layer, const std::vector<QPointF>& grips, const QPoint& at);

}  // namespace lumo
