/*
 * Makes a layer through a press, drag and release. The press asks makeLayer for a layer, gives it
 * a one-pixel rectangle and opens a CreationStep, which adds it on top inside a history step.
 * Moves past kDragDistance resize it through resizeTo, and the release sets its final size and
 * commits. cancel, called from Escape or detaching, removes the layer either by cancelling the
 * step or, without a history, by removing it from the stack.
 */
#include "engine/view/tools/LayerCreateTool.h"

#include <cmath>
#include <stdexcept>

#include <QPainter>

#include "engine/layers/LayerGeometry.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

LayerCreateTool::LayerCreateTool() {
  look.cursor = crCrosshair;
  look.menus = ievLayerEditing | ievLayerSelection;
}

bool CreationStep::begin(ImageView& view, const Translate& translate, const LayerCreation& creation,
                         std::unique_ptr<Layer> layer) {
  LayerStack* stack = view.layers();
  // Only one layer is made at a time: begin fails while another is active.
  if (active() || !stack) return false;
  if (History* history = view.history()) {
    try {
      // With no history the layer is still added, and cancel then removes it directly.
      change_ = history->begin(translated(translate, creation.caption), StepKind::Stack);
    } catch (const std::logic_error&) {
      return false;  // another change is under way
    }
  }
  layer->newGuid();
  index_ = stack->add(std::move(layer));
  if (creation.newLayer) creation.newLayer(index_);
  stack->selectOnly(index_);
  return true;
}

void CreationStep::finish(ImageView& view, const LayerCreation& creation) {
  // index_ is cleared before the notifications, so handlers already see no creation in progress.
  const int index = index_;
  index_ = -1;
  if (change_.isOpen()) change_.commit();
  // The whole viewport is redrawn to clear the creation outline wherever it was.
  view.redrawOverlay(view.viewport()->rect());
  emit view.layerNotify(index, LayerEvent::ielCreated);
  if (creation.created) creation.created(index);
}

void CreationStep::cancel(ImageView& view, const LayerCreation& creation) {
  if (!active()) return;
  const int index = index_;
  index_ = -1;
  if (change_.isOpen())
    change_.cancel();  // the layer goes with the step
  else if (view.layers())
    view.layers()->remove(index);
  view.updateImage();
  view.redrawOverlay(view.viewport()->rect());
  if (creation.cancelled) creation.cancelled();
}

QRectF LayerCreateTool::dragRect(const QPointF& from, const QPointF& to, bool square) {
  QPointF end = to;
  if (square) {
    // Shift keeps the longer side and points it along the drag: from (10,10) to (4,30), the side
    // is 20 and the end is (-10,30).
    const double side = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    end = from + QPointF(to.x() < from.x() ? -side : side, to.y() < from.y() ? -side : side);
  }
  const QRectF r = QRectF(from, end).normalized();
  // Edges are rounded to whole pixels and each side kept at least 1, so a press alone yields a 1×1
  // rectangle.
  const double left = std::round(r.left()), top = std::round(r.top());
  return QRectF(left, top, std::max(1.0, std::round(r.right()) - left), std::max(1.0, std::round(r.bottom()) - top));
}

void LayerCreateTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || creating() || !view() || !view()->layers() || !makeLayer) return;
  if (pressElsewhere && pressElsewhere(input)) return;
  // No layer is made while the stack is empty.
  if (view()->layers()->isEmpty()) return;
  std::unique_ptr<Layer> layer = makeLayer();
  layer->setRect(dragRect(input.image, input.image, false));
  // If the step cannot begin, the layer was moved into begin and is dropped there, and the press
  // does nothing.
  if (!step_.begin(*view(), translate, creation, std::move(layer))) return;
  pressImage_ = input.image;
  pressView_ = input.view;
  dragged_ = false;
  view()->updateLayer(step_.index());
}

void LayerCreateTool::move(const ToolInput& input) {
  if (!creating()) return;
  // Movement under kDragDistance (Manhattan length, view pixels) keeps the press a click; once
  // dragged, it stays a drag.
  if (!dragged_ && (input.view - pressView_).manhattanLength() < kDragDistance) return;
  dragged_ = true;
  resizeTo(dragRect(pressImage_, input.image, input.modifiers.testFlag(Qt::ShiftModifier)));
}

void LayerCreateTool::resizeTo(const QRectF& rect) {
  Layer& layer = view()->layers()->at(step_.index());
  // The old bounds are taken before the change, so the outline is erased where it was.
  const QRectF before = layerPaintBounds(layer);
  layer.setRect(rect);
  layer.Changed = true;
  view()->updateLayer(step_.index());  // drawn quickly while it changes
  const QRectF shown(view()->imageToView(before.topLeft()), view()->imageToView(before.bottomRight()));
  const QRectF now(view()->imageToView(rect.topLeft()), view()->imageToView(rect.bottomRight()));
  // Two pixels of margin cover the outline drawn along the edges.
  view()->redrawOverlay((shown | now).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void LayerCreateTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !creating()) return;
  if (!dragged_) {
    // A click alone: a layer of the usual size with its top left corner at the click.
    const QPointF at(std::round(pressImage_.x()), std::round(pressImage_.y()));
    resizeTo(QRectF(at, kClickSize));
  } else {
    resizeTo(dragRect(pressImage_, input.image, input.modifiers.testFlag(Qt::ShiftModifier)));
  }
  step_.finish(*view(), creation);
}

bool LayerCreateTool::wantsKey(int key, Qt::KeyboardModifiers) const { return key == Qt::Key_Escape && creating(); }

bool LayerCreateTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  cancel();
  return true;
}

void LayerCreateTool::cancel() {
  if (view()) step_.cancel(*view(), creation);
}

void LayerCreateTool::detaching() { cancel(); }

void LayerCreateTool::paintOverlay(QPainter& painter) const {
  if (!creating() || !view()->layers() || step_.index() >= view()->layers()->count()) return;
  QPolygonF box;
  for (const QPointF& corner : layerCorners(view()->layers()->at(step_.index()))) box << view()->imageToView(corner);
  drawInvertedOutline(painter, box);
}

}  // namespace lumo
