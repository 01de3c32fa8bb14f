/*
 * Shows and edits the points of the selected layers whose kind a subclass decides through isKind,
 * points and setPoints. A left press goes through pressPoints, which does one of three things: it
 * starts a Drag on a grip under the mouse, inserts a point on a nearby segment and drags that
 * point, or chooses a layer of the kind. move rewrites one point of the drag's start copy, and
 * release commits or cancels the history transaction opened at the press. Removing and bending
 * points run through editLayer as single steps. bends_ keeps each bent point's samples and corner
 * so that Alt can restore it, and chosen_ is the point Delete acts on.
 */
#include "engine/view/tools/PointTool.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QPainter>

#include "engine/layers/LayerGeometry.h"
#include "engine/render/VectorPoints.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

namespace {

// The caption of every point edit, translated anew for each history step.
const QString kEditPoints = QStringLiteral("Edit Points");

// True when `samples` match `pts` from index `first` on within 0.01 on each axis. Samples running
// past the end give false: first 3 with 2 samples against 4 points is 5 > 4.
bool samePoints(const std::vector<QPointF>& pts, size_t first, const std::vector<QPointF>& samples) {
  if (first + samples.size() > pts.size()) return false;
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::abs(pts[first + i].x() - samples[i].x()) > 0.01 || std::abs(pts[first + i].y() - samples[i].y()) > 0.01)
      return false;
  return true;
}

}  // namespace

PointTool::PointTool() {
  look.cursor = crCrosshair;
  look.menus = ievLayerEditing | ievLayerSelection;
}

LayerStack* PointTool::stack() const { return view() ? view()->layers() : nullptr; }

PointTool::PointRef PointTool::pointAt(const QPoint& at) const {
  const LayerStack* s = stack();
  if (!s) return {};
  // Searches from the top layer down so the topmost grip wins, and never searches layer 0.
  for (int i = s->count() - 1; i >= 1; --i) {
    const Layer& layer = s->at(i);
    if (!layer.fSelected || !layer.fVisible || layer.fLocked || !isKind(layer)) continue;
    std::vector<QPointF> shown;
    // Hit-testing happens in view pixels, so kGripReach catches the same screen distance at any
    // zoom.
    for (const QPointF& p : points(layer)) shown.push_back(view()->imageToView(p));
    if (const int found = pointNear(shown, QPointF(at), kGripReach); found >= 0) return {i, found};
  }
  return {};
}

bool PointTool::pressPoints(const ToolInput& input) {
  LayerStack* s = stack();
  if (!s || drag_) return false;
  const PointRef ref = pointAt(input.view);
  // The grip reach in picture pixels for the segment search: at zoom 200 it is 7 * 100 / 200 =
  // 3.5.
  const double reach = kGripReach * 100.0 / view()->zoom();
  LayerEvent event = LayerEvent::ielMovedPoint;
  std::vector<QPointF> start;
  PointRef dragged = ref;
  if (ref.valid()) {
    chosen_ = ref;
    // Alt on a grip bends or unbends it at once and opens no drag. The press counts as taken even
    // when toggleCurve changed nothing.
    if (input.modifiers.testFlag(Qt::AltModifier) && editsPointCount()) return toggleCurve(ref), true;
    start = points(s->at(ref.layer));
  } else if (editsPointCount()) {
    // A click on a segment of a chosen layer adds a point there, which the drag then moves.
    for (int i = s->count() - 1; i >= 1 && !dragged.valid(); --i) {
      const Layer& layer = s->at(i);
      if (!layer.fSelected || layer.fLocked || !isKind(layer)) continue;
      const std::vector<QPointF> pts = points(layer);
      // Unlike pointAt, this search does not skip hidden layers.
      if (const int segment = segmentNear(pts, closed(layer), input.image, reach); segment >= 0) {
        start = pts;
        // The new point goes after the segment's first end: segment 2 puts it at index 3, and each
        // later point moves up by one.
        start.insert(start.begin() + segment + 1, input.image);
        dragged = {i, segment + 1};
        event = LayerEvent::ielEdited;
        // The insertion shifts the indexes of later points, so the recorded bends would no longer
        // line up and are forgotten.
        bends_.clear();
      }
    }
  }
  if (!dragged.valid()) {
    // A click on a layer of the kind chooses it to work on.
    const int hit = layerAt(*s, input.image, false);
    // A hit below 1 means no layer or the bottom layer, which this tool never takes.
    if (hit < 1 || !isKind(s->at(hit))) return false;
    s->selectOnly(hit);
    chosen_ = {};
    view()->redrawOverlay(view()->viewport()->rect());
    if (creation.selected) creation.selected(hit);
    return true;
  }
  // `moved` starts true for an inserted point, so release keeps the insertion even when the mouse
  // never moved.
  Drag drag{dragged.layer, dragged.point, start, event, {}, event == LayerEvent::ielEdited};
  if (History* history = view()->history()) {
    try {
      // The step begins before the layer changes, so cancelling it gives back the layer as it was.
      drag.change = history->begin(translated(translate, kEditPoints), StepKind::Properties, {dragged.layer});
    } catch (const std::logic_error&) {
      return true;  // another change is under way
    }
  }
  chosen_ = dragged;
  if (event == LayerEvent::ielEdited) {
    // Only an inserted point shows at once; a plain grip press changes nothing until the first
    // move.
    const QRectF before = layerPaintBounds(s->at(dragged.layer));
    setPoints(s->at(dragged.layer), start);
    redrawLayer(dragged.layer, before);
  }
  // drag_ is set last, so a press whose step could not begin leaves no drag behind.
  drag_ = std::move(drag);
  return true;
}

