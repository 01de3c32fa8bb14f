/*
 * Keeps the crop area as four corners in the current layer's bitmap pixels, turned into picture
 * and view coordinates only for drawing and hit tests. A press chooses what the drag does: a grip,
 * moving the whole area, or drawing a new one. move applies that against the corners saved at the
 * press, so each frame starts from the same state. changed redraws the old and new overlay
 * regions, and report passes each stage to the view as an event. enact applies the crop inside one
 * history step and drops the area only when it succeeded.
 */
#include "engine/view/tools/CropTool.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "engine/effects/LayerCropWarp.h"
#include "engine/history/History.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

namespace {

Quad rectQuad(const QRectF& r) { return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}; }

QRectF boxOf(const Quad& q) {
  // Gives the axis-aligned box around any four corners; for a rectangle this is the rectangle
  // itself.
  const auto [left, right] = std::minmax({q[0].x(), q[1].x(), q[2].x(), q[3].x()});
  const auto [top, bottom] = std::minmax({q[0].y(), q[1].y(), q[2].y(), q[3].y()});
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

CropTool::CropTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
}

void CropTool::setMode(CropMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  // A quadrilateral becomes the rectangle around it.
  if (shown_ && mode == CropMode::Rectangle) quad_ = rectQuad(boxOf(quad_));
  changed();
}

void CropTool::setArea(const QRectF& area) {
  if (!view()) return;
  layer_ = currentLayerArea(view()->layers());
  if (!layer_.valid()) return;
  // The area is clipped to the bitmap, so an area partly outside keeps only its overlap, and one
  // wholly outside becomes empty.
  const QRectF r = area.normalized() & QRectF(QPointF(0, 0), QSizeF(layer_.size));
  quad_ = rectQuad(r);
  // The creating event is sent only when no area was shown before, so replacing a shown area is
  // not reported as a new crop.
  const bool started = !shown_;
  shown_ = true;
  if (started) report(UserInteraction::ieiCropCreating);
  changed();
}

std::vector<QPointF> CropTool::grips() const {
  if (!shown_) return {};
  std::vector<QPointF> g(quad_.begin(), quad_.end());
  if (mode_ == CropMode::Rectangle)
    for (int i = 0; i < 4; ++i) g.push_back((quad_[size_t(i)] + quad_[size_t((i + 1) % 4)]) / 2);
  return g;
}

void CropTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !view()) return;
  // A shown area keeps the layer it was drawn on; only a fresh area takes the current layer anew.
  if (!shown_) layer_ = currentLayerArea(view()->layers());
  if (!layer_.valid()) return;
  const QPointF p = layer_.toBitmap(input.image);
  // The press point is clamped, so a drag begun outside the bitmap starts from its nearest edge.
  // The corners are saved so that Move and rectangle grips work from them instead of piling up
  // each frame's change.
  from_ = layer_.clamped(p);
  start_ = quad_;
  grip_ = shown_ ? gripAt(*view(), layer_, grips(), input.view) : -1;
  // Grips win over the inside; a press anywhere else starts a new area, even while one is shown.
  if (grip_ >= 0)
    drag_ = Drag::Grip;
  else if (shown_ && QPolygonF({quad_[0], quad_[1], quad_[2], quad_[3]}).containsPoint(p, Qt::OddEvenFill))
    drag_ = Drag::Move;
  else
    drag_ = Drag::Create;
}

void CropTool::move(const ToolInput& input) {
  if (drag_ == Drag::None) return;
  const QPointF p = layer_.clamped(layer_.toBitmap(input.image));
  switch (drag_) {
    case Drag::Create: {
      // A press without movement makes no area, so a click outside a shown area leaves it in
      // place.
      if (p == from_) return;
      const bool started = !shown_;
      shown_ = true;
      quad_ = rectQuad(QRectF(from_, p).normalized());
      report(started ? UserInteraction::ieiCropCreating : UserInteraction::ieiCropSizing);
      break;
    }
    case Drag::Move: {
      // The whole area moves, but not off the bitmap.
      const QRectF box = boxOf(start_);
      // The shift is clamped so the box around the start corners stays on the bitmap. For example,
      // a box from x 10 to 60 on a bitmap 100 wide can shift from -10 to +40.
      const QPointF d(std::clamp(p.x() - from_.x(), -box.left(), layer_.size.width() - box.right()),
                      std::clamp(p.y() - from_.y(), -box.top(), layer_.size.height() - box.bottom()));
      for (size_t i = 0; i < 4; ++i) quad_[i] = start_[i] + d;
      report(UserInteraction::ieiCropMoving);
      break;
    }
    case Drag::Grip:
      dragGrip(p);
      report(UserInteraction::ieiCropSizing);
      break;
    case Drag::None: break;
  }
  changed();
}

