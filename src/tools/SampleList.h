#pragma once
// A list whose items are drawn as a sample beside their caption (the shapes as outlines,
// the pen styles, the line ends); the chosen item shows its sample too.
#include <functional>

#include <QComboBox>
#include <QImage>

namespace lumo {

class SampleList : public QComboBox {
  Q_OBJECT
 public:
  // Draws item `row`'s sample into `size` pixels.
  using Sample = std::function<QImage(int row, QSize size)>;
  SampleList(QWidget* parent, const char* name, Sample sample, QSize sampleSize);

  QImage sample(int row) const { return sample_(row, sampleSize_); }
  QSize sampleSize() const { return sampleSize_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Sample sample_;
  QSize sampleSize_;
};

// The samples of the vector tools' lists, black on white: shape `row`'s outline, a
// stroke in pen style `row`, and a line ending in end shape `row`.
QImage shapeSample(int row, QSize size);
QImage penStyleSample(int row, QSize size);
QImage lineEndSample(int row, QSize size);

}  // namespace lumo
