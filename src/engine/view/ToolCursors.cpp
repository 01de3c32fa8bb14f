#include "engine/view/ToolCursors.h"

#include <cmath>
#include <map>
#include <tuple>

#include <QPainter>
#include <QPainterPath>

namespace lumo {

namespace {

constexpr int kCursorSize = 32;  // device-independent pixels

// A crosshair of one-device-pixel-wide black lines (scaled to whole device pixels) in a
// white border, open at the centre so the point under it stays visible. Drawn with whole
// device pixels only, so no edge is blurred at any scale.
void drawCrosshair(QPainter& p, int size, double scale) {
  const int core = std::max(1, int(std::lround(scale)));
  const int c = size / 2 - core / 2;  // the first device pixel of the core across
  const int gap = int(std::lround(3 * scale)), end = int(std::lround(2 * scale));
  // The four arms along their length: from `end` to the gap and from the gap to the far end.
  const std::pair<int, int> arms[] = {{end, c - gap}, {c + core + gap, size - end}};
  auto across = [&](bool vertical, int a, int b, int widen) {
    return vertical ? QRect(c - widen, a - widen, core + 2 * widen, b - a + 2 * widen)
                    : QRect(a - widen, c - widen, b - a + 2 * widen, core + 2 * widen);
  };
  // The white borders first, so that none covers a black core.
  for (int widen : {core, 0})
    for (bool vertical : {true, false})
      for (const auto& [a, b] : arms) p.fillRect(across(vertical, a, b, widen), widen ? Qt::white : Qt::black);
}

// A magnifying glass: the lens and its handle, black in a white halo.
void drawMagnifier(QPainter& p, double s) {
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 1.6}}) {
    p.setPen(QPen(colour, width * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12) * s, 8 * s, 8 * s);
    p.setPen(QPen(colour, (width + 1.5) * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 18) * s, QPointF(28, 28) * s);
  }
}

// A hand seen from its back: four fingers over the palm and the thumb aside; closed, the
// fingers are curled down to the knuckles.
void drawHand(QPainter& p, double s, bool closed) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hand;
  const double fingerTop = closed ? 11 : 5;
  const double fingers[4][2] = {{8.5, fingerTop + 2}, {12.5, fingerTop}, {16.5, fingerTop + 0.5}, {20.5, fingerTop + 3}};
  for (const auto& [x, top] : fingers) hand.addRoundedRect(QRectF(x, top, 4, 16 - top + 4), 2, 2);
  hand.addRoundedRect(QRectF(8, 13, 16.5, 12), 4, 4);
  if (closed)
    hand.addRoundedRect(QRectF(4.5, 15, 6, 4), 2, 2);
  else
    hand.addRoundedRect(QRectF(3.5, 12, 4, 9), 2, 2);
  hand = hand.simplified();
  p.scale(s, s);
  p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  if (!closed) {
    // The gaps between the fingers.
    p.setPen(QPen(Qt::black, 0.9));
    for (double x : {12.5, 16.5, 20.5}) p.drawLine(QPointF(x, 14), QPointF(x, 18));
  }
}

}  // namespace

QPixmap toolCursorPixmap(int id, double devicePixelRatio, bool closed, QPoint* hotSpot) {
  if (id != crZoom && id != crHand && id != crCrosshair) return {};
  const double scale = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  const int size = int(std::lround(kCursorSize * scale));
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    switch (id) {
      case crZoom: drawMagnifier(p, scale); break;
      case crHand: drawHand(p, scale, closed); break;
      default: drawCrosshair(p, size, scale); break;
    }
  }
  if (hotSpot) {
    const int c = size / 2 - std::max(1, int(std::lround(scale))) / 2;
    *hotSpot = id == crZoom ? QPoint(12, 12) : QPoint(int(c / scale), int(c / scale));
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

QCursor toolCursor(int id, double devicePixelRatio, bool closed) {
  // Cursors are made once per look and scale; the same one set again changes nothing.
  static std::map<std::tuple<int, double, bool>, QCursor> made;
  const auto key = std::tuple{id, devicePixelRatio, closed};
  if (auto found = made.find(key); found != made.end()) return found->second;
  QPoint hotSpot;
  const QPixmap pixmap = toolCursorPixmap(id, devicePixelRatio, closed, &hotSpot);
  const QCursor cursor = pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, hotSpot.x(), hotSpot.y());
  made.emplace(key, cursor);
  return cursor;
}

}  // namespace lumo
