#pragma once
// The hand: dragging moves the picture under the view.
#include "engine/view/ViewTool.h"

namespace lumo {

class HandTool : public ViewTool {
 public:
  HandTool();
  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  QCursor cursor(const QPoint& at) const override;  // the hand closes while it drags
  void cancel() override { dragging_ = false; }
  bool dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
  QPoint last_;
};

}  // namespace lumo
