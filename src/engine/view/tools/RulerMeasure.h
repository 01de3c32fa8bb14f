#pragma once
// The ruler's arithmetic: lengths, areas and angles on the picture in pixels or in units
// of length, from the picture's resolution.
#include <QPointF>
#include <QRectF>
#include <QString>

namespace lumo {

enum class RulerType { Length = 0, Area = 1, Circle = 2, Angle = 3 };
enum class MeasureUnit { Pixels = 0, Millimeters = 1, Centimeters = 2, Inches = 3 };

// Pixels per inch across and down; a value that is not positive counts as 96.
struct Resolution {
  double x = 96, y = 96;
};

// The symbol written after a value in `unit`: "px", "mm", "cm", "in".
QString unitSymbol(MeasureUnit unit);
// A step of `d` picture pixels as a length in `unit`.
double measuredLength(const QPointF& d, MeasureUnit unit, Resolution dpi);
// The direction from `from` to `to` in degrees counter-clockwise from the picture's x
// axis (up is 90), in (-180, 180].
double lineAngle(const QPointF& from, const QPointF& to);
// The angle between the legs from `vertex` to `a` and to `b`, in [0, 180] degrees.
double legsAngle(const QPointF& vertex, const QPointF& a, const QPointF& b);

struct RectMeasure {
  double width = 0, height = 0, area = 0;  // area in unit²
};
RectMeasure measureRect(const QRectF& rect, MeasureUnit unit, Resolution dpi);

// A circle about `centre` through `edge`.
struct CircleMeasure {
  double diameter = 0, circumference = 0, area = 0;
};
CircleMeasure measureCircle(const QPointF& centre, const QPointF& edge, MeasureUnit unit, Resolution dpi);

}  // namespace lumo