void CropTool::dragGrip(const QPointF& p) {
  // Perspective grips are just the four corners, and each moves alone to the clamped point.
  if (mode_ == CropMode::Perspective) {
    quad_[size_t(grip_)] = p;
    return;
  }
  // Starting from the press box, the sides the grip owns take the pointer's coordinate.
  // Normalizing lets a side dragged past its opposite flip the rectangle instead of inverting it.
  QRectF r = boxOf(start_);
  // Corners move two sides, the sides' middles one.
  static constexpr struct { bool left, top, right, bottom; } kSides[8] = {
      {true, true, false, false}, {false, true, true, false}, {false, false, true, true}, {true, false, false, true},
      {false, true, false, false}, {false, false, true, false}, {false, false, false, true}, {true, false, false, false}};
  const auto& s = kSides[grip_];
  if (s.left) r.setLeft(p.x());
  if (s.top) r.setTop(p.y());
  if (s.right) r.setRight(p.x());
  if (s.bottom) r.setBottom(p.y());
  quad_ = rectQuad(r.normalized());
}

void CropTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton) return;
  drag_ = Drag::None;
  grip_ = -1;
}

bool CropTool::wantsKey(int key, Qt::KeyboardModifiers) const {
  return shown_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

bool CropTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  if (key == Qt::Key_Escape)
    cancel();
  else
    enact();
  return true;
}

bool CropTool::enact() {
  if (!shown_ || !view() || !view()->layers()) return false;
  LayerStack& stack = *view()->layers();
  const QRectF box = boxOf(quad_);
  const bool rectangle = mode_ == CropMode::Rectangle;
  const QRect pixels = box.toRect();
  // A rectangle crops whole pixels and needs a non-empty rounded box; a perspective quadrilateral
  // needs its box at least one pixel wide and high.
  if (rectangle ? pixels.isEmpty() : box.width() < 1 || box.height() < 1) return false;
  History::Transaction change;
  // Without a history the crop is still made, only with no step to undo.
  if (History* history = view()->history())
    change = history->begin(translated(translate, QStringLiteral("Crop")), StepKind::Stack);
  try {
    if (rectangle)
      cropLayer(stack, layer_.index, pixels);
    else
      perspectiveCropLayer(stack, layer_.index, quad_);
  } catch (const std::exception&) {
    // The layer went or its result would be too large: the area stays for another try.
    return false;
  }
  // The area is dropped only after the crop succeeded; then the step is committed and the image
  // redrawn.
  shown_ = false;
  drag_ = Drag::None;
  if (change.isOpen()) change.commit();
  view()->updateImage();
  changed();
  report(UserInteraction::ieiCropEnacted);
  return true;
}

void CropTool::cancel() {
  drag_ = Drag::None;
  if (!shown_) return;
  shown_ = false;
  changed();
  report(UserInteraction::ieiCropCanceled);
}

void CropTool::detaching() {
  if (shown_) {
    shown_ = false;
    report(UserInteraction::ieiCropCanceled);
  }
  drag_ = Drag::None;
  // Detaching clears state without redrawing, and forgets the drawn region so the next changed
  // does not redraw a stale one.
  drawn_ = QRegion();
}

void CropTool::report(UserInteraction event) {
  if (view()) emit view()->userInteraction(event, 0);
}

QPolygonF CropTool::shownQuad() const {
  QPolygonF q;
  // Each corner goes from bitmap to picture through the layer's placement, then from picture to
  // viewport; callers check view first.
  for (const QPointF& p : quad_) q << view()->imageToView(layer_.toPicture(p));
  return q;
}

void CropTool::changed() {
  if (!view()) return;
  // The shade outside the area covers the whole viewport.
  const QRegion now = shown_ ? QRegion(view()->viewport()->rect()) : QRegion();
  // Redrawing the previous region as well as the current one erases the shade when the area goes
  // away.
  view()->redrawOverlay(drawn_ + now);
  drawn_ = now;
}

void CropTool::paintOverlay(QPainter& painter) const {
  if (!shown_ || !view()) return;
  const QPolygonF q = shownQuad();
  QPainterPath outside;
  outside.addRect(QRectF(view()->viewport()->rect()));
  QPainterPath inside;
  inside.addPolygon(q);
  painter.save();
  // The shade covers the viewport minus the quadrilateral, so the crop area stays at full
  // brightness.
  painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 110));
  painter.restore();
  drawInvertedOutline(painter, q);
  for (const QPointF& g : grips()) drawGrip(painter, view()->imageToView(layer_.toPicture(g)));
}

QCursor CropTool::cursor(const QPoint& at) const {
  if (look.autoCursors && shown_ && view()) {
    const int g = gripAt(*view(), layer_, grips(), at);
    if (g >= 0) {
      // Perspective corners move in any direction, so they show the all-ways cursor rather than a
      // sizing one.
      if (mode_ == CropMode::Perspective) return Qt::SizeAllCursor;
      // Indexed in the order of grips: corners 0 and 2 lie on the falling diagonal and 1 and 3 on
      // the rising one, followed by the top, right, bottom and left middles.
      static constexpr Qt::CursorShape kShapes[8] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                                     Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                                     Qt::SizeVerCursor,   Qt::SizeHorCursor};
      return kShapes[g];
    }
    const QPointF p = layer_.toBitmap(view()->viewToImage(at));
    // Inside the area the cursor shows that it can be moved, matching what press does there.
    if (QPolygonF({quad_[0], quad_[1], quad_[2], quad_[3]}).containsPoint(p, Qt::OddEvenFill)) return Qt::SizeAllCursor;
  }
  return ViewTool::cursor(at);
}

}  // namespace lumo
