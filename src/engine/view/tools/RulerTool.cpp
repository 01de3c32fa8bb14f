/*
 * Measures lengths, rectangles, circles and angles by drawing over the picture, and keeps its
 * points in picture coordinates. phase_ moves from Idle to Dragging on a press. For the first
 * three kinds a release ends in Done with two points. For an angle, the press fixes the vertex at
 * points_[1], the drag sets the first leg's end at points_[0], and a later press fixes points_[2].
 * Every change ends in changed(), which repaints the old region drawn_ together with the new
 * area(). values() supplies the text for both the label's area and its painting.
 */
#include "engine/view/tools/RulerTool.h"

#include <QPainter>

#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

namespace {

constexpr int kTick = 5;  // half the length of the marks across a length's ends, view pixels

// Fixed-point text with `decimals` digits after the point.
QString number(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

RulerTool::RulerTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
  look.menus = ievEditing | ievSelection;
}

void RulerTool::setOptions(const RulerOptions& options) {
  // A change of the same kind keeps the measure, so a new unit or resolution only relabels it.
  const bool sameKind = options.type == options_.type;
  options_ = options;
  if (!sameKind) {
    // A measure of another kind has other points.
    phase_ = Phase::Idle;
    points_.clear();
  }
  changed();
}

void RulerTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton) return;
  if (phase_ == Phase::SecondLeg) {
    // The press that ends the second leg finishes the angle.
    points_[2] = input.image;
    phase_ = Phase::Done;
    changed();
    return;
  }
  // The angle's first drag runs from the vertex to the first leg's end.
  points_ = options_.type == RulerType::Angle ? std::vector<QPointF>{input.image, input.image, input.image}
                                              : std::vector<QPointF>{input.image, input.image};
  phase_ = Phase::Dragging;
  changed();
}

void RulerTool::move(const ToolInput& input) {
  if (phase_ == Phase::Dragging)
    points_[options_.type == RulerType::Angle ? 0 : 1] = input.image;
  else if (phase_ == Phase::SecondLeg)
    points_[2] = input.image;
  else
    return;
  changed();
}

void RulerTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton || phase_ != Phase::Dragging) return;
  if (options_.type == RulerType::Angle) {
    points_[0] = input.image;
    // A first leg of zero length drops the angle altogether.
    phase_ = points_[0] == points_[1] ? Phase::Idle : Phase::SecondLeg;
    if (phase_ == Phase::Idle) points_.clear();
  } else {
    points_[1] = input.image;
    phase_ = Phase::Done;
  }
  changed();
}

bool RulerTool::wantsKey(int key, Qt::KeyboardModifiers) const { return measuring() && key == Qt::Key_Escape; }

bool RulerTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  cancel();
  return true;
}

void RulerTool::cancel() {
  if (!measuring()) return;
  phase_ = Phase::Idle;
  points_.clear();
  changed();
}

void RulerTool::detaching() {
  phase_ = Phase::Idle;
  points_.clear();
  // drawn_ is forgotten without a repaint, unlike in cancel.
  drawn_ = QRegion();
}

QStringList RulerTool::values() const {
  if (points_.empty()) return {};
  const QString unit = unitSymbol(options_.unit);
  // Pixels get one decimal and units two: 25.4 mm reads "Length: 25.40 mm".
  const int decimals = options_.unit == MeasureUnit::Pixels ? 1 : 2;
  auto length = [&](const QString& name, double v) { return name + ": " + number(v, decimals) + " " + unit; };
  auto area = [&](double v) { return translated(translate, QStringLiteral("Area")) + ": " + number(v, decimals) + " " + unit + "²"; };
  auto angle = [&](double v) { return translated(translate, QStringLiteral("Angle")) + ": " + number(v, 1) + "°"; };
  switch (options_.type) {
    case RulerType::Length:
      return {length(translated(translate, QStringLiteral("Length")),
                     measuredLength(points_[1] - points_[0], options_.unit, options_.dpi)),
              angle(lineAngle(points_[0], points_[1]))};
    case RulerType::Area: {
      const RectMeasure m = measureRect(QRectF(points_[0], points_[1]), options_.unit, options_.dpi);
      return {length(translated(translate, QStringLiteral("Width")), m.width),
              length(translated(translate, QStringLiteral("Height")), m.height), area(m.area)};
    }
    case RulerType::Circle: {
      const CircleMeasure m = measureCircle(points_[0], points_[1], options_.unit, options_.dpi);
      return {length(translated(translate, QStringLiteral("Diameter")), m.diameter),
              length(translated(translate, QStringLiteral("Circumference")), m.circumference), area(m.area)};
    }
    case RulerType::Angle:
      // No angle is shown until the first leg is released.
      if (phase_ == Phase::Dragging) return {};
      return {angle(legsAngle(points_[1], points_[0], points_[2]))};
  }
  return {};
}

