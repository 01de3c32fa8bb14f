/*
 * Creates a line layer by pressing, dragging and releasing, and otherwise leaves the dragging of
 * end points to PointTool. A press opens a creation step holding a new LineLayer with both ends at
 * the press point; moves beyond kDragDistance set the far end and redraw it; the release finishes
 * the step. A release without such a move, Escape, cancel and detaching all cancel the step.
 */
#include "engine/view/tools/LineTool.h"

#include <stdexcept>

#include "engine/layers/LayerGeometry.h"
#include "engine/render/VectorPoints.h"
#include "engine/view/ImageView.h"

namespace lumo {

LineTool::LineTool() = default;

bool LineTool::isKind(const Layer& layer) const { return layer.kind() == LayerKind::ielkLine; }

std::vector<QPointF> LineTool::points(const Layer& layer) const {
  // Converts between the layer's own end points and picture coordinates; the cast relies on isKind
  // having accepted the layer.
  const auto ends = linePicturePoints(static_cast<const LineLayer&>(layer));
  return {ends[0], ends[1]};
}

void LineTool::setPoints(Layer& layer, const std::vector<QPointF>& points) const {
  // points.at throws when fewer than two points are given.
  setLinePicturePoints(static_cast<LineLayer&>(layer), points.at(0), points.at(1));
}

void LineTool::press(const ToolInput& input) {
  // An empty stack, or a press while a line is being made, creates nothing.
  if (input.button != Qt::LeftButton || creating() || !stack() || stack()->isEmpty()) return;
  // A press that PointTool takes for an end point starts no line, nor does a step that fails to
  // begin.
  if (pressPoints(input) || !step_.begin(*view(), translate, creation, std::make_unique<LineLayer>())) return;
  from_ = input.image;
  pressView_ = input.view;
  dragged_ = false;
  setPoints(stack()->at(step_.index()), {from_, from_});
}

void LineTool::move(const ToolInput& input) {
  if (!creating()) return PointTool::move(input);
  // Past the threshold once, the line follows every move, even back inside it.
  if (!dragged_ && (input.view - pressView_).manhattanLength() < kDragDistance) return;
  dragged_ = true;
  Layer& line = stack()->at(step_.index());
  const QRectF before = layerPaintBounds(line);
  setPoints(line, {from_, input.image});
  redrawLayer(step_.index(), before);
}

void LineTool::release(const ToolInput& input) {
  if (!creating()) return PointTool::release(input);
  if (input.button != Qt::LeftButton) return;
  if (!dragged_) return cancel();  // a click alone makes no line
  // The release point sets the final end before the step finishes.
  move(input);
  step_.finish(*view(), creation);
}

bool LineTool::wantsKey(int key, Qt::KeyboardModifiers modifiers) const {
  return (key == Qt::Key_Escape && creating()) || PointTool::wantsKey(key, modifiers);
}

bool LineTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Escape && creating()) {
    cancel();
    return true;
  }
  return PointTool::keyPress(key, modifiers);
}

void LineTool::cancel() {
  // PointTool's own cancel runs first; any open creation step is then undone if a view remains.
  PointTool::cancel();
  if (view()) step_.cancel(*view(), creation);
}

}  // namespace lumo
