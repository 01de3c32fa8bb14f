#pragma once
// The zoom: a click zooms in at the mouse (out with the right button or with Shift), or a
// rubber band drawn over the picture is zoomed to fill the view.
#include <QRect>

#include "engine/view/ViewTool.h"

namespace lumo {

struct ZoomOptions {
  enum Mode { ZoomInOut, SelectZoomArea };
  Mode mode = ZoomInOut;
};

class ZoomTool : public ViewTool {
 public:
  static constexpr double kClickStep = 1.5;  // zoom factor of one click
  static constexpr int kMinBand = 4;         // view pixels: a smaller band is a click

  ZoomTool();
  ZoomOptions options;

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  void cancel() override;
  // The rubber band being drawn (viewport coordinates); empty when none is.
  QRect band() const { return banding_ ? QRect(from_, to_).normalized() : QRect(); }

 private:
  void clickZoom(const ToolInput& input, bool out);
  void redrawBand(const QRect& before);

  bool banding_ = false;
  QPoint from_, to_;
};

}  // namespace lumo