void PointTool::move(const ToolInput& input) {
  if (!drag_ || !stack()) return;
  Layer& layer = stack()->at(drag_->layer);
  // Every move starts again from the start copy, so only the dragged point differs from it, and an
  // inserted point travels with the mouse.
  std::vector<QPointF> pts = drag_->start;
  pts[size_t(drag_->point)] = input.image;
  const QRectF before = layerPaintBounds(layer);
  setPoints(layer, pts);
  drag_->moved = true;
  redrawLayer(drag_->layer, before);
}

void PointTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !drag_) return;
  // drag_ is cleared before the transaction is settled, so nothing run from here still sees a
  // drag.
  Drag drag = std::move(*drag_);
  drag_.reset();
  if (!drag.moved) {
    // A press with no motion leaves no history step.
    drag.change.cancel();
    return;
  }
  // Without history the transaction never opened, but listeners are still told of the change.
  if (drag.change.isOpen()) drag.change.commit();
  emit view()->layerNotify(drag.layer, drag.event);
}

void PointTool::doubleClick(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !editsPointCount()) return;
  if (const PointRef ref = pointAt(input.view); ref.valid()) removePoint(ref);
}

bool PointTool::wantsKey(int key, Qt::KeyboardModifiers) const {
  // Escape is claimed only during a drag. Delete is claimed only for a polyline tool with a chosen
  // point and no drag.
  if (key == Qt::Key_Escape) return drag_.has_value();
  return key == Qt::Key_Delete && editsPointCount() && chosen_.valid() && !drag_;
}

bool PointTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  if (key == Qt::Key_Escape) cancel();
  else removePoint(chosen_);
  return true;
}

void PointTool::cancel() {
  if (!drag_) return;
  Drag drag = std::move(*drag_);
  drag_.reset();
  if (drag.change.isOpen()) {
    drag.change.cancel();  // the layer as it was
  } else if (stack()) {
    const QRectF before = layerPaintBounds(stack()->at(drag.layer));
    std::vector<QPointF> pts = drag.start;
    if (drag.event == LayerEvent::ielEdited) pts.erase(pts.begin() + drag.point);
    setPoints(stack()->at(drag.layer), pts);
    redrawLayer(drag.layer, before);
  }
  if (view()) view()->redrawOverlay(view()->viewport()->rect());
}

void PointTool::removePoint(PointRef ref) {
  LayerStack* s = stack();
  // Guards against a stale reference after layers were removed.
  if (!s || !ref.valid() || ref.layer >= s->count()) return;
  std::vector<QPointF> pts = points(s->at(ref.layer));
  // A polyline keeps two points at least.
  if (pts.size() <= 2 || ref.point >= int(pts.size())) return;
  pts.erase(pts.begin() + ref.point);
  // Later points shift down one index, so the recorded bends are dropped.
  bends_.clear();
  chosen_ = {};
  // editLayer runs the change before it returns, so capturing `pts` by reference is enough.
  editLayer(ref.layer, kEditPoints, LayerEvent::ielEdited, [&](Layer& layer) { setPoints(layer, pts); });
}

