/*
 * Builds a grid warp in three stages. The grips are cut into four sides, and each side becomes the
 * polynomial through its grips. WarpSurface blends the sides into a Coons patch that maps (u, v)
 * of the area to picture points. WarpMap inverts that map by Newton searches at nodes eight pixels
 * apart, and row() blends the found (u, v) between nodes into source points. gridWarp resamples
 * only the outline's box through the map, in the working format. With the perspective flag or
 * fewer than 8 grips, every stage uses the corners' projective transform instead.
 */
#include "engine/effects/GridWarp.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/effects/EffectPixels.h"
#include "engine/effects/MappedResample.h"
#include "engine/effects/WorkingFormat.h"
#include "platform/ParallelFor.h"

namespace lumo {

namespace {

constexpr int kNodeStep = 8;        // pixels between exactly inverted points of a row
constexpr double kTolerance = 1e-4;  // picture pixels
constexpr int kIterations = 16;
// Marks a node whose (u, v) was not found; row() turns every pixel blended from it into NaN.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

const Quad kUnit{QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)};

// Grips from each corner up to the next one: 8 grips give 2 (corner and middle), 12 give 3, any
// other count 1, so only the corners.
int perSide(int count) { return count == 8 ? 2 : count == 12 ? 3 : 1; }

// The curve through `points` spread evenly over t = 0 … 1, as its polynomial in t
// (lowest power first): each point's Lagrange basis multiplied out.
std::vector<QPointF> through(const std::vector<QPointF>& points) {
  // The points sit at t = 0, 1/n, …, 1, and point i's basis is the product over j ≠ i of (n t −
  // j)/(i − j): 1 at t = i/n, 0 at the others. With 2 points the result is p0 + (p1 − p0) t.
  const int n = int(points.size()) - 1;
  std::vector<QPointF> sum(points.size());
  for (int i = 0; i <= n; ++i) {
    std::vector<double> basis{1.0};
    for (int j = 0; j <= n; ++j) {
      if (j == i) continue;
      // basis × (n t − j) / (i − j)
      std::vector<double> next(basis.size() + 1, 0.0);
      for (size_t k = 0; k < basis.size(); ++k) {
        next[k] -= basis[k] * j / double(i - j);
        next[k + 1] += basis[k] * n / double(i - j);
      }
      basis = std::move(next);
    }
    for (size_t k = 0; k < basis.size(); ++k) sum[k] += basis[k] * points[size_t(i)];
  }
  return sum;
}

}  // namespace

std::vector<QPointF> warpGrips(const QRectF& area, int count) {
  const int n = perSide(count);
  const QPointF corners[4] = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
  std::vector<QPointF> grips;
  for (int side = 0; side < 4; ++side)
    for (int k = 0; k < n; ++k)
      grips.push_back(corners[side] + (corners[(side + 1) % 4] - corners[side]) * (double(k) / n));
  return grips;
}

WarpSurface::WarpSurface(const QRectF& area, const std::vector<QPointF>& grips, bool perspective)
    : area_(area), perspective_(perspective || grips.size() < 8) {
  const int n = std::max(1, int(grips.size()) / 4);
  // Indices wrap modulo 4n, so grip 4n is grip 0 again and the left side closes at the top left.
  // The bottom and left sides are read backwards because grips run clockwise but sides run left to
  // right and top to bottom.
  auto grip = [&](int i) { return grips[size_t(i % (4 * n))]; };
  std::vector<QPointF> points[4];
  for (int k = 0; k <= n; ++k) {
    points[0].push_back(grip(k));          // top, left to right
    points[1].push_back(grip(n + k));      // right, top to bottom
    points[2].push_back(grip(3 * n - k));  // bottom, left to right
    points[3].push_back(grip(4 * n - k));  // left, top to bottom
  }
  for (int s = 0; s < 4; ++s) sides_[s] = through(points[s]);
  for (int c = 0; c < 4; ++c) corners_[c] = grip(c * n);
  toPicture_ = Projective::between(kUnit, {grip(0), grip(n), grip(2 * n), grip(3 * n)});
  fromPicture_ = toPicture_.inverted();
}

QPointF WarpSurface::side(int which, double t, QPointF* slope) const {
  const std::vector<QPointF>& c = sides_[which];
  QPointF value, d;
  // Horner's rule for the value and, one step behind, for the derivative.
  for (size_t k = c.size(); k-- > 0;) {
    d = d * t + value;
    value = value * t + c[k];
  }
  if (slope) *slope = d;
  return value;
}

