/*
 * Drives the clone session. A first press only records the source point. The next press fixes the
 * offset from target to source and hands it to the brush, and every stroke after that reuses it
 * through PaintTool. The cross follows the pointer by that offset. Each change to source, offset
 * or pointer goes through moveMark so that both the old and new cross areas are redrawn. Escape
 * between strokes and detaching end the session by clearing source and offset.
 */
#include "engine/view/tools/CloneTool.h"

#include <QPainter>

#include "engine/view/ImageView.h"

namespace lumo {

namespace {

constexpr double kMark = 7;  // the source cross's arm, view pixels

}  // namespace

CloneTool::CloneTool() { setCaption(QStringLiteral("Clone")); }

std::optional<QPointF> CloneTool::shownSource() const {
  // Once the offset is fixed, the cross sits at pointer plus offset: a pointer at (100,50) with
  // offset (-30,20) shows it at (70,70). Before the first stroke it stays at the picked source.
  if (offset_ && pointer_) return *pointer_ + *offset_;
  return source_;
}

QRect CloneTool::markArea() const {
  const std::optional<QPointF> at = shownSource();
  if (!at || !view()) return {};
  const QPointF v = view()->imageToView(*at);
  // Three view pixels past the arm cover the white 3-pixel pen's width and its antialiased edge.
  const double reach = kMark + 3;
  return QRectF(v.x() - reach, v.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
}

void CloneTool::moveMark(const std::function<void()>& change) {
  // The area is taken before and after the change, so the cross is erased where it was and drawn
  // where it now is.
  const QRect before = markArea();
  change();
  if (view()) view()->redrawOverlay(QRegion(before) + markArea());
}

void CloneTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || painting() || !view()) return;
  if (!source_) {
    moveMark([&] { source_ = input.image; });
    emit view()->userInteraction(UserInteraction::ieiCloneStart, 0);
    return;
  }
  // Only the session's first stroke sets the offset; later presses keep it, so every stroke copies
  // from the same relative place.
  if (!offset_) offset_ = *source_ - input.image;
  brush().fill = BrushFill::Clone;
  brush().cloneOffset = *offset_;
  moveMark([&] { pointer_ = input.image; });
  PaintTool::press(input);
}

void CloneTool::move(const ToolInput& input) {
  moveMark([&] { pointer_ = input.image; });
  PaintTool::move(input);
}

bool CloneTool::wantsKey(int key, Qt::KeyboardModifiers modifiers) const {
  return PaintTool::wantsKey(key, modifiers) || (key == Qt::Key_Escape && inSession());
}

bool CloneTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  // During a stroke, Escape falls through to PaintTool, which puts back that stroke; only between
  // strokes does it end the session.
  if (key == Qt::Key_Escape && !painting() && inSession()) {
    endSession();
    return true;
  }
  return PaintTool::keyPress(key, modifiers);
}

void CloneTool::endSession() {
  if (!inSession()) return;
  moveMark([&] {
    source_.reset();
    offset_.reset();
  });
  if (view()) emit view()->userInteraction(UserInteraction::ieiCloneCanceled, 0);
}

void CloneTool::detaching() {
  PaintTool::detaching();
  endSession();
  // Once detached, the tool no longer follows the pointer, so its last position is forgotten as
  // well.
  pointer_.reset();
}

void CloneTool::paintOverlay(QPainter& painter) const {
  PaintTool::paintOverlay(painter);
  const std::optional<QPointF> at = shownSource();
  if (!at || !view()) return;
  const QPointF v = view()->imageToView(*at);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A wide white line is drawn first, then a 1-pixel black line over it, so the cross shows on
  // both light and dark pictures.
  for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
    painter.setPen(QPen(colour, colour == Qt::white ? 3 : 1));
    painter.drawLine(v - QPointF(kMark, kMark), v + QPointF(kMark, kMark));
    painter.drawLine(v - QPointF(kMark, -kMark), v + QPointF(kMark, -kMark));
  }
  painter.restore();
}

}  // namespace lumo
