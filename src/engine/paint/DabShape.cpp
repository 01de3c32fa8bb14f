/*
 * Builds a dab's coverage from a signed distance to the shape's edge, turned into 0 ... 255 by
 * feathering or antialiasing. makeDabSprite samples that coverage once at each pixel centre of the
 * dab's box, recording each row's covered columns. placeDab snaps the centre onto the pixel grid
 * for aligned bitmaps, and dabSpacing sets the distance between dabs.
 */
#include "engine/paint/DabShape.h"

#include <algorithm>
#include <cmath>

#include "engine/selection/SelectionMask.h"

namespace lumo {

namespace {

// How far (dx, dy) lies inside the shape's edge, in pixels; negative outside.
double insideBy(const BrushOptions& o, double dx, double dy) {
  // Half-sides no smaller than 0.5 keep a zero-sized brush one pixel across.
  const double a = std::max(0.5, o.width / 2.0), b = std::max(0.5, o.height / 2.0);
  const double x = std::fabs(dx), y = std::fabs(dy);
  switch (o.shape) {
    case BrushShape::Rectangle: return std::min(a - x, b - y);
    case BrushShape::RoundRect: {
      // Rounded rectangle: the distance to the inner rectangle shrunk by r, less r; inside it the
      // nearer side counts.
      const double r = std::min(a, b) / 2;  // the corners' radius
      const double qx = x - (a - r), qy = y - (b - r);
      const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
      return r - (outside + std::min(std::max(qx, qy), 0.0));
    }
    case BrushShape::Circle:
    default: {
      // The ellipse's radius through the point, and how far short of it the point is.
      const double n = std::hypot(x / a, y / b);
      if (n == 0) return std::min(a, b);
      return (1 - n) * std::hypot(x, y) / n;
    }
  }
}

}  // namespace

uint8_t dabCoverage(const BrushOptions& o, double dx, double dy) {
  const double d = insideBy(o, dx, dy);
  // With feathering 4, a point 2 pixels inside gets lround(0.5 · 255) = 128.
  if (o.feathering > 0) return uint8_t(std::lround(std::clamp(d / o.feathering, 0.0, 1.0) * 255));
  if (!o.antialiased) return d >= 0 ? 255 : 0;
  // A pixel centre exactly on the edge counts as half covered, 128.
  return uint8_t(std::lround(std::clamp(d + 0.5, 0.0, 1.0) * 255));
}

DabSprite makeDabSprite(const BrushOptions& o) {
  DabSprite s;
  s.width = std::max(1, o.width);
  s.height = std::max(1, o.height);
  s.coverage.resize(size_t(s.width) * size_t(s.height));
  const double cx = s.width / 2.0, cy = s.height / 2.0;
  // first = width and last = -1 mark a row with no coverage.
  s.rows.assign(size_t(s.height), {s.width, -1});
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const uint8_t c = dabCoverage(o, x + 0.5 - cx, y + 0.5 - cy);
      s.coverage[size_t(y) * size_t(s.width) + size_t(x)] = c;
      if (c) s.rows[size_t(y)].first = std::min(s.rows[size_t(y)].first, x), s.rows[size_t(y)].second = x;
    }
  return s;
}

QRect placeDab(const BrushOptions& o, const BitmapPlacement& placement, const SelectionMask* selection, QPointF& centre) {
  if (placement.aligned()) {
    // An odd side puts the centre on a pixel centre, an even one on a pixel corner, so the box's
    // edges fall on whole pixels: width 3 at 10.2 becomes 10.5, box 9 ... 12.
    centre.setX(o.width % 2 ? std::floor(centre.x()) + 0.5 : std::round(centre.x()));
    centre.setY(o.height % 2 ? std::floor(centre.y()) + 0.5 : std::round(centre.y()));
  }
  const QRectF box(centre.x() - o.width / 2.0, centre.y() - o.height / 2.0, o.width, o.height);
  QRect area = placement.bitmapRect(box);
  // Only the selection's bounding box clips here.
  if (selection) area &= placement.bitmapRect(QRectF(selection->boundingBox()));
  return area;
}

double dabSpacing(const BrushOptions& o) {
  // An explicit step overrides the size-based spacing.
  if (o.step > 0) return o.step;
  const int side = std::max(1, std::min(o.width, o.height));
  // Spray dabs barely overlap, or the scatter of many would fill the stroke solid.
  if (o.fill == BrushFill::Spray) return side;
  return std::max(1.0, kDabSpacing * side);
}

}  // namespace lumo
