#pragma once
#include <cstdint>
#include <vector>

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace lumo {

// How a shape meets the selection so far.
enum class SelectionOp { Add, Subtract };

// The selection of a picture: one coverage byte a pixel over the picture's size, 0 not
// selected, 255 fully selected, in between partly (smooth edges, feathering), so an
// operation confined to it blends its result by the coverage. Shapes are drawn with
// smooth edges; adding keeps the larger coverage, subtracting removes a shape's coverage
// in proportion.
class SelectionMask {
 public:
  SelectionMask() = default;
  SelectionMask(int width, int height, uint8_t coverage = 0);
  // A mask of the coverage bytes `coverage` holds row by row (width x height of them).
  SelectionMask(int width, int height, std::vector<uint8_t>&& coverage);

  int width() const { return width_; }
  int height() const { return height_; }
  // Coverage of a pixel; 0 outside the mask.
  uint8_t at(int x, int y) const;
  const uint8_t* row(int y) const { return coverage_.data() + size_t(y) * size_t(width_); }
  uint8_t* mutableRow(int y) { return coverage_.data() + size_t(y) * size_t(width_); }

  void addRect(const QRect& rect, SelectionOp op = SelectionOp::Add);
  void addEllipse(const QRectF& bounds, SelectionOp op = SelectionOp::Add);
  // The polygon's inside by the non-zero winding rule; a lasso is a polygon of its points.
  void addPolygon(const std::vector<QPointF>& points, SelectionOp op = SelectionOp::Add);
  // Combines `shape`, a mask over the same picture (a magic wand's region), as a shape.
  void addMask(const SelectionMask& shape, SelectionOp op = SelectionOp::Add);
  void selectAll();
  void clear();
  void invert();

  // The smallest rectangle holding every pixel with some coverage; empty when none.
  QRect boundingBox() const;
  bool isEmpty() const;  // no pixel selected at all
  bool isFull() const;   // every pixel fully selected

 private:
  // Combines a coverage plane of the mask's size drawn with a shape.
  void combine(const std::vector<uint8_t>& shape, const QRect& area, SelectionOp op);

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> coverage_;
};

}  // namespace lumo