QPointF WarpSurface::at(double u, double v) const {
  if (perspective_) return toPicture_.map({u, v});
  QPointF du, dv;
  return at(u, v, du, dv);
}

QPointF WarpSurface::at(double u, double v, QPointF& du, QPointF& dv) const {
  const QPointF &tl = corners_[0], &tr = corners_[1], &br = corners_[2], &bl = corners_[3];
  QPointF top1, right1, bottom1, left1;
  const QPointF top = side(0, u, &top1), bottom = side(2, u, &bottom1);
  const QPointF left = side(3, v, &left1), right = side(1, v, &right1);
  // The two ruled blends of opposite sides minus the bilinear blend of the corners, differentiated
  // in u and in v.
  du = (1 - v) * top1 + v * bottom1 - left + right - ((1 - v) * (tr - tl) + v * (br - bl));
  dv = bottom - top + (1 - u) * left1 + u * right1 - ((1 - u) * (bl - tl) + u * (br - tr));
  // At (0, 0) top and left both give tl and the corner term takes one tl away, so each corner
  // stays at its grip.
  return (1 - v) * top + v * bottom + (1 - u) * left + u * right -
         ((1 - u) * (1 - v) * tl + u * (1 - v) * tr + (1 - u) * v * bl + u * v * br);
}

std::optional<QPointF> WarpSurface::find(const QPointF& p, QPointF uv) const {
  if (perspective_) return fromPicture_.map(p);
  // Newton's method: solve [du dv] · δ = r by Cramer's rule. The residual is |x| + |y| in picture
  // pixels. The result can lie outside 0 … 1; row() decides what counts as inside.
  for (int i = 0; i < kIterations; ++i) {
    QPointF du, dv;
    const QPointF r = p - at(uv.x(), uv.y(), du, dv);
    if (std::abs(r.x()) + std::abs(r.y()) < kTolerance) return uv;
    const double det = du.x() * dv.y() - du.y() * dv.x();
    // A near-zero Jacobian means the surface folds or pinches here, and the step would be
    // unbounded.
    if (std::abs(det) < 1e-12) return std::nullopt;
    uv += QPointF((r.x() * dv.y() - r.y() * dv.x()) / det, (du.x() * r.y() - du.y() * r.x()) / det);
  }
  const QPointF r = p - at(uv.x(), uv.y());
  return std::abs(r.x()) + std::abs(r.y()) < 1e-2 ? std::optional(uv) : std::nullopt;
}

QRectF WarpSurface::bounds() const {
  constexpr int kSteps = 64;
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i <= kSteps; ++i) {
      const double t = double(i) / kSteps;
      // Samples 65 points of each side: s = 1 is the right edge, s = 2 the bottom. Only the
      // outline is sampled.
      const QPointF p = perspective_ ? toPicture_.map(s % 2 ? QPointF(s == 1, t) : QPointF(t, s == 2)) : side(s, t);
      x0 = std::min(x0, p.x()), y0 = std::min(y0, p.y()), x1 = std::max(x1, p.x()), y1 = std::max(y1, p.y());
    }
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

WarpMap::WarpMap(const WarpSurface& surface, QPointF origin, double scale, const QRect& rect)
    : surface_(surface), origin_(origin), scale_(scale), rect_(rect) {
  // The perspective is inverted per pixel in row(), so no nodes are built. The surface is held by
  // reference and must outlive the map.
  if (surface.perspective_ || rect.isEmpty()) return;
  // One node every 8 pixels plus one on the last pixel: a width of 20 gives (19 + 7) / 8 + 1 = 4
  // columns at offsets 0, 8, 16 and 19.
  columns_ = (rect.width() - 1 + kNodeStep - 1) / kNodeStep + 1;
  rows_ = (rect.height() - 1 + kNodeStep - 1) / kNodeStep + 1;
  uv_.assign(size_t(columns_) * size_t(rows_), QPointF(kNone, kNone));
  // Each row writes only its own slice of uv_, so rows can run in parallel.
  parallelFor(size_t(rows_), [this](size_t j) {
    // Each node is searched from its left neighbour; the first from the corners' perspective.
    QPointF seed = surface_.fromPicture_.map(node(0, int(j)));
    for (int i = 0; i < columns_; ++i) {
      const QPointF p = node(i, int(j));
      std::optional<QPointF> uv = surface_.find(p, seed);
      // A failed search retries from the perspective guess; if that fails too, the seed stays the
      // last (u, v) found.
      if (!uv) uv = surface_.find(p, surface_.fromPicture_.map(p));
      if (uv) seed = *uv;
      uv_[j * size_t(columns_) + size_t(i)] = uv.value_or(QPointF(kNone, kNone));
    }
  });
}

