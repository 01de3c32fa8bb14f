#pragma once
// What the tools draw over the picture, in one look: layer boxes and rubber bands as
// dotted lines that invert what lies under them, round grips, measures with their values
// in a label, and the view's hint.
#include <QFont>
#include <QPolygonF>
#include <QRect>
#include <QStringList>

class QPainter;

namespace lumo {

inline constexpr int kGripRadius = 5;  // view pixels, as the grips are drawn and caught

// A closed outline (a layer's box, a rubber band) dotted, one pixel wide, each dot
// inverting the pixel under it, so it shows on any picture.
void drawInvertedOutline(QPainter& painter, const QPolygonF& outline);
void drawInvertedLine(QPainter& painter, const QPointF& from, const QPointF& to);
// A grip: a white disc with a black rim.
void drawGrip(QPainter& painter, const QPointF& centre);
// A measuring line: black, one pixel wide, in a white halo.
void drawMeasureLine(QPainter& painter, const QPointF& from, const QPointF& to);
// Where a label of `lines` is drawn beside `anchor`, and the label itself: white text on
// a dark box.
QRect labelRect(const QPointF& anchor, const QStringList& lines, const QFont& font);
void drawLabel(QPainter& painter, const QPointF& anchor, const QStringList& lines, const QFont& font);

// The hint's box in the top left corner of `area`, and the hint drawn in it.
QRect hintBox(const QString& hint, const QFont& font, const QRect& area);
void drawHint(QPainter& painter, const QRect& box, const QString& hint, const QFont& font);

// The view pixels a straight stroke from `from` to `to`, `halfWidth` pixels to either
// side, covers: a few rectangles along it rather than its whole bounding box.
QRegion strokeArea(const QPointF& from, const QPointF& to, int halfWidth);

}  // namespace lumo