QPointF RulerTool::shown(const QPointF& picture) const { return view() ? view()->imageToView(picture) : picture; }

QPointF RulerTool::labelAnchor() const {
  // An angle's label sits at the vertex; the others sit at the last point.
  return shown(options_.type == RulerType::Angle ? points_[1] : points_.back());
}

QRegion RulerTool::area() const {
  if (points_.empty() || !view()) return {};
  QRegion r;
  const QPointF a = shown(points_[0]), b = shown(points_[1]);
  switch (options_.type) {
    // The length's area is widened by kTick + 2 to cover the end marks.
    case RulerType::Length: r = strokeArea(a, b, kTick + 2); break;
    case RulerType::Area: {
      const QPointF c(a.x(), b.y()), d(b.x(), a.y());
      r = strokeArea(a, c, 3) + strokeArea(c, b, 3) + strokeArea(b, d, 3) + strokeArea(d, a, 3);
      break;
    }
    case RulerType::Circle: {
      const double radius = QLineF(a, b).length();
      // The circle's bounding square, plus 3 pixels for the 3-pixel white pen.
      r = QRectF(a.x() - radius, a.y() - radius, 2 * radius, 2 * radius).toAlignedRect().adjusted(-3, -3, 3, 3);
      break;
    }
    case RulerType::Angle: r = strokeArea(a, b, 3) + strokeArea(b, shown(points_[2]), 3); break;
  }
  const QStringList lines = values();
  // The label's rect, one pixel larger on each side, is added to the area.
  if (!lines.isEmpty()) r += labelRect(labelAnchor(), lines, view()->font()).adjusted(-1, -1, 1, 1);
  return r;
}

void RulerTool::changed() {
  if (!view()) return;
  const QRegion now = area();
  // Repainting the old region as well erases the previous drawing.
  view()->redrawOverlay(drawn_ + now);
  drawn_ = now;
}

void RulerTool::paintOverlay(QPainter& painter) const {
  if (points_.empty() || !view()) return;
  const QPointF a = shown(points_[0]), b = shown(points_[1]);
  switch (options_.type) {
    case RulerType::Length: {
      drawMeasureLine(painter, a, b);
      // Marks across both ends.
      const QLineF line(a, b);
      if (line.length() > 0) {
        // A perpendicular kTick long: for a line from (0, 0) to (10, 0) it is (0, 10) / 10 * 5 =
        // (0, 5), so the mark runs from (0, -5) to (0, 5).
        const QPointF n = QPointF(-line.dy(), line.dx()) / line.length() * kTick;
        drawMeasureLine(painter, a - n, a + n);
        drawMeasureLine(painter, b - n, b + n);
      }
      break;
    }
    case RulerType::Area: {
      const QPointF c(a.x(), b.y()), d(b.x(), a.y());
      for (const auto& [from, to] : {std::pair{a, c}, std::pair{c, b}, std::pair{b, d}, std::pair{d, a}})
        drawMeasureLine(painter, from, to);
      break;
    }
    case RulerType::Circle: {
      const double radius = QLineF(a, b).length();
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setBrush(Qt::NoBrush);
      // A 3-pixel white ring under a 1-pixel black one, so the circle shows on any picture.
      painter.setPen(QPen(Qt::white, 3));
      painter.drawEllipse(a, radius, radius);
      painter.setPen(QPen(Qt::black, 1));
      painter.drawEllipse(a, radius, radius);
      painter.restore();
      drawMeasureLine(painter, a, b);
      break;
    }
    case RulerType::Angle:
      drawMeasureLine(painter, b, a);
      // The second leg is hidden during the first drag, while points_[2] still sits on the vertex.
      if (phase_ != Phase::Dragging) drawMeasureLine(painter, b, shown(points_[2]));
      break;
  }
  if (const QStringList lines = values(); !lines.isEmpty()) drawLabel(painter, labelAnchor(), lines, view()->font());
}

}  // namespace lumo
