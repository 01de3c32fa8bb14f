#include "app/FramelessWindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "app/TitleBar.h"

namespace lumo {
namespace {

// The geometry `start` takes when `edges` are dragged by `delta`, kept within the
// window's size limits; the edges not dragged stay where they are.
QRect resizedGeometry(QRect start, Qt::Edges edges, const QPoint& delta, const QSize& minimum,
                      const QSize& maximum) {
  const int minWidth = std::max(1, minimum.width());
  const int maxWidth = std::max(minWidth, maximum.width());
  const int minHeight = std::max(1, minimum.height());
  const int maxHeight = std::max(minHeight, maximum.height());
  QRect g = start;
  if (edges & Qt::LeftEdge)
    g.setLeft(start.right() + 1 - std::clamp(start.width() - delta.x(), minWidth, maxWidth));
  else if (edges & Qt::RightEdge)
    g.setWidth(std::clamp(start.width() + delta.x(), minWidth, maxWidth));
  if (edges & Qt::TopEdge)
    g.setTop(start.bottom() + 1 - std::clamp(start.height() - delta.y(), minHeight, maxHeight));
  else if (edges & Qt::BottomEdge)
    g.setHeight(std::clamp(start.height() + delta.y(), minHeight, maxHeight));
  return g;
}

Qt::CursorShape cursorFor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical) {
    const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

FramelessWindow::FramelessWindow(QWidget* window, TitleBar* titleBar)
    : QObject(window), window_(window), titleBar_(titleBar) {
  window_->installEventFilter(this);
  titleBar_->installEventFilter(this);
  menuBar_ = titleBar_->menuBar();
  menuBar_->installEventFilter(this);
  attachToWindowHandle();
  setEnabled(true);
}

void FramelessWindow::setEnabled(bool on) {
  enabled_ = on;
  if (!on) {
    endDrag();
    if (edgeCursor_ && handle_)
      handle_->unsetCursor();
    edgeCursor_ = false;
    return;
  }
  if (!window_->windowFlags().testFlag(Qt::FramelessWindowHint)) {
    // New flags hide a shown window; show it again as it was.
    const bool shown = window_->isVisible();
    window_->setWindowFlag(Qt::FramelessWindowHint, true);
    if (shown)
      window_->show();
  }
}

Qt::Edges FramelessWindow::edgesAt(const QPoint& pos) const {
  if (!enabled_ || (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    return {};
  const QRect r = window_->rect();
  if (!r.contains(pos))
    return {};
  Qt::Edges edges;
  if (pos.x() < kResizeBorder)
    edges |= Qt::LeftEdge;
  else if (pos.x() >= r.width() - kResizeBorder)
    edges |= Qt::RightEdge;
  if (pos.y() < kResizeBorder)
    edges |= Qt::TopEdge;
  else if (pos.y() >= r.height() - kResizeBorder)
    edges |= Qt::BottomEdge;
  return edges;
}

bool FramelessWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    // The platform window comes and goes with showing and with changed window flags.
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
      attachToWindowHandle();
    return false;
  }
  if (watched == handle_)
    return handleWindowMouse(event);
  // Compared with the pointers kept at the start: while the title bar is being destroyed
  // its events still arrive, and it must not be asked for its menu bar then.
  if (watched == titleBar_ || watched == menuBar_)
    return handleTitleBarMouse(static_cast<QWidget*>(watched), event);
  return false;
}

void FramelessWindow::attachToWindowHandle() {
  QWindow* handle = window_->windowHandle();
  if (handle == handle_)
    return;
  if (handle_)
    handle_->removeEventFilter(this);
  handle_ = handle;
  edgeCursor_ = false;
  if (handle_)
    handle_->installEventFilter(this);
}

// Mouse events of the whole window, before any widget sees them: the edges, and the
// drag that a press on the title bar began.
bool FramelessWindow::handleWindowMouse(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    if (edgeCursor_ && drag_ != Drag::Resizing) {
      handle_->unsetCursor();
      edgeCursor_ = false;
    }
    return false;
  }
  if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress &&
      event->type() != QEvent::MouseButtonRelease)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  const QPoint pos = mouse->position().toPoint();

  if (drag_ != Drag::None) {
    if (event->type() == QEvent::MouseButtonRelease || !(mouse->buttons() & Qt::LeftButton)) {
      const bool wasDragging = drag_ != Drag::Pending;
      endDrag();
      if (edgeCursor_)
        updateCursor(pos);
      return wasDragging;
    }
    if (event->type() != QEvent::MouseMove)
      return true;
    if (drag_ == Drag::Pending) {
      if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance())
        return true;
      beginMove();
    }
    if (drag_ == Drag::Moving)
      window_->move(startGeometry_.topLeft() + global - pressGlobal_);
    else if (drag_ == Drag::Resizing)
      window_->setGeometry(resizedGeometry(startGeometry_, dragEdges_, global - pressGlobal_,
                                           window_->minimumSize(), window_->maximumSize()));
    return true;
  }

  if (event->type() == QEvent::MouseMove) {
    if (mouse->buttons() != Qt::NoButton)
      return false;
    // The border is the frame's: the widgets under it would put their own cursor back.
    updateCursor(pos);
    return edgeCursor_;
  }
  if (event->type() != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton)
    return false;
  const Qt::Edges edges = edgesAt(pos);
  if (!edges)
    return false;
  if (!handle_->startSystemResize(edges)) {
    drag_ = Drag::Resizing;
    dragEdges_ = edges;
    pressGlobal_ = global;
    startGeometry_ = window_->geometry();
  }
  return true;
}

// Presses and double clicks on the empty parts of the title bar and its menu bar.
bool FramelessWindow::handleTitleBarMouse(QWidget* receiver, QEvent* event) {
  if (!enabled_)
    return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    if (drag_ == Drag::Pending)
      endDrag();
    return false;
  }
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton || !titleBar_->isDragArea(receiver, mouse->position().toPoint()))
    return false;
  if (QWidget* grabber = QWidget::mouseGrabber())
    grabber->releaseMouse();
  if (event->type() == QEvent::MouseButtonDblClick) {
    endDrag();
    titleBar_->toggleMaximized();
    return true;
  }
  // The move starts once the mouse really moves, so that a double click stays a click.
  drag_ = Drag::Pending;
  pressGlobal_ = mouse->globalPosition().toPoint();
  startGeometry_ = window_->geometry();
  return true;
}

void FramelessWindow::beginMove() {
  if (handle_ && handle_->startSystemMove()) {
    endDrag();
    return;
  }
  // A maximised window stays put rather than slide off its screen.
  if (window_->isMaximized()) {
    endDrag();
    return;
  }
  drag_ = Drag::Moving;
}

void FramelessWindow::updateCursor(const QPoint& pos) {
  if (!handle_)
    return;
  if (const Qt::Edges edges = edgesAt(pos)) {
    handle_->setCursor(cursorFor(edges));
    edgeCursor_ = true;
  } else if (edgeCursor_) {
    // Back to the cursor of the widget under the mouse.
    const QWidget* under = window_->childAt(pos);
    handle_->setCursor((under ? under : window_)->cursor());
    edgeCursor_ = false;
  }
}

void FramelessWindow::endDrag() {
  drag_ = Drag::None;
  dragEdges_ = {};
}

}  // namespace lumo
