#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <QWidget>

#include "engine/effects/ToneCurve.h"

namespace lumo {

// The colour curve drawn over the picture's histogram, edited with the mouse: a click
// away from the points adds one there, dragging moves a point between its neighbours,
// a right click removes one (two always stay). Levels run 0 ... 255 left to right and
// bottom to top.
class CurveEditor : public QWidget {
  Q_OBJECT
 public:
  explicit CurveEditor(QWidget* parent = nullptr);

  const std::vector<CurvePoint>& points() const { return points_; }
  void setPoints(std::vector<CurvePoint> points);  // without pointsChanged
  void setHistogram(const std::array<uint32_t, 256>& counts);

  // Where the levels (x, y) are drawn, and the levels drawn at a widget position.
  QPointF toWidget(CurvePoint point) const;
  CurvePoint toLevels(QPointF position) const;

  QSize sizeHint() const override { return {240, 240}; }
  QSize minimumSizeHint() const override { return {160, 160}; }

 signals:
  void pointsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF plot() const;
  int pointAt(QPointF position) const;  // -1: none near
  void moveDragged(QPointF position);

  std::vector<CurvePoint> points_{{0, 0}, {255, 255}};
  std::array<uint32_t, 256> histogram_{};
  int dragged_ = -1;
};

}  // namespace lumo
