#pragma once
// The line tool: press, drag and release make a line layer from where the press was to
// where the release is, as one step; a click alone makes none. The end points of the
// selected line layers are dragged as with every point tool.
#include "engine/view/tools/PointTool.h"

namespace lumo {

class LineTool : public PointTool {
 public:
  static constexpr int kDragDistance = 3;  // view pixels before a press becomes a line

  LineTool();
  bool creating() const { return step_.active(); }

  void press(const ToolInput& input) override;
  void move(const ToolInput& input) override;
  void release(const ToolInput& input) override;
  bool wantsKey(int key, Qt::KeyboardModifiers) const override;
  bool keyPress(int key, Qt::KeyboardModifiers) override;
  void cancel() override;

 protected:
  bool isKind(const Layer& layer) const override;
  std::vector<QPointF> points(const Layer& layer) const override;
  void setPoints(Layer& layer, const std::vector<QPointF>& points) const override;
  void detaching() override { cancel(); }

 private:
  CreationStep step_;
  QPointF from_;
  QPoint pressView_;
  bool dragged_ = false;
};

}  // namespace lumo
