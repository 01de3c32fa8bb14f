#pragma once
// The list of gradient directions, owner-drawn: each item shows a sample of the
// gradient between the list's two colours beside its caption. The brush page and the
// vector tools' pages each have one, drawn with their own colours.
#include <QComboBox>

#include "engine/layers/LayerTypes.h"

namespace lumo {

class GradientList : public QComboBox {
  Q_OBJECT
 public:
  GradientList(QWidget* parent, const char* name);
  void setColours(TColor first, TColor second);
  TColor firstColour() const { return first_; }
  TColor secondColour() const { return second_; }

 protected:
  // The chosen item shows its sample too.
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor first_ = clWhite, second_ = 0x00FFFF;
};

// The sample of gradient `direction` between the two colours, `size` pixels.
QImage gradientSample(int direction, TColor first, TColor second, QSize size);

}  // namespace lumo
