#pragma once
// What a painting tool asks of a stroke, whatever it does to the pixels: a start, a way
// on, and the area written since it last asked. The brush's strokes and the retouching
// strokes are both this.
#include <functional>

#include <QPointF>
#include <QRect>

#include "engine/paint/BitmapPlacement.h"

namespace lumo {

class Stroke {
 public:
  // Called with each area of the bitmap just before the stroke first writes there.
  using BeforeWrite = std::function<void(const QRect& bitmapArea)>;

  virtual ~Stroke() = default;
  // The first dab, at a picture point.
  virtual void start(const QPointF& picture) = 0;
  // Dabs along the straight way from the last point to `picture`.
  virtual void lineTo(const QPointF& picture) = 0;
  virtual QPointF lastPoint() const = 0;
  // The bitmap area written since the last call (and its place on the picture).
  virtual QRect takeChanged() = 0;
  virtual const BitmapPlacement& placement() const = 0;
};

}  // namespace lumo
