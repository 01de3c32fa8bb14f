/*
 * Takes a destroyed tool off its view and draws the tool's cursor at the view's device pixel
 * ratio.
 */
#include "engine/view/ViewTool.h"

#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"

namespace lumo {

ViewTool::~ViewTool() {
  if (view_) view_->forgetTool(this);
}

QCursor ViewTool::cursor(const QPoint&) const {
  return toolCursor(look.cursor, view_ ? view_->devicePixelRatioF() : 1.0);
}

}  // namespace lumo