// Either restores a bend that covers point i and whose samples are still in the layer, or replaces
// point i with curveThrough's samples and records a Bend. Returns false when it changes nothing.
bool PointTool::toggleCurve(PointRef ref) {
  Layer& layer = stack()->at(ref.layer);
  std::vector<QPointF> pts = points(layer);
  const size_t n = pts.size(), i = size_t(ref.point);
  // A bent point is put back when Alt is pressed on any of its curve's points.
  for (auto it = bends_.begin(); it != bends_.end(); ++it) {
    // Bends are matched by layer guid and index range, so a bend belongs to its layer wherever
    // that layer sits in the stack.
    if (it->layer != layer.fGuid || i < it->first || i >= it->first + it->samples.size()) continue;
    // If the curve's points were moved since, the bend no longer matches and is skipped.
    if (!samePoints(pts, it->first, it->samples)) continue;
    const Bend bend = *it;
    bends_.erase(it);
    // A bend at first 4 with 5 samples: points 4 to 8 become the single corner at 4.
    pts.erase(pts.begin() + long(bend.first), pts.begin() + long(bend.first + bend.samples.size()));
    pts.insert(pts.begin() + long(bend.first), bend.corner);
    for (Bend& other : bends_)
      if (other.layer == bend.layer && other.first > bend.first) other.first -= bend.samples.size() - 1;
    chosen_ = {ref.layer, int(bend.first)};
    editLayer(ref.layer, kEditPoints, LayerEvent::ielEdited, [&](Layer& l) { setPoints(l, pts); });
    return true;
  }
  // The ends of an open polyline have one neighbour only.
  if (n < 3 || (!closed(layer) && (i == 0 || i == n - 1))) return false;
  // Neighbours wrap for a closed polyline: i 0 of 5 bends through points 4, 0 and 1.
  const std::vector<QPointF> samples = curveThrough(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]);
  const QPointF corner = pts[i];
  pts.erase(pts.begin() + long(i));
  pts.insert(pts.begin() + long(i), samples.begin(), samples.end());
  for (Bend& other : bends_)
    if (other.layer == layer.fGuid && other.first > i) other.first += samples.size() - 1;
  editLayer(ref.layer, kEditPoints, LayerEvent::ielEdited, [&](Layer& l) { setPoints(l, pts); });
  // What the layer keeps is what the curve is known by.
  const std::vector<QPointF> kept = points(stack()->at(ref.layer));
  // The bend covers kept[i] to kept[i + samples - 1]: i 3 with 7 samples records indexes 3 to 9.
  bends_.push_back({stack()->at(ref.layer).fGuid, i, std::vector<QPointF>(kept.begin() + long(i), kept.begin() + long(i + samples.size())), corner});
  chosen_ = {};
  return true;
}

// Opens a history step for layer `index`, applies `change`, and commits the step. Only without
// history does it call redrawLayer itself. If the step cannot begin, nothing changes and no
// notification goes out.
void PointTool::editLayer(int index, const QString& caption, LayerEvent event, const std::function<void(Layer&)>& change) {
  LayerStack* s = stack();
  History::Transaction step;
  if (History* history = view()->history()) {
    try {
      step = history->begin(translated(translate, caption), StepKind::Properties, {index});
    } catch (const std::logic_error&) {
      return;
    }
  }
  const QRectF before = layerPaintBounds(s->at(index));
  change(s->at(index));
  if (step.isOpen()) step.commit();
  else redrawLayer(index, before);
  view()->redrawOverlay(view()->viewport()->rect());
  emit view()->layerNotify(index, event);
}

void PointTool::redrawLayer(int index, const QRectF& before) {
  Layer& layer = stack()->at(index);
  // The layer is marked changed and drawn at once. The overlay repaint covers the union of the old
  // and new bounds, so grips at both places are repainted.
  layer.Changed = true;
  const QRectF after = layerPaintBounds(layer);
  view()->updateLayer(index);  // drawn quickly while it changes
  const QRectF shown(view()->imageToView((before | after).topLeft()), view()->imageToView((before | after).bottomRight()));
  // The margin of kGripReach + 2 view pixels covers grips that stick out past the layer's bounds.
  view()->redrawOverlay(shown.toAlignedRect().adjusted(-kGripReach - 2, -kGripReach - 2, kGripReach + 2, kGripReach + 2));
}

QRect PointTool::gripsArea(const std::vector<QPointF>& pts) const {
  QRectF area;
  // Each point gets a tiny size, because uniting with a zero-sized rect would ignore that point.
  for (const QPointF& p : pts) area |= QRectF(view()->imageToView(p), QSizeF(0.01, 0.01));
  return area.toAlignedRect().adjusted(-kGripReach - 2, -kGripReach - 2, kGripReach + 2, kGripReach + 2);
}

void PointTool::paintOverlay(QPainter& painter) const {
  const LayerStack* s = stack();
  if (!s) return;
  // The viewport widened by the grip radius, so grips that are partly on screen still draw.
  const QRectF visible = QRectF(view()->viewport()->rect()).adjusted(-kGripRadius, -kGripRadius, kGripRadius, kGripRadius);
  for (int i = 1; i < s->count(); ++i) {
    const Layer& layer = s->at(i);
    // Locked layers still show grips, though pointAt will not pick their points.
    if (!layer.fSelected || !layer.fVisible || !isKind(layer)) continue;
    for (const QPointF& p : points(layer)) {
      const QPointF at = view()->imageToView(p);
      if (visible.contains(at)) drawGrip(painter, at);
    }
  }
}

}  // namespace lumo
