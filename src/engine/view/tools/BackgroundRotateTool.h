#pragma once
// Turning the background with the mouse: a drag turns it about its centre by the angle
// the mouse sweeps around that centre, the background alone shown turning over the view;
// the release applies the turn as one step, the canvas grown to hold the whole turned
// picture with transparent corners and the other layers kept where they were on it.
// Escape during the drag drops the turn.
#include <functional>

#include <QImage>
#include <QPointF>

#include "engine/view/ViewTool.h"

namespace lumo {

class BackgroundRotateTool : public ViewTool {
 public:
  BackgroundRotateTool();

  // Whether a drag is turning the picture, and by how many degrees clockwise.
  bool rotating() const { return rotating_; }
  double angle() const { return angle_; }

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void paintOverlay(QPainter& painter) const override;
  QCursor cursor(const QPoint& at) const override;
  void cancel() override;

  // Told when a released turn could not be made (too large for the memory); the picture
  // is then as it was.
  std::function<void()> turnFailed;

 protected:
  void detaching() override;

 private:
  QPointF centre() const;  // of the background, picture coordinates
  double sweep(const QPointF& image) const;  // degrees from the press, clockwise

  bool rotating_ = false;
  double angle_ = 0;
  double pressAngle_ = 0;
  QImage preview_;  // the picture reduced near the scale it is shown at
};

}  // namespace lumo
