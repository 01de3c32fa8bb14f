#pragma once
#include <QWidget>

namespace lumo {

class ImageView;

// One ruler of a view: ticks and numbers in picture pixels that follow the view's zoom
// and scroll. The horizontal band also covers the corner above the vertical one.
class RulerBand : public QWidget {
  Q_OBJECT
 public:
  RulerBand(Qt::Orientation orientation, ImageView* view);

  // The distance between numbered ticks, in picture pixels (1, 2, 5, 10, 20, 50, ...),
  // the smallest that leaves at least `minimumGap` view pixels between them at `scale`.
  static int majorStep(double scale, int minimumGap);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  ImageView* view_;
};

}  // namespace lumo
