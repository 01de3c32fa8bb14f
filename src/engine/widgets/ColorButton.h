#pragma once
#include <QToolButton>

#include "engine/widgets/WidgetSeams.h"

namespace lumo {

// A button showing a colour as a swatch (a chessboard for "no colour"); a click asks the
// program for another colour through the injected function.
class ColorButton : public QToolButton {
  Q_OBJECT
 public:
  explicit ColorButton(AskColor askColor, QWidget* parent = nullptr);

  TColor color() const { return color_; }
  void setColor(TColor color);  // without colorChanged

 signals:
  void colorChanged(TColor color);

 private:
  void choose();

  AskColor askColor_;
  TColor color_ = clBlack;
};

}  // namespace lumo
