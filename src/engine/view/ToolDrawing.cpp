/*
 * Helpers that draw the tools' marks over the view and size the boxes those marks need. Each
 * drawing function saves the painter, sets its own pen, brush and hints, draws, and then restores,
 * so the caller's painter state is never changed. The label and the hint each come as a pair: one
 * function measures the box from the font's metrics and one paints it. drawLabel calls labelRect
 * itself, so a caller that reserves or repaints labelRect's area covers exactly what is painted.
 * strokeArea gives the region to repaint for a straight stroke.
 */
#include "engine/view/ToolDrawing.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

namespace lumo {

namespace {

constexpr int kLabelPadding = 4;
constexpr int kLabelGap = 10;  // between the anchor and the label
constexpr int kHintMargin = 8;

// Antialiasing is off so each dot covers whole pixels. RasterOp_NotDestination ignores the pen's
// colour and inverts the pixel beneath. Pen width 0 is a cosmetic pen, one pixel wide whatever the
// painter's transform.
void invertingDots(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
}

}  // namespace

void drawInvertedOutline(QPainter& painter, const QPolygonF& outline) {
  painter.save();
  invertingDots(painter);
  painter.drawPolygon(outline);
  painter.restore();
}

void drawInvertedLine(QPainter& painter, const QPointF& from, const QPointF& to) {
  painter.save();
  invertingDots(painter);
  painter.drawLine(from, to);
  painter.restore();
}

void drawGrip(QPainter& painter, const QPointF& centre) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  // The radius is shrunk by half a pixel because the one-pixel rim is centred on the path. With
  // kGripRadius 5 the path has radius 4.5 and the rim spans 4 to 5, so the grip stays inside the
  // radius it is caught at.
  painter.drawEllipse(centre, kGripRadius - 0.5, kGripRadius - 0.5);
  painter.restore();
}

void drawMeasureLine(QPainter& painter, const QPointF& from, const QPointF& to) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The 3-pixel white pass goes first and the 1-pixel black pass over it, which leaves one white
  // pixel on each side of the black line.
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(from, to);
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(from, to);
  painter.restore();
}

QRect labelRect(const QPointF& anchor, const QStringList& lines, const QFont& font) {
  const QFontMetrics metrics(font);
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  // The height is one font height per line. An empty list gives a box of only the padding, 8 by 8.
  const int height = metrics.height() * int(lines.size());
  return QRect(int(anchor.x()) + kLabelGap, int(anchor.y()) + kLabelGap, width + 2 * kLabelPadding,
               height + 2 * kLabelPadding);
}

void drawLabel(QPainter& painter, const QPointF& anchor, const QStringList& lines, const QFont& font) {
  const QRect box = labelRect(anchor, lines, font);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 190));
  painter.drawRect(box);
  painter.setFont(font);
  painter.setPen(Qt::white);
  const QFontMetrics metrics(font);
  // drawText takes a baseline, so the first line sits at top + padding + ascent and each later
  // line one font height lower.
  int y = box.top() + kLabelPadding + metrics.ascent();
  for (const QString& line : lines) {
    painter.drawText(box.left() + kLabelPadding, y, line);
    y += metrics.height();
  }
  painter.restore();
}

QRect hintBox(const QString& hint, const QFont& font, const QRect& area) {
  const QFontMetrics metrics(font);
  // Wrapping happens at the area's width less four margins, so an area 400 wide wraps at 368. The
  // width is kept at least 1 so a tiny area still measures, and a height of 10000 leaves room for
  // many wrapped lines.
  const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, area.width() - 4 * kHintMargin), 10000),
                                          Qt::TextWordWrap, hint);
  return QRect(area.left() + kHintMargin, area.top() + kHintMargin, text.width() + 2 * kLabelPadding + 1,
               text.height() + 2 * kLabelPadding + 1);
}

void drawHint(QPainter& painter, const QRect& box, const QString& hint, const QFont& font) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(255, 255, 255, 90));
  painter.setBrush(QColor(32, 34, 36, 215));
  // The half-pixel inset puts the antialiased one-pixel border on pixel centres, inside the box.
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(box.adjusted(kLabelPadding, kLabelPadding, -kLabelPadding, -kLabelPadding), Qt::TextWordWrap, hint);
  painter.restore();
}

QRegion strokeArea(const QPointF& from, const QPointF& to, int halfWidth) {
  // Pieces of about 32 pixels each: their boxes hug a slanted stroke closely enough.
  const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
  // There is one piece per 32 pixels of length, from 1 to 8. A length of 0 gives 1 piece, 100
  // gives 4, and 500 would give 16 but is clamped to 8.
  const int pieces = std::clamp(int(length / 32) + 1, 1, 8);
  QRegion area;
  for (int i = 0; i < pieces; ++i) {
    const QPointF a = from + (to - from) * (double(i) / pieces), b = from + (to - from) * (double(i + 1) / pieces);
    // Each piece's box is rounded outward to whole pixels and grown by halfWidth on every side.
    // The union of these boxes covers the stroke's width at any slant.
    area += QRectF(a, b).normalized().toAlignedRect().adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth);
  }
  return area;
}

}  // namespace lumo
