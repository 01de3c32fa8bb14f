#pragma once
// Where the pixels of an image layer's bitmap lie on the picture: moved by the layer's
// position, stretched to its size, mirrored by its flip and turned by its rotation.
#include <QPointF>
#include <QRect>
#include <QRectF>

#include "engine/layers/Layer.h"

namespace lumo {

class BitmapPlacement {
 public:
  BitmapPlacement(const Layer& layer, int bitmapWidth, int bitmapHeight);

  // The bitmap lies on whole picture pixels as it is: pixel (x, y) is picture pixel
  // (x + offset().x(), y + offset().y()).
  bool aligned() const { return aligned_; }
  QPoint offset() const { return offset_; }
  // The picture point of a bitmap point, and back.
  QPointF toPicture(const QPointF& bitmap) const;
  QPointF toBitmap(const QPointF& picture) const;
  // The bitmap pixels a picture rectangle reaches (clipped to the bitmap).
  QRect bitmapRect(const QRectF& picture) const;
  // The picture rectangle bitmap pixels `area` cover.
  QRectF pictureRect(const QRect& area) const;

 private:
  int bw_, bh_;
  double posX_, posY_, width_, height_, cx_, cy_, cos_, sin_;
  bool flipH_, flipV_, aligned_;
  QPoint offset_;
};

}  // namespace lumo
