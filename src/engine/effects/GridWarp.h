#pragma once
// The warp of an area: grips on the area's outline are dragged, and the area's picture
// follows a smooth surface through them. With 4 grips they are the corners, with 8 the
// corners and the middles of the sides, with 12 the corners and the thirds of the sides.
// The perspective warp moves the 4 corners with a projective transform instead.
#include <optional>
#include <vector>

#include <QPointF>
#include <QRect>
#include <QRectF>

#include "engine/effects/Projective.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

// The grips of `area` before anything is dragged, clockwise from the top left corner.
// `count` is 4, 8 or 12 (any other count gives the 4 corners).
std::vector<QPointF> warpGrips(const QRectF& area, int count);

// Where the point (u, v) of the area (0 … 1 across and down) lands with the grips moved.
// The sides are the curves through their grips (straight with 2, a parabola with 3, a
// cubic with 4), and the inside blends the four sides (a Coons patch), so the surface
// bends smoothly everywhere and untouched grips leave every point where it was.
class WarpSurface {
 public:
  WarpSurface(const QRectF& area, const std::vector<QPointF>& grips, bool perspective);
  const QRectF& area() const { return area_; }
  QPointF at(double u, double v) const;
  // The (u, v) that lands on `p`, searched from `seed`; none when the search fails
  // (a surface folded over itself).
  std::optional<QPointF> find(const QPointF& p, QPointF seed) const;
  // The box of the moved area.
  QRectF bounds() const;


 private:
  friend class WarpMap;
  // Side 0 top, 1 right, 2 bottom, 3 left at t (from the left or the top), and its slope.
  QPointF side(int which, double t, QPointF* slope = nullptr) const;
  // at(u, v) of the curved surface with its slopes along u and v.
  QPointF at(double u, double v, QPointF& du, QPointF& dv) const;

  QRectF area_;
  bool perspective_ = false;
  Projective toPicture_, fromPicture_;
  std::vector<QPointF> sides_[4];  // each side's polynomial in t, lowest power first
  QPointF corners_[4];             // top left, top right, bottom right, bottom left
};

// Where the pixels of a grid show the source: the grid's pixel (x, y) has its centre at
// origin + (x + 0.5, y + 0.5) × scale in picture coordinates (the picture itself, or a
// view of it), and only `rect` of the grid is wanted. The inverse of the surface is found
// exactly at every eighth pixel both ways and blended between, which a smooth surface
// allows; the perspective is inverted at every pixel.
class WarpMap {
 public:
  WarpMap(const WarpSurface& surface, QPointF origin, double scale, const QRect& rect);
  // Pixels x0 … x0 + count - 1 of row y (inside `rect`): the source point each shows
  // (picture coordinates), NaN for those outside the moved area.
  void row(int y, int x0, int count, float* sx, float* sy) const;

 private:
  QPointF centre(double x, double y) const { return origin_ + QPointF(x + 0.5, y + 0.5) * scale_; }
  QPointF node(int i, int j) const;  // its grid position

  const WarpSurface& surface_;
  QPointF origin_;
  double scale_;
  QRect rect_;
  int columns_ = 0, rows_ = 0;
  std::vector<QPointF> uv_;  // per node; NaN where the search failed
};

// `source` with `area` warped by its grips (picture coordinates of the bitmap) with the
// default high-quality filter: the moved area's pixels show the area; the rest keeps
// its pixels. Returns the whole bitmap in `source`'s format.
Bitmap gridWarp(const Bitmap& source, const WarpSurface& surface);

}  // namespace lumo
