/*
 * Turns steps in picture pixels into lengths in a unit, scaling each axis by its own resolution,
 * and builds rectangle and circle measures on measuredLength. Angles are computed on picture
 * coordinates alone.
 */
#include "engine/view/tools/RulerMeasure.h"

#include <cmath>
#include <numbers>

namespace lumo {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// A resolution that is not finite, or not positive, counts as 96.
double perInch(double dpi) { return std::isfinite(dpi) && dpi > 0 ? dpi : 96.0; }

// Inches per picture pixel, across or down, times the unit's length of an inch.
double unitsPerInch(MeasureUnit unit) {
  switch (unit) {
    case MeasureUnit::Millimeters: return kMillimetresPerInch;
    case MeasureUnit::Centimeters: return kMillimetresPerInch / 10;
    case MeasureUnit::Inches: return 1;
    case MeasureUnit::Pixels: break;
  }
  // Pixels never reaches this function, because measuredLength returns before it.
  return 0;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

QString unitSymbol(MeasureUnit unit) {
  switch (unit) {
    case MeasureUnit::Millimeters: return QStringLiteral("mm");
    case MeasureUnit::Centimeters: return QStringLiteral("cm");
    case MeasureUnit::Inches: return QStringLiteral("in");
    case MeasureUnit::Pixels: break;
  }
  return QStringLiteral("px");
}

double measuredLength(const QPointF& d, MeasureUnit unit, Resolution dpi) {
  if (unit == MeasureUnit::Pixels) return std::hypot(d.x(), d.y());
  // Each axis by its own resolution, then the length of the step.
  const double k = unitsPerInch(unit);
  // A step of (96, 0) at 96 dpi in millimetres: 96 / 96 * 25.4 = 25.4 mm.
  return std::hypot(d.x() / perInch(dpi.x) * k, d.y() / perInch(dpi.y) * k);
}

double lineAngle(const QPointF& from, const QPointF& to) {
  if (from == to) return 0;
  // Picture y grows downwards; up counts as positive.
  return degrees(std::atan2(from.y() - to.y(), to.x() - from.x()));
}

double legsAngle(const QPointF& vertex, const QPointF& a, const QPointF& b) {
  const QPointF u = a - vertex, v = b - vertex;
  if (u.isNull() || v.isNull()) return 0;
  // atan2 of the cross product's size and the dot product gives [0, 180] directly: legs (1, 0) and
  // (0, 1) give 90.
  return degrees(std::atan2(std::abs(u.x() * v.y() - u.y() * v.x()), u.x() * v.x() + u.y() * v.y()));
}

RectMeasure measureRect(const QRectF& rect, MeasureUnit unit, Resolution dpi) {
  const QRectF r = rect.normalized();
  RectMeasure m;
  m.width = measuredLength(QPointF(r.width(), 0), unit, dpi);
  m.height = measuredLength(QPointF(0, r.height()), unit, dpi);
  // The area is width times height in the unit, so each side uses its own axis resolution.
  m.area = m.width * m.height;
  return m;
}

CircleMeasure measureCircle(const QPointF& centre, const QPointF& edge, MeasureUnit unit, Resolution dpi) {
  const double radius = measuredLength(edge - centre, unit, dpi);
  // The radius is measured along the direction to `edge`, so with unequal resolutions the result
  // depends on which way the edge lies.
  return {2 * radius, 2 * std::numbers::pi * radius, std::numbers::pi * radius * radius};
}

}  // namespace lumo
