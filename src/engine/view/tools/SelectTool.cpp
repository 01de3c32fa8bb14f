/*
 * Turns mouse gestures into selection masks. press, move and release gather the shape's points in
 * picture coordinates; finish() hands them to apply(), which starts from baseFor() or a kept base,
 * draws the shape into that mask and passes the result to selectionMade. A finished rectangle or
 * ellipse is kept in shape_ with the base and combine it first used, so a drag on a grip or inside
 * it redraws it against that same base. This lasts only while the view's selection still has the
 * bounding box the shape made. changed() repaints the old and new overlay areas together, so
 * nothing stale stays on screen.
 */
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

// Corners in any order give the same rectangle: (10, 5) and (2, 8) give x 2, y 5, 8 wide and 3
// high.
QRectF cornersRect(const QPointF& a, const QPointF& b) { return QRectF(a, b).normalized(); }

}  // namespace

SelectTool::SelectTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
}

// Cancelling first drops points and the kept shape, so a rectangle's grips don't stay over a
// lasso, for one.
void SelectTool::setMode(SelectMode mode) {
  cancel();
  mode_ = mode;
}

void SelectTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !view()) return;
  // A press on a grip, or without modifiers inside the kept shape, edits it: from_ and start_ keep
  // the press point and the shape, so move() always works from the start and offsets never add up.
  if ((mode_ == SelectMode::Rectangle || mode_ == SelectMode::Ellipse) && editable()) {
    const int grip = gripAt(input.view);
    if (grip >= 0 || (input.modifiers == Qt::NoModifier && shape_.contains(input.image))) {
      grip_ = grip;
      editing_ = dragging_ = true;
      from_ = input.image;
      start_ = shape_;
      // The two corners make drawing() true and let outline() draw the shape while it is sized.
      points_ = {shape_.topLeft(), shape_.bottomRight()};
      changed();
      return;
    }
  }
  // Any other press lets the kept shape go, so the next one combines anew.
  shapeKept_ = false;
  // A polygon takes its combine and press point from its first click only; later clicks keep them.
  if (mode_ != SelectMode::Polygon || points_.empty()) {
    // Shift wins when both Shift and Ctrl are held.
    combine_ = input.modifiers & Qt::ShiftModifier     ? Combine::Add
               : input.modifiers & Qt::ControlModifier ? Combine::Subtract
                                                       : Combine::Replace;
    pressView_ = input.view;
  }
  switch (mode_) {
    case SelectMode::MagicWand: {
      // floor, so a point at x -0.5 falls in pixel -1 rather than 0.
      const QPoint at(int(std::floor(input.image.x())), int(std::floor(input.image.y())));
      const int tolerance = tolerance_;
      // The wand's shape goes in at once; dragging_ stays false, so release() ignores the button
      // coming up.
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
      // hover_ starts on the new point, so the rubber line from it starts with no length.
      points_.push_back(input.image);
      hover_ = input.image;
      break;
    }
    default:
      // Both corners start at the press; move() moves the second and release() sets it last.
      points_ = {input.image, input.image};
      dragging_ = true;
      break;
  }
  changed();
}

void SelectTool::move(const ToolInput& input) {
  // The polygon follows the mouse with no button held, as long as a point is placed.
  if (mode_ == SelectMode::Polygon) {
    if (points_.empty()) return;
    hover_ = input.image;
  } else if (!dragging_) {
    return;
  } else if (editing_) {
    // Grips follow grips() order: 0 to 3 the corners from top left clockwise, 4 to 7 the middles
    // of top, right, bottom and left. Each moves the sides it touches; -1 moves the whole. Grip 2
    // dragged by (5, -3) on (0, 0, 10×10) gives right 15, bottom 7.
    QRectF r = start_;
    const QPointF d = input.image - from_;
    if (grip_ < 0) r.translate(d);
    if (grip_ == 0 || grip_ == 3 || grip_ == 7) r.setLeft(r.left() + d.x());
    if (grip_ == 1 || grip_ == 2 || grip_ == 5) r.setRight(r.right() + d.x());
    if (grip_ == 0 || grip_ == 1 || grip_ == 4) r.setTop(r.top() + d.y());
    if (grip_ == 2 || grip_ == 3 || grip_ == 6) r.setBottom(r.bottom() + d.y());
    // Normalised, so a side dragged past its opposite flips the shape instead of leaving a
    // negative size.
    shape_ = r.normalized();
    points_ = {shape_.topLeft(), shape_.bottomRight()};
  } else if (mode_ == SelectMode::Lasso) {
    // A point is added only once the mouse is a view pixel or more from the last one, so a still
    // mouse adds none.
    if ((view()->imageToView(points_.back()) - QPointF(input.view)).manhattanLength() >= 1) points_.push_back(input.image);
  } else {
    points_[1] = input.image;
  }
  changed();
}

void SelectTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  if (editing_) {
    editing_ = false;
    // The shape's first combine comes back, so apply() uses the same operation on its kept base.
    combine_ = shapeCombine_;
    finish();
    return;
  }
  // A lasso keeps the path it gathered; the others take the release point as their second corner.
  if (mode_ != SelectMode::Lasso) points_[1] = input.image;
  // Distance in view pixels: a press and release 2 apart is a click at any zoom.
  if ((input.view - pressView_).manhattanLength() < kClickDistance) {
    // A click: without Shift or Ctrl it deselects; with them it changes nothing.
    points_.clear();
    changed();
    // A default mask is the empty one that tells the owner nothing is selected.
    if (combine_ == Combine::Replace && selectionMade) selectionMade(SelectionMask());
    return;
  }
  finish();
}

void SelectTool::doubleClick(const ToolInput&) {
  // With fewer than three points the polygon stays open.
  if (mode_ == SelectMode::Polygon && points_.size() >= 3) finish();
}

bool SelectTool::wantsKey(int key, Qt::KeyboardModifiers) const {
  // Keys are only taken while a polygon is in progress, so Return and Escape reach others
  // otherwise.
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
      // The ellipse becomes a polygon so each point can be mapped into view coordinates like the
      // others.
      QPainterPath path;
      path.addEllipse(cornersRect(points_[0], points_[1]));
      const QPolygonF polygon = path.toFillPolygon();
      return {polygon.begin(), polygon.end()};
    }
    default: return points_;
  }
}

