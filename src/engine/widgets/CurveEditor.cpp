/*
 * Widget that edits a tone curve in a square plot centred within it. paintEvent draws the
 * histogram, a quarter grid, the identity diagonal, the ToneCurve evaluated at every level 0 ...
 * 255, and a square per point. A press grabs, adds or removes a point; moves and the release drag
 * the held point through moveDragged. Mouse edits keep points_ in strictly rising x, which the
 * lower_bound insert and the neighbour clamp both rely on, and emit pointsChanged.
 */
#include "engine/widgets/CurveEditor.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "engine/widgets/LevelsHistogram.h"

namespace lumo {
namespace {

constexpr double kMargin = 6;  // room for the points at the edges
constexpr double kReach = 7;   // how near a click must be to take a point

}  // namespace

CurveEditor::CurveEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CurveEditor"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CurveEditor::setPoints(std::vector<CurvePoint> points) {
  points_ = std::move(points);
  dragged_ = -1;
  update();
}

void CurveEditor::setHistogram(const std::array<uint32_t, 256>& counts) {
  histogram_ = counts;
  update();
}

QRectF CurveEditor::plot() const {
  // The smaller side less both margins, at least 1 so later divisions by the plot size never
  // divide by zero; e.g. a 300x200 widget gives side 188 at (56, 6).
  const double side = std::max(1.0, std::min(width(), height()) - 2 * kMargin);
  return {(width() - side) / 2, (height() - side) / 2, side, side};
}

QPointF CurveEditor::toWidget(CurvePoint point) const {
  const QRectF r = plot();
  // Level 0 is at the plot's bottom, so y is flipped.
  return {r.left() + point.x * r.width() / 255, r.bottom() - point.y * r.height() / 255};
}

CurvePoint CurveEditor::toLevels(QPointF position) const {
  const QRectF r = plot();
  // Rounded and clamped, so a click in the margin still gives a level 0 ... 255.
  const auto level = [](double v) { return std::clamp(int(std::lround(v * 255)), 0, 255); };
  return {level((position.x() - r.left()) / r.width()), level((r.bottom() - position.y()) / r.height())};
}

int CurveEditor::pointAt(QPointF position) const {
  int nearest = -1;
  // Points farther than kReach (7 px) are never taken; with <=, a later point wins a tie in
  // distance.
  double best = kReach;
  for (size_t i = 0; i < points_.size(); ++i) {
    const QPointF d = toWidget(points_[i]) - position;
    const double distance = std::hypot(d.x(), d.y());
    if (distance <= best) {
      best = distance;
      nearest = int(i);
    }
  }
  return nearest;
}

void CurveEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = plot();
  p.fillRect(r, palette().color(QPalette::Base));

  // The histogram behind, scaled to its tallest level.
  QColor shade = palette().color(QPalette::Mid);
  shade.setAlpha(200);
  p.fillPath(histogramShape(histogram_, r), shade);

  QPen grid(palette().color(QPalette::Midlight));
  grid.setWidthF(1);
  p.setPen(grid);
  for (int i = 1; i < 4; ++i) {
    p.drawLine(QPointF(r.left() + i * r.width() / 4, r.top()), QPointF(r.left() + i * r.width() / 4, r.bottom()));
    p.drawLine(QPointF(r.left(), r.top() + i * r.height() / 4), QPointF(r.right(), r.top() + i * r.height() / 4));
  }
  p.drawLine(r.bottomLeft(), r.topRight());
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);

  const ToneCurve curve(points_);
  QPainterPath path;
  for (int x = 0; x <= 255; ++x) {
    // Curve values are clamped so the line never leaves the plot.
    const QPointF at(r.left() + x * r.width() / 255, r.bottom() - std::clamp(curve(x), 0.0, 255.0) * r.height() / 255);
    if (x == 0)
      path.moveTo(at);
    else
      path.lineTo(at);
  }
  p.setPen(QPen(palette().color(QPalette::Text), 1.5));
  p.drawPath(path);

  p.setBrush(palette().color(QPalette::Window));
  for (size_t i = 0; i < points_.size(); ++i) {
    p.setPen(QPen(int(i) == dragged_ ? palette().color(QPalette::Highlight) : palette().color(QPalette::Text), 1.5));
    // A 7x7 square centred on the point, highlighted while held.
    p.drawRect(QRectF(toWidget(points_[i]) - QPointF(3.5, 3.5), QSizeF(7, 7)));
  }
}

void CurveEditor::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const int hit = pointAt(at);
  if (event->button() == Qt::RightButton) {
    // A point is removed only while more than two remain.
    if (hit >= 0 && points_.size() > 2) {
      points_.erase(points_.begin() + hit);
      update();
      emit pointsChanged();
    }
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // Grabbing an existing point emits nothing; only a move that changes it does.
  if (hit >= 0) {
    dragged_ = hit;
    update();
    return;
  }
  // A new point; one already at that input level takes the new output instead.
  const CurvePoint added = toLevels(at);
  // lower_bound by x finds the first point with x at or above the click's; e.g. x levels 0, 128,
  // 255 and a click at 64 insert at index 1, keeping the order.
  const auto place = std::lower_bound(points_.begin(), points_.end(), added,
                                      [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
  if (place != points_.end() && place->x == added.x) {
    place->y = added.y;
    dragged_ = int(place - points_.begin());
  } else {
    const auto inserted = points_.insert(place, added);
    dragged_ = int(inserted - points_.begin());
  }
  update();
  emit pointsChanged();
}

void CurveEditor::moveDragged(QPointF position) {
  CurvePoint moved = toLevels(position);
  const size_t i = size_t(dragged_);
  // One level inside each neighbour keeps x strictly rising; e.g. neighbours at 64 and 128 allow
  // 65 ... 127, while the end points may reach 0 and 255.
  const int low = i == 0 ? 0 : points_[i - 1].x + 1;
  const int high = i + 1 == points_.size() ? 255 : points_[i + 1].x - 1;
  moved.x = std::clamp(moved.x, low, high);
  // No signal when the mouse move rounds to the same levels.
  if (moved == points_[i]) return;
  points_[i] = moved;
  update();
  emit pointsChanged();
}

void CurveEditor::mouseMoveEvent(QMouseEvent* event) {
  if (dragged_ >= 0) moveDragged(event->position());  // a point is held only while the button is down
}

void CurveEditor::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || dragged_ < 0) return;
  // The release position is applied first, then the hold ends and a repaint drops the highlight.
  moveDragged(event->position());
  dragged_ = -1;
  update();
}

}  // namespace lumo
