/*
 * Makes the polyline or path tool on top of PointTool. While clicking, step_ holds the layer being
 * made, points_ grows by one per click with its last entry following the mouse, and showPoints
 * writes points_ into that layer. In freehand mode trace_ gathers picture points from press to
 * release, and then freehandPoints thins them into a new layer made in one go. When no creation is
 * running, presses, moves, releases, double clicks and keys fall through to PointTool's point
 * editing. cancel ends a point drag, a trace and an unfinished step.
 */
#include "engine/view/tools/PolylineTool.h"

#include <cmath>

#include <QPainter>

#include "engine/layers/LayerGeometry.h"
#include "engine/render/VectorPoints.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

// paths_ decides which polylines count as this tool's kind: paths or non-paths.
PolylineTool::PolylineTool(bool paths) : paths_(paths) {}

bool PolylineTool::isKind(const Layer& layer) const {
  const auto* polyline = layerAs<PolylineLayer>(&layer);
  return polyline && polyline->fIsPath == paths_;
}

// The cast assumes a PolylineLayer, as are the layers isKind accepts and the one step_ makes.
bool PolylineTool::closed(const Layer& layer) const { return static_cast<const PolylineLayer&>(layer).fPolylineClosed; }

std::vector<QPointF> PolylineTool::points(const Layer& layer) const {
  return polylinePicturePoints(static_cast<const PolylineLayer&>(layer));
}

void PolylineTool::setPoints(Layer& layer, const std::vector<QPointF>& points) const {
  setPolylinePicturePoints(static_cast<PolylineLayer&>(layer), points);
}

// Each pass simplifies the whole trace again with the tolerance raised by a quarter (0.5, 0.625,
// 0.78, ...) until at most kFreehandPoints remain.
std::vector<QPointF> PolylineTool::freehandPoints(const std::vector<QPointF>& trace, double tolerance) {
  std::vector<QPointF> kept = simplifyTrace(trace, tolerance);
  while (kept.size() > kFreehandPoints) {
    tolerance *= 1.25;
    kept = simplifyTrace(trace, tolerance);
  }
  return kept;
}

void PolylineTool::showPoints() {
  Layer& layer = stack()->at(step_.index());
  const QRectF before = layerPaintBounds(layer);
  setPoints(layer, points_);
  redrawLayer(step_.index(), before);
}

void PolylineTool::press(const ToolInput& in) {
  if (in.button != Qt::LeftButton || !stack() || stack()->isEmpty()) return;
  if (step_.active()) {
    // The point that followed the mouse stays; a new one follows it from here.
    points_.back() = in.image;
    points_.push_back(in.image);
    showPoints();
    return;
  }
  // Existing layers' points get the press first; a press during a trace is ignored.
  if (tracing_ || pressPoints(in)) return;
  if (input == Input::Freehand) {
    tracing_ = true;
    trace_ = {in.image};
    return;
  }
  // When the step cannot begin, nothing is made.
  if (!step_.begin(*view(), translate, creation, std::make_unique<PolylineLayer>())) return;
  // Two equal points: the first is fixed and the second follows the mouse.
  points_ = {in.image, in.image};
  showPoints();
}

void PolylineTool::move(const ToolInput& in) {
  if (step_.active()) {
    points_.back() = in.image;
    showPoints();
    return;
  }
  if (!tracing_) return PointTool::move(in);
  const QPointF last = view()->imageToView(trace_.back()), now = view()->imageToView(in.image);
  // Trace points less than one view pixel apart are dropped.
  if (QLineF(last, now).length() < 1) return;
  trace_.push_back(in.image);
  // Only the new piece of the trace is repainted.
  view()->redrawOverlay(strokeArea(last, now, 2));
}

void PolylineTool::release(const ToolInput& in) {
  if (in.button != Qt::LeftButton) return;
  if (step_.active()) return;  // each click adds a point; the end comes with Enter
  if (!tracing_) return PointTool::release(in);
  trace_.push_back(in.image);
  tracing_ = false;
  view()->redrawOverlay(view()->viewport()->rect());
  // Converts the tolerance from screen to picture pixels: at zoom 50 it is 0.5 * 100 / 50 = 1
  // picture pixel.
  const std::vector<QPointF> kept = freehandPoints(trace_, kFreehandTolerance * 100.0 / view()->zoom());
  trace_.clear();
  // A trace that thins to fewer than two points makes no layer.
  if (kept.size() < 2 || !step_.begin(*view(), translate, creation, std::make_unique<PolylineLayer>())) return;
  points_ = kept;
  showPoints();
  step_.finish(*view(), creation);
}

bool PolylineTool::finish() {
  if (!step_.active()) return false;
  points_.pop_back();  // the point that followed the mouse
  // A double click lands where the last click was: that point once.
  std::vector<QPointF> kept;
  for (const QPointF& p : points_)
    if (kept.empty() || QLineF(kept.back(), p).length() > 0.5) kept.push_back(p);
  // A path may end with one point, a polyline needs two; otherwise the step is cancelled and
  // nothing stays.
  if (kept.size() < (paths_ ? 1u : 2u)) {
    step_.cancel(*view(), creation);
    return false;
  }
  points_ = kept;
  showPoints();
  step_.finish(*view(), creation);
  return true;
}

void PolylineTool::doubleClick(const ToolInput& in) {
  if (step_.active()) {
    // The double click's place is the last point (once, if its press put it there).
    if (in.button != Qt::LeftButton) return;
    // The double click's place replaces the following point and a new follower is added, which
    // finish then pops; duplicates of the place collapse there.
    points_.back() = in.image;
    points_.push_back(in.image);
    finish();
    return;
  }
  PointTool::doubleClick(in);
}

bool PolylineTool::wantsKey(int key, Qt::KeyboardModifiers modifiers) const {
  if (step_.active()) return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
  if (tracing_) return key == Qt::Key_Escape;
  return PointTool::wantsKey(key, modifiers);
}

bool PolylineTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  // During a trace only Escape is claimed, and it cancels the trace; Enter is not taken.
  if (!creating()) return PointTool::keyPress(key, modifiers);
  if (!wantsKey(key, modifiers)) return false;
  if (key == Qt::Key_Escape) cancel();
  else finish();
  return true;
}

void PolylineTool::cancel() {
  // Ends any point drag first, then any trace, then the creation step.
  PointTool::cancel();
  if (!view()) return;
  if (tracing_) {
    tracing_ = false;
    trace_.clear();
    view()->redrawOverlay(view()->viewport()->rect());
  }
  step_.cancel(*view(), creation);
}

void PolylineTool::paintOverlay(QPainter& painter) const {
  PointTool::paintOverlay(painter);
  // A trace of fewer than two points draws nothing.
  if (trace_.size() < 2) return;
  // The trace in one stroke: black in a white halo, so that it shows on any picture.
  QPolygonF shown;
  shown.reserve(qsizetype(trace_.size()));
  for (const QPointF& p : trace_) shown << view()->imageToView(p);
  painter.save();
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(shown);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawPolyline(shown);
  painter.restore();
}

}  // namespace lumo
