/*
 * Pans the view. A left press records the viewport point, and each move scrolls by the distance
 * since the last point; the closed-hand cursor shows while dragging.
 */
#include "engine/view/tools/HandTool.h"

#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"

namespace lumo {

HandTool::HandTool() {
  look.cursor = crHand;
  look.menus = ievViewing;
}

void HandTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton) return;
  dragging_ = true;
  last_ = input.view;
}

void HandTool::move(const ToolInput& input) {
  if (!dragging_ || !view()) return;
  // The picture follows the mouse.
  view()->scrollBy(last_ - input.view);
  last_ = input.view;
}

void HandTool::release(const ToolInput& input) {
  if (input.button == Qt::LeftButton) dragging_ = false;
}

QCursor HandTool::cursor(const QPoint&) const {
  return toolCursor(look.cursor, view() ? view()->devicePixelRatioF() : 1.0, dragging_);
}

}  // namespace lumo
