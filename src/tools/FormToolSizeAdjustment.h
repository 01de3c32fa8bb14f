#pragma once
// The pop-up tool-size adjuster of the painting tools: a slider for the width along the
// top, one for the height down the left, a link button between them that keeps the two
// equal, and a preview of the brush's outline.
#include <QImage>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

namespace lumo {

class TFormToolSizeAdjustment : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 159, kHeight = 148, kPreviewSize = 100;
  static constexpr int kMin = 1, kMax = 120, kPage = 25, kInitial = 35;

  explicit TFormToolSizeAdjustment(QWidget* parent = nullptr);

  // Opens under `EditWidth` with the sliders at the values of the two edit boxes and the
  // brush of `shape` (0 circle, 1 rectangle, 2 rounded rectangle) in the preview. When an
  // edit does not hold an integer, says so and stays closed.
  void Display(QLineEdit* EditWidth, QLineEdit* EditHeight, int shape = 0);
  void trkBrushWidthChange(int position);
  void trkBrushHeightChange(int position);
  void UpdateBrushPreview();

  QSlider* trkBrushWidth = nullptr;
  QSlider* trkBrushHeight = nullptr;
  QToolButton* btnLink = nullptr;
  QLabel* ievPreview = nullptr;
  QLineEdit* AssociatedEditWidth = nullptr;
  QLineEdit* AssociatedEditHeight = nullptr;
  bool SkipChange = false;

 private:
  void sliderMoved(QSlider* moved, QLineEdit* edit, QSlider* other, QLineEdit* otherEdit);
  int shape_ = 0;
};

// The outline of a brush of `width` x `height` pixels and `shape`, centred in a square
// picture of `size` pixels (shrunk to fit when larger), light on a dark ground.
QImage brushOutline(int width, int height, int shape, int size);

}  // namespace lumo
