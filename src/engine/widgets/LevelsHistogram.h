#pragma once
#include <array>
#include <cstdint>

#include <QWidget>

class QPainterPath;
class QRectF;

namespace lumo {

// A histogram as a shape standing on the bottom of `area`, its tallest level reaching
// the top; empty when no pixel was counted.
QPainterPath histogramShape(const std::array<uint32_t, 256>& counts, const QRectF& area);

// The histogram of the levels page with the three input markers under it: shadow,
// midtone and highlight. Dragging a marker reports its new value; the midtone marker
// sits at the input level that the midtone gamma maps to the middle of the output.
class LevelsHistogram : public QWidget {
  Q_OBJECT
 public:
  enum Marker { Shadow, Midtone, Highlight };

  explicit LevelsHistogram(QWidget* parent = nullptr);
  void setHistogram(const std::array<uint32_t, 256>& counts);
  // Shadow and highlight levels 0 ... 255, midtone in hundredths (LEVELS_MIDTONE).
  void setLevels(int shadow, int midtone, int highlight);

  // Where a marker's tip is drawn.
  QPointF markerTip(Marker marker) const;

  QSize sizeHint() const override { return {300, 110}; }
  QSize minimumSizeHint() const override { return {160, 90}; }

 signals:
  void markerMoved(lumo::LevelsHistogram::Marker marker, int value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF bars() const;
  double levelX(double level) const;
  double midtoneLevel() const;
  void drag(double x);

  std::array<uint32_t, 256> histogram_{};
  int shadow_ = 0, midtone_ = 100, highlight_ = 255;
  int dragged_ = -1;
};

}  // namespace lumo
