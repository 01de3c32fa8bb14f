#pragma once
// The hue/saturation/value picker of the colour selector: a square of the current hue
// (saturation across, value upwards) beside a bar of every hue. It holds the current
// colour both as red, green, blue 0 ... 255 and as hue 0 ... 359 with saturation and
// value 0 ... 99; whichever was set last is exact and the other follows from it.
#include <QImage>
#include <QWidget>

#include "engine/layers/LayerTypes.h"

namespace lumo {

class ColorSelHsvBox : public QWidget {
  Q_OBJECT
 public:
  explicit ColorSelHsvBox(QWidget* parent = nullptr);

  int red() const { return r_; }
  int green() const { return g_; }
  int blue() const { return b_; }
  int hue() const { return h_; }
  int sat() const { return s_; }
  int val() const { return v_; }
  TColor color() const { return rgbColor(uint8_t(r_), uint8_t(g_), uint8_t(b_)); }

  // Each clamps its values to their ranges and reports the change. A grey keeps the hue
  // the picker had, and black its saturation, since they have none of their own.
  void setRGB(int r, int g, int b);
  void setColor(TColor color) { setRGB(colorRed(color), colorGreen(color), colorBlue(color)); }
  void setHue(int h);
  void setSatVal(int s, int v);

  QSize sizeHint() const override { return {236, 206}; }

 signals:
  void changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect square() const;
  QRect hueBar() const;
  void rgbFromHsv();
  void drag(QPoint at);
  void renderSquare();

  int r_ = 0, g_ = 0, b_ = 0;
  int h_ = 0, s_ = 0, v_ = 0;
  enum class Dragging { None, Square, Hue } dragging_ = Dragging::None;
  QImage square_;  // the saturation/value square of hue h_ at the widget's size
  int squareHue_ = -1;
};

}  // namespace lumo
