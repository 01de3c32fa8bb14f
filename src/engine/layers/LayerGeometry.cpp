/*
 * Works out where a layer lies on the picture once turned, and the layer tool's hit tests and grip
 * drags, all on plain numbers. layerPoint and toLayerFrame carry every point between the layer's
 * own rectangle and the picture: they take the step from the rotation centre, turn it by the
 * layer's angle or back, and add it to the centre again. Corners, bounds, containment, clicks,
 * bands and resizes are all built on those two. An angle or centre that is not finite falls back
 * to no turn and the middle of the rectangle, so even a damaged layer has a place. resizeLayer
 * turns a pointer position into a size and passes it to resizeLayerTo, which places the new
 * rectangle so that the opposite grip stays where it was.
 */
#include "engine/layers/LayerGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPolygonF>

namespace lumo {

namespace {

// The layer's angle in radians, in [0, 2π); an angle that is not a number counts as no turn.
double radians(const Layer& layer) {
  return std::isfinite(layer.fRotate) ? normalizedAngle(layer.fRotate) * std::numbers::pi / 180.0 : 0.0;
}

// The rotation centre in the layer's own rectangle.
QPointF centreInFrame(const Layer& layer) {
  // A centre fraction that is not finite falls back to the middle, 0.5; for example, 0.5 on a 200
  // × 100 layer puts the centre at (100, 50).
  const double cx = std::isfinite(layer.fRotateCenterX) ? layer.fRotateCenterX : 0.5;
  const double cy = std::isfinite(layer.fRotateCenterY) ? layer.fRotateCenterY : 0.5;
  return QPointF(cx * layer.Width, cy * layer.Height);
}

// A step in the layer's own rectangle as a step on the picture, and back.
QPointF turned(double theta, const QPointF& d) {
  // With y growing downwards, the sign of the sine is swapped from the usual rotation, so a
  // positive angle turns counter-clockwise on screen; for example, 90° turns the step (1, 0) into
  // (0, -1), one pixel up.
  const double c = std::cos(theta), s = std::sin(theta);
  return QPointF(d.x() * c + d.y() * s, -d.x() * s + d.y() * c);
}
// The inverse of turned, the same angle the other way, so unturned(theta, turned(theta, d)) gives
// d back.
QPointF unturned(double theta, const QPointF& d) {
  const double c = std::cos(theta), s = std::sin(theta);
  return QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
}

// Only these layers can be taken by a click or a band: shown, selectable and not masks.
bool takable(const Layer& layer) { return layer.fVisible && layer.fSelectable && !layer.fIsMask; }

}  // namespace

double normalizedAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign of its input, so a negative remainder is lifted by 360: -90 gives 270, and
  // 720 gives 0.
  const double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

QPointF layerPoint(const Layer& layer, double fx, double fy) {
  const QPointF centre = centreInFrame(layer);
  // Only the step from the rotation centre is turned; the centre itself keeps its place on the
  // picture (position plus centre) at any angle.
  const QPointF d = turned(radians(layer), QPointF(fx * layer.Width, fy * layer.Height) - centre);
  return QPointF(layer.PosX, layer.PosY) + centre + d;
}

QPointF toLayerFrame(const Layer& layer, const QPointF& picture) {
  const QPointF centre = centreInFrame(layer);
  // The reverse of layerPoint: the step is measured from the centre's place on the picture, turned
  // back, and added to the centre within the rectangle.
  return centre + unturned(radians(layer), picture - QPointF(layer.PosX, layer.PosY) - centre);
}

std::array<QPointF, 4> layerCorners(const Layer& layer) {
  return {layerPoint(layer, 0, 0), layerPoint(layer, 1, 0), layerPoint(layer, 1, 1), layerPoint(layer, 0, 1)};
}

QRectF layerBounds(const Layer& layer) {
  const auto corners = layerCorners(layer);
  // Starting from the first corner means min and max need no sentinel values.
  double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
  for (const QPointF& p : corners) {
    left = std::min(left, p.x()), right = std::max(right, p.x());
    top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF layerPaintBounds(const Layer& layer) {
  QRectF bounds = layerBounds(layer);
  if (layer.SoftShadow.Enabled) {
    // The shadow's blur reaches about its radius beyond the layer, shifted by its offset.
    const double reach = std::ceil(std::clamp(layer.SoftShadow.Radius, 0.0, 3000.0)) + 3;
    // The reach is the radius rounded up, clamped to 0 ... 3000, plus 3 pixels; for example,
    // radius 4.2 with offset (5, 5) adds a box shifted by 5, 5 and grown by 8 on every side.
    const QRectF shadow = bounds.translated(layer.SoftShadow.OffsetX, layer.SoftShadow.OffsetY)
                              .adjusted(-reach, -reach, reach, reach);
    bounds |= shadow;
  }
  // One more pixel on every side leaves room for antialiased edges.
  return bounds.adjusted(-1, -1, 1, 1);
}

bool layerContains(const Layer& layer, const QPointF& picture) {
  const QPointF p = toLayerFrame(layer, picture);
  // Half-open: the left and top edges belong to the layer and the right and bottom ones do not, so
  // two layers sharing an edge never both contain the point.
  return p.x() >= 0 && p.y() >= 0 && p.x() < layer.Width && p.y() < layer.Height;
}

QPointF gripFractions(LayerGrip grip) {
  switch (grip) {
    case LayerGrip::TopLeft: return {0, 0};
    case LayerGrip::Top: return {0.5, 0};
    case LayerGrip::TopRight: return {1, 0};
    case LayerGrip::Right: return {1, 0.5};
    case LayerGrip::BottomRight: return {1, 1};
    case LayerGrip::Bottom: return {0.5, 1};
    case LayerGrip::BottomLeft: return {0, 1};
    case LayerGrip::Left: return {0, 0.5};
    case LayerGrip::Rotate: return {0.5, 0};
    case LayerGrip::None: break;
  }
  // None, and any value no case names, fall back to the middle.
  return {0.5, 0.5};
}

int layerAt(const LayerStack& stack, const QPointF& picture, bool withBackground) {
  // Walks from the top down, so the first hit is the topmost; without the background the walk
  // stops at index 1.
  for (int i = stack.count() - 1; i >= (withBackground ? 0 : 1); --i) {
    const Layer& layer = stack.at(i);
    if (takable(layer) && layerContains(layer, picture)) return i;
  }
  return -1;
}

std::vector<int> layersMeeting(const LayerStack& stack, const QRectF& area, bool withBackground) {
  std::vector<int> met;
  // normalized() gives a band dragged leftwards or upwards a positive size; the cheap bounds test
  // then skips most layers before the polygon test on the turned box.
  const QRectF band = area.normalized();
  QPolygonF bandShape(band);
  for (int i = withBackground ? 0 : 1; i < stack.count(); ++i) {
    const Layer& layer = stack.at(i);
    if (!takable(layer) || !layerBounds(layer).intersects(band)) continue;
    const auto corners = layerCorners(layer);
    const QPolygonF box(QList<QPointF>(corners.begin(), corners.end()));
    if (box.intersects(bandShape)) met.push_back(i);
  }
  return met;
}

std::vector<int> withGroups(const LayerStack& stack, const std::vector<int>& layers) {
  std::vector<int> all;
  for (int i = 0; i < stack.count(); ++i) {
    // A group index of 0 or less means no group, so such a layer is kept only when it is named
    // itself; indices in `layers` outside the stack are ignored for the group test.
    const int group = stack.at(i).fGroupIndex;
    const bool named = std::find(layers.begin(), layers.end(), i) != layers.end();
    const bool grouped = group > 0 && std::any_of(layers.begin(), layers.end(), [&](int j) {
      return j >= 0 && j < stack.count() && stack.at(j).fGroupIndex == group;
    });
    if (named || grouped) all.push_back(i);
  }
  return all;
}

void resizeLayer(Layer& layer, const Layer& before, LayerGrip grip, const QPointF& pointer, bool keepAspect) {
  if (grip == LayerGrip::None || grip == LayerGrip::Rotate) return;
  const QPointF g = gripFractions(grip);
  const double ax = 1 - g.x(), ay = 1 - g.y();  // the point that stays: the opposite grip
  const double w0 = before.Width, h0 = before.Height;
  const QPointF local = toLayerFrame(before, pointer);
  const QPointF anchor(ax * w0, ay * h0);
  double w = w0, h = h0;
  // A grip on the right or bottom (fraction 1) measures from the anchor forwards, one on the left
  // or top backwards, and a middle fraction leaves that side alone; for example, w0 = 100, right
  // grip and pointer at local x 130 give w = 130. A drag past the anchor gives a negative size,
  // which the next line raises to 1.
  if (g.x() != 0.5) w = g.x() > ax ? local.x() - anchor.x() : anchor.x() - local.x();
  if (g.y() != 0.5) h = g.y() > ay ? local.y() - anchor.y() : anchor.y() - local.y();
  w = std::max(w, 1.0), h = std::max(h, 1.0);
  if (keepAspect && w0 > 0 && h0 > 0) {
    const double ratio = w0 / h0;
    // A left or right grip lets width lead, a corner lets the side that grew more in proportion
    // lead, and a top or bottom grip lets height lead; for example, 100 × 50 dragged by a corner
    // to 150 × 60 gives 1.5 ≥ 1.2, so h = 150 / 2 = 75.
    if (g.y() == 0.5 || (g.x() != 0.5 && w / w0 >= h / h0))
      h = w / ratio;
    else
      w = h * ratio;
  }
  resizeLayerTo(layer, before, grip, QSizeF(w, h));
}

void resizeLayerTo(Layer& layer, const Layer& before, LayerGrip grip, const QSizeF& size) {
  if (grip == LayerGrip::None || grip == LayerGrip::Rotate) return;
  const QPointF g = gripFractions(grip);
  const double ax = 1 - g.x(), ay = 1 - g.y();
  // Whole pixels, at least 1 on each side.
  const double w = std::max(1.0, std::round(size.width())), h = std::max(1.0, std::round(size.height()));
  // The new rectangle turns about the same fractions of itself; its position follows
  // from the anchor staying put.
  const double cx = std::isfinite(before.fRotateCenterX) ? before.fRotateCenterX : 0.5;
  const double cy = std::isfinite(before.fRotateCenterY) ? before.fRotateCenterY : 0.5;
  // fixed is the anchor on the picture before the change; the new centre lies one turned step
  // (anchor to centre at the new size) back from it, and the top left follows. Unturned example:
  // 100 × 50 at (0, 0), BottomRight to 150 × 75: anchor (0, 0), centre (75, 37.5), so x = 0 and y
  // = 0, and the top left stays.
  const QPointF fixed = layerPoint(before, ax, ay);
  const QPointF centre = fixed - turned(radians(before), QPointF((ax - cx) * w, (ay - cy) * h));
  double x = centre.x() - cx * w, y = centre.y() - cy * h;
  // Only an unturned layer has its position rounded, which keeps it on whole pixels; a turned one
  // keeps its fraction so that the anchor stays exactly put.
  if (normalizedAngle(before.fRotate) == 0) x = std::round(x), y = std::round(y);
  layer.PosX = x, layer.PosY = y, layer.Width = w, layer.Height = h;
}

double turnAngle(const QPointF& centre, const QPointF& from, const QPointF& to) {
  // Screen y grows downwards: counter-clockwise on screen is a negative y.
  const double a = std::atan2(-(from.y() - centre.y()), from.x() - centre.x());
  const double b = std::atan2(-(to.y() - centre.y()), to.x() - centre.x());
  // The difference is wrapped into (-180, 180], so a drag from 170° to -170° gives 20 rather than
  // -340.
  double d = (b - a) * 180.0 / std::numbers::pi;
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return d;
}

double snapped(double value, double cell) {
  // !(cell > 0) also holds for a cell that is not a number; for example, 37 with cell 10 gives 40.
  if (!(cell > 0) || !std::isfinite(value)) return value;
  return std::round(value / cell) * cell;
}

}  // namespace lumo