QPointF WarpMap::node(int i, int j) const {
  return centre(rect_.left() + std::min(i * kNodeStep, rect_.width() - 1),
                rect_.top() + std::min(j * kNodeStep, rect_.height() - 1));
}

void WarpMap::row(int y, int x0, int count, float* sx, float* sy) const {
  const double ax = surface_.area().x(), ay = surface_.area().y();
  const double aw = surface_.area().width(), ah = surface_.area().height();
  const auto write = [=](int i, double u, double v) {
    // NaN fails every comparison: outside.
    const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    sx[i] = inside ? float(ax + u * aw) : kNone;
    sy[i] = inside ? float(ay + v * ah) : kNone;
  };
  if (surface_.perspective_) {
    for (int i = 0; i < count; ++i) {
      const QPointF uv = surface_.fromPicture_.map(centre(x0 + i, y));
      write(i, uv.x(), uv.y());
    }
    return;
  }
  const int dy = y - rect_.top();
  // For dy = 10 the nodes are at 8 and 16, so ty = 2 / 8 = 0.25. With height 20 and dy = 17 they
  // are at 16 and 19, so ty = 1 / 3. A single row of nodes gives ty = 0.
  const int j0 = std::clamp(dy / kNodeStep, 0, rows_ - 1), j1 = std::min(j0 + 1, rows_ - 1);
  const int y0 = std::min(j0 * kNodeStep, rect_.height() - 1), y1 = std::min(j1 * kNodeStep, rect_.height() - 1);
  const double ty = y1 == y0 ? 0 : double(dy - y0) / (y1 - y0);
  const auto at = [&](int i, int j) { return uv_[size_t(j) * size_t(columns_) + size_t(i)]; };
  // Between two nodes the point moves by equal steps.
  for (int k = 0; k < count;) {
    const int dx = x0 + k - rect_.left();
    const int i0 = std::clamp(dx / kNodeStep, 0, columns_ - 1), i1 = std::min(i0 + 1, columns_ - 1);
    const int xa = std::min(i0 * kNodeStep, rect_.width() - 1), xb = std::min(i1 * kNodeStep, rect_.width() - 1);
    // A NaN at any of the four nodes makes the whole span NaN, so its pixels count as outside.
    const QPointF a = at(i0, j0) + (at(i0, j1) - at(i0, j0)) * ty, b = at(i1, j0) + (at(i1, j1) - at(i1, j0)) * ty;
    const QPointF step = xb > xa ? (b - a) / (xb - xa) : QPointF();
    // The span runs up to the pixel before the next node. Past the last node the step is zero and
    // the rest repeats a.
    const int end = xb > xa ? std::min(count, k + std::max(1, xb - dx)) : count;
    const QPointF uv = a + step * (dx - xa);
    double u = uv.x(), v = uv.y();
    for (; k < end; ++k, u += step.x(), v += step.y()) write(k, u, v);
  }
}

Bitmap gridWarp(const Bitmap& source, const WarpSurface& surface) {
  if (source.isNull()) return source;
  const bool deep = source.format() == PixelFormat::ie48RGB || source.format() == PixelFormat::ie16g;
  const Bitmap working = toWorkingFormat(source, deep ? KernelDepth::Bits16 : KernelDepth::Bits8);
  Bitmap out = working;
  // Only the moved outline's box, clipped to the bitmap, is resampled. Origin 0 and scale 1 make
  // the grid's pixels the bitmap's own.
  const QRect area = surface.bounds().toAlignedRect() & QRect(0, 0, source.width(), source.height());
  const WarpMap map(surface, QPointF(0, 0), 1.0, area);
  resampleMapped(working, out, area, [&map](int y, int x0, int count, float* sx, float* sy) {
    map.row(y, x0, count, sx, sy);
  });
  return fromWorkingFormat(out, source.format());
}

}  // namespace lumo
