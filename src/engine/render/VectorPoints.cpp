/*
 * Converts the stored points of line and polyline layers to and from picture coordinates, and
 * supplies the hit tests and curve helpers the editing tools use. The setters map picture points
 * into the layer's unturned frame with toLayerFrame and fit a whole-pixel rectangle around them
 * with wholePixels. They then store each point relative to that rectangle, and moveFrame resizes
 * and repositions the layer so the rectangle's corner stays on the same picture point.
 * fromLayerFrame is the reverse path the getters take. pointNear, segmentNear and simplifyTrace
 * all measure with distanceToSegment.
 */
#include "engine/render/VectorPoints.h"

#include <algorithm>
#include <cmath>

#include <QLineF>

#include "engine/layers/LayerGeometry.h"

namespace lumo {

namespace {

// The border only counts when it has a colour, and a negative width counts as zero.
double borderOf(const Layer& layer) { return layer.fBorderColor == clNone ? 0.0 : std::max(0, layer.fBorderWidth); }

// Whole pixels around `bounds` grown by `margin`, at least one pixel wide and high.
QRectF wholePixels(const QRectF& bounds, double margin) {
  // Example: bounds 2.3 … 5.1 with margin 1 give 1 … 7; a zero-width bound at 4.0 with margin 0
  // gives 4 … 5 through the max below.
  const double left = std::floor(bounds.left() - margin), top = std::floor(bounds.top() - margin);
  const double right = std::max(left + 1, std::ceil(bounds.right() + margin));
  const double bottom = std::max(top + 1, std::ceil(bounds.bottom() + margin));
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Moves and sizes `layer` to `frame` (a rectangle in its present unturned frame), so that
// what lies in `frame` stays where it is on the picture.
void moveFrame(Layer& layer, const QRectF& frame) {
  // The corner is found before Width and Height change, because fromLayerFrame scales by them.
  const QPointF corner = fromLayerFrame(layer, frame.topLeft());
  layer.Width = frame.width();
  layer.Height = frame.height();
  layer.PosX = 0;
  layer.PosY = 0;
  // With the position zeroed, this is where the new top-left corner lands; the difference from the
  // saved corner becomes the position.
  const QPointF at = layerPoint(layer, 0, 0);
  layer.PosX = corner.x() - at.x();
  layer.PosY = corner.y() - at.y();
  // Only an unturned layer is snapped to whole pixels; a turned one keeps a fractional position so
  // its points do not shift.
  if (normalizedAngle(layer.fRotate) == 0) {
    layer.PosX = std::round(layer.PosX);
    layer.PosY = std::round(layer.PosY);
  }
  layer.Changed = true;
}

QRectF boundsOf(const std::vector<QPointF>& points) {
  // Needs at least one point: front() of an empty vector is undefined, so callers check for
  // emptiness or pass samples that always hold two.
  double l = points.front().x(), r = l, t = points.front().y(), b = t;
  for (const QPointF& p : points) {
    l = std::min(l, p.x());
    r = std::max(r, p.x());
    t = std::min(t, p.y());
    b = std::max(b, p.y());
  }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// Samples of the line's quadratic arc (or its two ends when it is straight), frame pixels.
std::vector<QPointF> lineSamples(const QPointF& a, const QPointF& b, double curve) {
  const QPointF d = b - a;
  const double len = std::hypot(d.x(), d.y());
  if (curve == 0 || !std::isfinite(curve) || len == 0) return {a, b};
  // The control point sits off the midpoint, perpendicular to the line, at curve × length.
  // Example: (0,0) to (10,0) with curve 0.2 puts it at (5,-2). The loop below then takes 33
  // samples.
  const QPointF control = (a + b) / 2 + QPointF(d.y(), -d.x()) / len * (curve * len);
  std::vector<QPointF> samples;
  for (int i = 0; i <= 32; ++i) {
    const double t = i / 32.0, u = 1 - t;
    samples.push_back(a * (u * u) + control * (2 * u * t) + b * (t * t));
  }
  return samples;
}

}  // namespace

QPointF fromLayerFrame(const Layer& layer, const QPointF& frame) {
  // With a positive size, frame pixels become fractions 0 … 1 of the layer; otherwise they are a
  // plain offset from the position.
  if (layer.Width > 0 && layer.Height > 0) return layerPoint(layer, frame.x() / layer.Width, frame.y() / layer.Height);
  return QPointF(layer.PosX, layer.PosY) + frame;
}

std::vector<QPointF> polylinePicturePoints(const PolylineLayer& layer) {
  // The inset is capped at half the smaller side, so w and h never go negative.
  const double inset = std::min(borderOf(layer) / 2, std::min(layer.Width, layer.Height) / 2);
  const double w = layer.Width - 2 * inset, h = layer.Height - 2 * inset;
  std::vector<QPointF> points;
  points.reserve(layer.Points.size());
  for (const DPoint& p : layer.Points)
    points.push_back(fromLayerFrame(layer, QPointF(inset + p.x / 1000.0 * w, inset + p.y / 1000.0 * h)));
  return points;
}

void setPolylinePicturePoints(PolylineLayer& layer, const std::vector<QPointF>& points) {
  if (points.empty()) {
    layer.Points.clear();
    layer.Changed = true;
    return;
  }
  std::vector<QPointF> frame;
  frame.reserve(points.size());
  for (const QPointF& p : points) frame.push_back(toLayerFrame(layer, p));
  const double inset = borderOf(layer) / 2;
  const QRectF outer = wholePixels(boundsOf(frame), inset);
  // The 1e-9 floor keeps the division finite when every point shares one x or one y.
  const double w = std::max(outer.width() - 2 * inset, 1e-9), h = std::max(outer.height() - 2 * inset, 1e-9);
  layer.Points.clear();
  for (const QPointF& p : frame)
    layer.Points.push_back({(p.x() - outer.left() - inset) / w * 1000.0, (p.y() - outer.top() - inset) / h * 1000.0});
  moveFrame(layer, outer);
}

std::array<QPointF, 2> linePicturePoints(const LineLayer& layer) {
  return {fromLayerFrame(layer, QPointF(layer.fPoints[0].x, layer.fPoints[0].y)),
          fromLayerFrame(layer, QPointF(layer.fPoints[1].x, layer.fPoints[1].y))};
}

void setLinePicturePoints(LineLayer& layer, const QPointF& start, const QPointF& end) {
  const QPointF a = toLayerFrame(layer, start), b = toLayerFrame(layer, end);
  const bool ends = layer.fStartShape != 0 || layer.fEndShape != 0;
  const double margin = std::max(0, layer.fLineWidth) / 2.0 + (ends ? std::max(0, layer.fShapeSize) : 0) + 2;
  // Bounds come from the arc's samples, not just its ends, so a bent line's bulge fits inside the
  // layer.
  const QRectF outer = wholePixels(boundsOf(lineSamples(a, b, layer.fCurve)), margin);
  layer.fPoints[0] = {a.x() - outer.left(), a.y() - outer.top()};
  layer.fPoints[1] = {b.x() - outer.left(), b.y() - outer.top()};
  moveFrame(layer, outer);
}

int pointNear(const std::vector<QPointF>& points, const QPointF& at, double reach) {
  int found = -1;
  double best = reach;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = std::hypot(points[i].x() - at.x(), points[i].y() - at.y());
    // With <=, a point exactly at `reach` counts, and of equally near points the later one wins.
    if (d <= best) {
      best = d;
      found = int(i);
    }
  }
  return found;
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double len2 = d.x() * d.x() + d.y() * d.y();
  // Clamping t keeps q on the segment itself; a zero-length segment measures to `a`.
  const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
  const QPointF q = a + d * t;
  return std::hypot(p.x() - q.x(), p.y() - q.y());
}

int segmentNear(const std::vector<QPointF>& points, bool closed, const QPointF& at, double reach) {
  const size_t n = points.size();
  if (n < 2) return -1;
  int found = -1;
  double best = reach;
  // Two points get no closing segment, since it would repeat the only one.
  const size_t segments = closed && n > 2 ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const double d = distanceToSegment(at, points[i], points[(i + 1) % n]);
    if (d <= best) {
      best = d;
      found = int(i);
    }
  }
  return found;
}

std::vector<QPointF> curveThrough(const QPointF& from, const QPointF& through, const QPointF& to, double spacing) {
  // The quadratic arc from `from` to `to` that passes through `through` half way.
  const QPointF control = through * 2 - (from + to) / 2;
  const double length = QLineF(from, control).length() + QLineF(control, to).length();
  // The control polygon's length bounds the arc's length. Example: length 30 at spacing 3 gives 10
  // steps, hence 9 points, never fewer than 3 nor more than 255.
  const int steps = std::clamp(int(std::ceil(length / std::max(spacing, 0.5))), 4, 256);
  std::vector<QPointF> curve;
  curve.reserve(size_t(steps - 1));
  for (int i = 1; i < steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    curve.push_back(from * (u * u) + control * (2 * u * t) + to * (t * t));
  }
  return curve;
}

std::vector<QPointF> simplifyTrace(const std::vector<QPointF>& trace, double tolerance) {
  if (trace.size() < 3) return trace;
  // Douglas-Peucker without recursion: a stack of spans still to look at.
  std::vector<char> keep(trace.size(), 0);
  keep.front() = keep.back() = 1;
  std::vector<std::pair<size_t, size_t>> spans{{0, trace.size() - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    // A span of two neighbouring points has no inner point and keeps worst at -1, so it is never
    // split again and the stack empties.
    double worst = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
      const double d = distanceToSegment(trace[i], trace[first], trace[last]);
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
    // Only a point strictly farther than `tolerance` is kept and splits the span in two.
    if (worst > tolerance) {
      keep[at] = 1;
      spans.push_back({first, at});
      spans.push_back({at, last});
    }
  }
  std::vector<QPointF> kept;
  for (size_t i = 0; i < trace.size(); ++i)
    if (keep[i]) kept.push_back(trace[i]);
  return kept;
}

}  // namespace lumo
