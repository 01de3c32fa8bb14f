#include "engine/view/tools/SelectTool.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "engine/selection/MagicWand.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

namespace {

// A press and release closer than this (view pixels) is a click, not a drag.
constexpr int kClickDistance = 3;

QRectF cornersRect(const QPointF& a, const QPointF& b) { return QRectF(a, b).normalized(); }

}  // namespace

SelectTool::SelectTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
}

void SelectTool::setMode(SelectMode mode) {
  cancel();
  mode_ = mode;
}

void SelectTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !view()) return;
  if (mode_ != SelectMode::Polygon || points_.empty()) {
    combine_ = input.modifiers & Qt::ShiftModifier     ? Combine::Add
               : input.modifiers & Qt::ControlModifier ? Combine::Subtract
                                                       : Combine::Replace;
    pressView_ = input.view;
  }
  switch (mode_) {
    case SelectMode::MagicWand: {
      const QPoint at(int(std::floor(input.image.x())), int(std::floor(input.image.y())));
      const int tolerance = tolerance_;
      apply([this, at, tolerance](SelectionMask& mask, SelectionOp op) {
        mask.addMask(magicWandShape(*view()->layers(), at, tolerance), op);
      });
      return;
    }
    case SelectMode::Polygon: {
      // A click on the first point closes the polygon.
      if (points_.size() >= 3 &&
          (view()->imageToView(points_.front()) - QPointF(input.view)).manhattanLength() <= 2 * kGripRadius) {
        finish();
        return;
      }
      points_.push_back(input.image);
      hover_ = input.image;
      break;
    }
    default:
      points_ = {input.image, input.image};
      dragging_ = true;
      break;
  }
  changed();
}

void SelectTool::move(const ToolInput& input) {
  if (mode_ == SelectMode::Polygon) {
    if (points_.empty()) return;
    hover_ = input.image;
  } else if (!dragging_) {
    return;
  } else if (mode_ == SelectMode::Lasso) {
    if ((view()->imageToView(points_.back()) - QPointF(input.view)).manhattanLength() >= 1) points_.push_back(input.image);
  } else {
    points_[1] = input.image;
  }
  changed();
}

void SelectTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  if (mode_ != SelectMode::Lasso) points_[1] = input.image;
  if ((input.view - pressView_).manhattanLength() < kClickDistance) {
    // A click: without Shift or Ctrl it deselects; with them it changes nothing.
    points_.clear();
    changed();
    if (combine_ == Combine::Replace && selectionMade) selectionMade(SelectionMask());
    return;
  }
  finish();
}

void SelectTool::doubleClick(const ToolInput&) {
  if (mode_ == SelectMode::Polygon && points_.size() >= 3) finish();
}

bool SelectTool::wantsKey(int key, Qt::KeyboardModifiers) const {
  return mode_ == SelectMode::Polygon && !points_.empty() &&
         (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

bool SelectTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  if (key == Qt::Key_Escape) cancel();
  else finish();
  return true;
}

std::vector<QPointF> SelectTool::outline() const {
  if (points_.empty()) return {};
  switch (mode_) {
    case SelectMode::Rectangle: {
      const QRectF r = cornersRect(points_[0], points_[1]);
      return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    }
    case SelectMode::Ellipse: {
      QPainterPath path;
      path.addEllipse(cornersRect(points_[0], points_[1]));
      const QPolygonF polygon = path.toFillPolygon();
      return {polygon.begin(), polygon.end()};
    }
    default: return points_;
  }
}

void SelectTool::finish() {
  const std::vector<QPointF> points = points_;
  const SelectMode mode = mode_;
  points_.clear();
  dragging_ = false;
  changed();
  apply([&points, mode](SelectionMask& mask, SelectionOp op) {
    switch (mode) {
      case SelectMode::Rectangle: {
        const QRectF r = cornersRect(points[0], points[1]);
        mask.addRect(QRect(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
                           QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1)),
                     op);
        break;
      }
      case SelectMode::Ellipse: mask.addEllipse(cornersRect(points[0], points[1]), op); break;
      default: mask.addPolygon(points, op); break;
    }
  });
}

void SelectTool::apply(const std::function<void(SelectionMask&, SelectionOp)>& shape) {
  if (!view() || !view()->layers() || !selectionMade) return;
  const ImageLayer* background = view()->layers()->background();
  if (!background) return;
  const int w = int(std::lround(background->Width)), h = int(std::lround(background->Height));
  const SelectionMask* current = view()->selection();
  const bool keep = combine_ != Combine::Replace && current && current->width() == w && current->height() == h;
  SelectionMask mask = keep ? *current : SelectionMask(w, h);
  shape(mask, combine_ == Combine::Subtract ? SelectionOp::Subtract : SelectionOp::Add);
  if (mask.isEmpty()) mask = SelectionMask();
  selectionMade(std::move(mask));
}

void SelectTool::changed() {
  if (!view()) return;
  QRegion now;
  if (!points_.empty()) {
    QPolygonF shown;
    for (const QPointF& p : outline()) shown << view()->imageToView(p);
    if (mode_ == SelectMode::Polygon) shown << view()->imageToView(hover_);
    now = QRegion(shown.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2));
  }
  view()->redrawOverlay(drawn_ + now);
  drawn_ = now;
}

void SelectTool::paintOverlay(QPainter& painter) const {
  if (points_.empty() || !view()) return;
  QPolygonF shown;
  for (const QPointF& p : outline()) shown << view()->imageToView(p);
  if (mode_ == SelectMode::Rectangle || mode_ == SelectMode::Ellipse) {
    drawInvertedOutline(painter, shown);
    return;
  }
  if (mode_ == SelectMode::Polygon) shown << view()->imageToView(hover_);
  for (int i = 1; i < shown.size(); ++i) drawInvertedLine(painter, shown[i - 1], shown[i]);
  if (mode_ == SelectMode::Polygon) drawGrip(painter, shown.front());
}

void SelectTool::cancel() {
  const bool was = !points_.empty();
  points_.clear();
  dragging_ = false;
  if (was) changed();
}

void SelectTool::detaching() {
  points_.clear();
  dragging_ = false;
  drawn_ = QRegion();
}

}  // namespace lumo