void SelectTool::finish() {
  // Copies, since points_ is cleared before apply() and the lambda reads the copy by reference.
  const std::vector<QPointF> points = points_;
  const SelectMode mode = mode_;
  points_.clear();
  dragging_ = false;
  changed();
  if (mode == SelectMode::Rectangle || mode == SelectMode::Ellipse) {
    // Base and combine are set when a shape is first finished; finishing an edit keeps the first
    // ones.
    if (!shapeKept_) {
      shapeBase_ = baseFor(combine_);
      shapeCombine_ = combine_;
    }
    shapeKept_ = true;
    shape_ = cornersRect(points[0], points[1]);
  }
  apply([&points, mode](SelectionMask& mask, SelectionOp op) {
    switch (mode) {
      case SelectMode::Rectangle: {
        const QRectF r = cornersRect(points[0], points[1]);
        // Corners are rounded to whole pixels and right and bottom made inclusive: (1.4, 2.6) to
        // (10.6, 8.2) gives pixels 1 ... 10 across and 3 ... 7 down, 10×5.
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
  // With no view, layers, listener or background nothing is made or reported.
  if (!view() || !view()->layers() || !selectionMade) return;
  const ImageLayer* background = view()->layers()->background();
  if (!background) return;
  // A shape sized or moved combines with what it was first combined with.
  SelectionMask mask = shapeKept_ && shapeBase_.width() > 0 ? shapeBase_ : baseFor(combine_);
  // Replace and Add both add to the mask; Replace differs only in that baseFor() started it empty.
  shape(mask, combine_ == Combine::Subtract ? SelectionOp::Subtract : SelectionOp::Add);
  if (mask.isEmpty()) mask = SelectionMask();
  // Kept so that editable() can tell later whether the selection is still this one.
  madeBox_ = mask.boundingBox();
  selectionMade(std::move(mask));
  changed();
}

SelectionMask SelectTool::baseFor(Combine combine) const {
  const ImageLayer* background = view()->layers()->background();
  // The mask is the background's size rounded: a width of 800.4 gives 800.
  const int w = int(std::lround(background->Width)), h = int(std::lround(background->Height));
  const SelectionMask* current = view()->selection();
  // The current selection is kept only when combining and only when its size matches; otherwise a
  // new empty one.
  const bool keep = combine != Combine::Replace && current && current->width() == w && current->height() == h;
  return keep ? *current : SelectionMask(w, h);
}

bool SelectTool::editable() const {
  // Only while the selection is still the one the shape made.
  const SelectionMask* current = view() ? view()->selection() : nullptr;
  return shapeKept_ && current && !current->isEmpty() && current->boundingBox() == madeBox_;
}

std::vector<QPointF> SelectTool::grips() const {
  if (!shapeKept_ || !view() || (mode_ != SelectMode::Rectangle && mode_ != SelectMode::Ellipse)) return {};
  // Grips are in view coordinates, so their hit area keeps its size at any zoom.
  const QRectF r(view()->imageToView(shape_.topLeft()), view()->imageToView(shape_.bottomRight()));
  const QPointF c = r.center();
  return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
          {c.x(), r.top()}, {r.right(), c.y()}, {c.x(), r.bottom()}, {r.left(), c.y()}};
}

int SelectTool::gripAt(const QPoint& at) const {
  // The first grip in reach wins, so where grips overlap on a small shape a corner beats a middle.
  const std::vector<QPointF> g = grips();
  for (size_t i = 0; i < g.size(); ++i)
    if ((g[i] - QPointF(at)).manhattanLength() <= 2 * kGripRadius) return int(i);
  return -1;
}

QCursor SelectTool::cursor(const QPoint& at) const {
  if (look.autoCursors && !dragging_ && editable()) {
    // Indexed by grip: diagonal arrows for the corners, vertical for top and bottom middles,
    // horizontal for the sides.
    static constexpr Qt::CursorShape kShapes[8] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                                   Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                                   Qt::SizeVerCursor,   Qt::SizeHorCursor};
    if (const int g = gripAt(at); g >= 0) return kShapes[g];
    // Inside the shape the cursor shows it can be moved.
    if (shape_.contains(view()->viewToImage(at))) return Qt::SizeAllCursor;
  }
  return ViewTool::cursor(at);
}

void SelectTool::changed() {
  if (!view()) return;
  QRegion now;
  if (!points_.empty()) {
    QPolygonF shown;
    for (const QPointF& p : outline()) shown << view()->imageToView(p);
    if (mode_ == SelectMode::Polygon) shown << view()->imageToView(hover_);
    // Two pixels of margin cover the outline's line width.
    now = QRegion(shown.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2));
  }
  // Each grip's box is padded one pixel past its radius.
  for (const QPointF& g : grips()) now += QRect(g.toPoint() - QPoint(kGripRadius + 1, kGripRadius + 1), QSize(2 * kGripRadius + 3, 2 * kGripRadius + 3));
  // The old area goes with the new so the last frame's outline is erased.
  view()->redrawOverlay(drawn_ + now);
  drawn_ = now;
}

void SelectTool::paintOverlay(QPainter& painter) const {
  if (!view()) return;
  if (points_.empty()) {
    // The grips of the shape just made: small boxes, black in white.
    if (!editable()) return;
    painter.save();
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    for (const QPointF& g : grips()) painter.drawRect(QRectF(g - QPointF(2.5, 2.5), QSizeF(5, 5)));
    painter.restore();
    return;
  }
  QPolygonF shown;
  for (const QPointF& p : outline()) shown << view()->imageToView(p);
  if (mode_ == SelectMode::Rectangle || mode_ == SelectMode::Ellipse) {
    drawInvertedOutline(painter, shown);
    return;
  }
  if (mode_ == SelectMode::Polygon) shown << view()->imageToView(hover_);
  // An open line: the polygon's last piece runs to the mouse and is closed only by finish().
  for (int i = 1; i < shown.size(); ++i) drawInvertedLine(painter, shown[i - 1], shown[i]);
  // The first point's grip shows where a click closes the polygon.
  if (mode_ == SelectMode::Polygon) drawGrip(painter, shown.front());
}

void SelectTool::cancel() {
  const bool was = !points_.empty() || shapeKept_;
  points_.clear();
  dragging_ = editing_ = shapeKept_ = false;
  shapeBase_ = SelectionMask();
  // Nothing is repainted when nothing was shown.
  if (was) changed();
}

void SelectTool::detaching() {
  points_.clear();
  dragging_ = editing_ = shapeKept_ = false;
  shapeBase_ = SelectionMask();
  // No repaint on the way off the view: the drawn area is only forgotten.
  drawn_ = QRegion();
}

}  // namespace lumo
