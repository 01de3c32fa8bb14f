#pragma once
// The way of a stroke as dabs: the pointer's path cut into dab centres spaced evenly
// along it, closely enough to leave no gap at any speed. Only the dabs that can reach
// the layer are made, so a way far past the layer costs nothing.
#include <functional>

#include <QPointF>
#include <QRectF>

#include "engine/paint/BitmapPlacement.h"
#include "engine/paint/BrushOptions.h"

namespace lumo {

class DabPath {
 public:
  using Dab = std::function<void(const QPointF& centre)>;

  // Dabs `spacing` pixels apart; a dab whose centre lies outside `reach` (picture
  // coordinates) cannot touch the layer.
  DabPath(double spacing, const QRectF& reach, Dab dab);
  // The dabs of `brush` (its spacing) on a bitmap of `width` × `height` placed so.
  DabPath(const BrushOptions& brush, const BitmapPlacement& placement, int width, int height, Dab dab);
  DabPath() = default;

  // The first dab, at a picture point.
  void start(const QPointF& picture);
  // Dabs along the straight way from the last point to `picture`.
  void lineTo(const QPointF& picture);
  QPointF lastPoint() const { return last_; }

 private:
  double spacing_ = 1;
  QRectF reach_;
  Dab dab_;
  QPointF last_;
  double sinceDab_ = 0;
};

}  // namespace lumo
