/*
 * Holds a coverage plane, one byte per pixel from 0 (unselected) to 255 (fully selected), stored
 * row after row in one vector. Rectangles, ellipses and polygons each become a coverage patch over
 * the part of their bounds inside the mask, with ellipses and polygons drawn antialiased by Qt.
 * combineRow then merges each patch into the plane, either adding or subtracting. The queries read
 * the plane directly.
 */
#include "engine/selection/SelectionMask.h"

#include <algorithm>
#include <stdexcept>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "engine/pixels/ByteScan.h"

namespace lumo {
namespace {

// Add keeps the larger coverage. Subtract scales by the shape's uncovered share: m 200 and s 64
// give (200 × 191 + 127) / 255 = 150, and s 255 clears the pixel.
void combineRow(uint8_t* m, const uint8_t* s, int n, SelectionOp op) {
  for (int x = 0; x < n; ++x)
    m[x] = op == SelectionOp::Add ? std::max(m[x], s[x]) : uint8_t((m[x] * (255 - s[x]) + 127) / 255);
}

// Draws `path` with smooth edges into a coverage plane of the rectangle `area`.
std::vector<uint8_t> drawnCoverage(const QPainterPath& path, const QRect& area) {
  // Painting opaque black into an Alpha8 plane leaves 255 where the path covers a pixel and
  // partial values on its antialiased edges.
  QImage plane(area.size(), QImage::Format_Alpha8);
  plane.fill(0);
  QPainter painter(&plane);
  painter.setRenderHint(QPainter::Antialiasing);
  // Moves the path's picture coordinates onto the plane, whose origin is the area's corner.
  painter.translate(-area.topLeft());
  painter.fillPath(path, Qt::black);
  // Painting must end before the scanlines are read.
  painter.end();
  std::vector<uint8_t> coverage(size_t(area.width()) * size_t(area.height()));
  for (int y = 0; y < area.height(); ++y)
    std::copy_n(plane.constScanLine(y), area.width(), coverage.begin() + ptrdiff_t(y) * area.width());
  return coverage;
}

}  // namespace

SelectionMask::SelectionMask(int width, int height, uint8_t coverage) {
  // Zero sizes are accepted and give an empty plane.
  if (width < 0 || height < 0) throw std::invalid_argument("negative selection size");
  width_ = width, height_ = height;
  coverage_.assign(size_t(width) * size_t(height), coverage);
}

SelectionMask::SelectionMask(int width, int height, std::vector<uint8_t>&& coverage) {
  // The vector must hold exactly one byte per pixel.
  if (width < 0 || height < 0 || coverage.size() != size_t(width) * size_t(height))
    throw std::invalid_argument("selection size and coverage differ");
  width_ = width, height_ = height;
  coverage_ = std::move(coverage);
}

uint8_t SelectionMask::at(int x, int y) const {
  // Points outside the mask read as unselected.
  return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0 : coverage_[size_t(y) * size_t(width_) + size_t(x)];
}

// The area must lie inside the mask, and shape must hold area.width() × area.height() bytes in row
// order; every caller clips first.
void SelectionMask::combine(const std::vector<uint8_t>& shape, const QRect& area, SelectionOp op) {
  for (int y = 0; y < area.height(); ++y)
    combineRow(mutableRow(area.top() + y) + area.left(), shape.data() + size_t(y) * size_t(area.width()), area.width(), op);
}

void SelectionMask::addMask(const SelectionMask& shape, SelectionOp op) {
  // Masks of different sizes combine only over their common top-left part.
  const int w = std::min(width_, shape.width_), h = std::min(height_, shape.height_);
  for (int y = 0; y < h; ++y) combineRow(mutableRow(y), shape.row(y), w, op);
}

void SelectionMask::addRect(const QRect& rect, SelectionOp op) {
  // Normalising lets a rectangle with negative width or height select the same pixels.
  const QRect area = rect.normalized().intersected(QRect(0, 0, width_, height_));
  if (area.isEmpty()) return;
  combine(std::vector<uint8_t>(size_t(area.width()) * size_t(area.height()), 255), area, op);
}

void SelectionMask::addEllipse(const QRectF& bounds, SelectionOp op) {
  QPainterPath path;
  path.addEllipse(bounds.normalized());
  // Rounding outward includes the partly covered edge pixels.
  const QRect area = path.boundingRect().toAlignedRect().intersected(QRect(0, 0, width_, height_));
  if (!area.isEmpty()) combine(drawnCoverage(path, area), area, op);
}

void SelectionMask::addPolygon(const std::vector<QPointF>& points, SelectionOp op) {
  if (points.size() < 3) return;
  QPainterPath path;
  // With winding fill, self-overlapping loops of a polygon are filled instead of becoming holes.
  path.setFillRule(Qt::WindingFill);
  path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
  path.closeSubpath();
  const QRect area = path.boundingRect().toAlignedRect().intersected(QRect(0, 0, width_, height_));
  if (!area.isEmpty()) combine(drawnCoverage(path, area), area, op);
}

void SelectionMask::selectAll() { std::fill(coverage_.begin(), coverage_.end(), uint8_t(255)); }

void SelectionMask::clear() { std::fill(coverage_.begin(), coverage_.end(), uint8_t(0)); }

void SelectionMask::invert() {
  for (uint8_t& c : coverage_) c = uint8_t(255 - c);
}

QRect SelectionMask::boundingBox() const {
  // Starts from impossible extremes; right staying at -1 means that no pixel is selected.
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* r = row(y);
    const int first = firstOtherThan(r, 0, width_, 0);
    if (first == width_) continue;
    left = std::min(left, first);
    // The search starts at first, because the last selected pixel cannot lie before it.
    right = std::max(right, lastOtherThan(r, first, width_, 0));
    top = std::min(top, y);
    bottom = y;
  }
  // A QRect built from two corners includes both, so its width is right - left + 1.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A zero-sized mask counts as both empty and full.
bool SelectionMask::isEmpty() const {
  return std::all_of(coverage_.begin(), coverage_.end(), [](uint8_t c) { return c == 0; });
}

bool SelectionMask::isFull() const {
  return std::all_of(coverage_.begin(), coverage_.end(), [](uint8_t c) { return c == 255; });
}

}  // namespace lumo
