#include "engine/view/MarchingAnts.h"

#include <algorithm>
#include <cmath>

#include <QBrush>
#include <QImage>
#include <QPainter>

#include "engine/selection/SelectionOutline.h"

namespace lumo {
namespace {

constexpr int kDash = 4;  // view pixels of each colour along a line

// Diagonal stripes of black and white: a line drawn with them is dashed, the dashes
// held in place on the screen, so that pieces of the outline join up.
const QBrush& antsBrush() {
  static const QBrush brush = [] {
    QImage tile(2 * kDash, 2 * kDash, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
      for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, (x + y) / kDash % 2 ? 0xFFFFFFFF : 0xFF000000);
    return QBrush(tile);
  }();
  return brush;
}

}  // namespace

void MarchingAnts::setSelection(const SelectionMask* selection) {
  lines_.clear();
  if (selection && !selection->isEmpty()) lines_ = selectionOutline(*selection);
}

void MarchingAnts::paint(QPainter& painter, const ViewPlacement& placement, const QRect& rect) const {
  if (lines_.empty() || placement.size.isEmpty()) return;
  // A border maps to the view pixel it begins, kept on the picture (its far border
  // falls on its last pixel).
  const QRect picture(placement.origin, placement.size);
  auto toView = [&](int v, int origin, int first, int last) {
    return std::clamp(origin + int(std::lround(v * placement.scale)), first, last);
  };
  auto place = [&](const QLine& l) {
    return QLine(toView(l.x1(), placement.origin.x(), picture.left(), picture.right()),
                 toView(l.y1(), placement.origin.y(), picture.top(), picture.bottom()),
                 toView(l.x2(), placement.origin.x(), picture.left(), picture.right()),
                 toView(l.y2(), placement.origin.y(), picture.top(), picture.bottom()));
  };
  const QRect area = rect.intersected(picture);
  if (area.isEmpty()) return;
  std::vector<QLine> shown;
  for (const QLine& line : lines_) {
    const QLine v = place(line);
    if (QRect(v.p1(), v.p2()).normalized().intersects(area.adjusted(-1, -1, 1, 1))) shown.push_back(v);
  }
  if (shown.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(area, Qt::IntersectClip);
  painter.setPen(QPen(antsBrush(), 1, Qt::SolidLine, Qt::SquareCap));
  painter.drawLines(shown.data(), int(shown.size()));
  painter.restore();
}

}  // namespace lumo
