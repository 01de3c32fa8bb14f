#include "engine/view/ViewFrame.h"

#include <cstring>

#include <QPainter>

namespace lumo {

namespace {

// A paint of many small rectangles is drawn as their bounding box: one composition of a
// slightly larger area costs less than many small ones.
constexpr int kMaxPaintRects = 8;

}  // namespace

void ViewFrame::resize(const QSize& size) {
  if (size == image_.size()) return;
  image_ = size.isEmpty() ? QImage() : QImage(size, QImage::Format_ARGB32_Premultiplied);
  invalidateAll();
}

void ViewFrame::scroll(int dx, int dy) {
  const int w = image_.width(), h = image_.height();
  if (image_.isNull() || (dx == 0 && dy == 0)) return;
  if (std::abs(dx) >= w || std::abs(dy) >= h) {
    invalidateAll();
    return;
  }
  // Rows are moved in the order that never overwrites one still to be moved.
  const int rows = h - std::abs(dy), bytes = (w - std::abs(dx)) * 4;
  const int fromX = dx < 0 ? -dx : 0, toX = dx > 0 ? dx : 0;
  for (int i = 0; i < rows; ++i) {
    const int y = dy > 0 ? rows - 1 - i : i;
    const int from = dy > 0 ? y : y - dy, to = dy > 0 ? y + dy : y;
    std::memmove(image_.scanLine(to) + toX * 4, image_.constScanLine(from) + fromX * 4, size_t(bytes));
  }
  stale_.translate(dx, dy);
  kept_.translate(dx, dy);
  QRegion uncovered(image_.rect());
  uncovered -= QRect(toX, dy > 0 ? dy : 0, w - std::abs(dx), rows);
  stale_ = (stale_ + uncovered) & QRegion(image_.rect());
}

void ViewFrame::show(QPainter& painter, const QRegion& area,
                     const std::function<void(QPainter&, const QRect&)>& draw) {
  const QRegion due = area - (kept_ - stale_);
  kept_ -= area;
  if (!due.isEmpty()) {
    QPainter frame(&image_);
    if (due.rectCount() > kMaxPaintRects) {
      const QRect box = due.boundingRect();
      draw(frame, box);
      stale_ -= box;
    } else {
      for (const QRect& r : due) draw(frame, r);
      stale_ -= due;
    }
  }
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& r : area) painter.drawImage(r.topLeft(), image_, r);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace lumo
