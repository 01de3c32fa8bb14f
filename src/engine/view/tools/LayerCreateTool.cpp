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

int addCreatedLayer(LayerStack& stack, std::unique_ptr<Layer> layer, const LayerCreation& creation) {
  layer->newGuid();
  const int index = stack.add(std::move(layer));
  if (creation.newLayer) creation.newLayer(index);
  stack.selectOnly(index);
  return index;
}

QRectF LayerCreateTool::dragRect(const QPointF& from, const QPointF& to, bool square) {
  QPointF end = to;
  if (square) {
    const double side = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    end = from + QPointF(to.x() < from.x() ? -side : side, to.y() < from.y() ? -side : side);
  }
  const QRectF r = QRectF(from, end).normalized();
  const double left = std::round(r.left()), top = std::round(r.top());
  return QRectF(left, top, std::max(1.0, std::round(r.right()) - left), std::max(1.0, std::round(r.bottom()) - top));
}

void LayerCreateTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || creating() || !view() || !view()->layers() || !makeLayer) return;
  if (pressElsewhere && pressElsewhere(input)) return;
  LayerStack& stack = *view()->layers();
  if (stack.isEmpty()) return;
  if (History* history = view()->history()) {
    try {
      change_ = history->begin(translated(translate, creation.caption), StepKind::Stack);
    } catch (const std::logic_error&) {
      return;  // another change is under way
    }
  }
  pressImage_ = input.image;
  pressView_ = input.view;
  dragged_ = false;
  std::unique_ptr<Layer> layer = makeLayer();
  layer->setRect(dragRect(input.image, input.image, false));
  index_ = addCreatedLayer(stack, std::move(layer), creation);
  view()->updateLayer(index_);
}

void LayerCreateTool::move(const ToolInput& input) {
  if (!creating()) return;
  if (!dragged_ && (input.view - pressView_).manhattanLength() < kDragDistance) return;
  dragged_ = true;
  resizeTo(dragRect(pressImage_, input.image, input.modifiers.testFlag(Qt::ShiftModifier)));
}

void LayerCreateTool::resizeTo(const QRectF& rect) {
  Layer& layer = view()->layers()->at(index_);
  const QRectF before = layerPaintBounds(layer);
  layer.setRect(rect);
  layer.Changed = true;
  view()->redrawPicture(before | layerPaintBounds(layer));
  const QRectF shown(view()->imageToView(before.topLeft()), view()->imageToView(before.bottomRight()));
  const QRectF now(view()->imageToView(rect.topLeft()), view()->imageToView(rect.bottomRight()));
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
  const int index = index_;
  index_ = -1;
  if (change_.isOpen()) change_.commit();
  view()->redrawOverlay(view()->viewport()->rect());
  emit view()->layerNotify(index, LayerEvent::ielCreated);
  if (creation.created) creation.created(index);
}

bool LayerCreateTool::wantsKey(int key, Qt::KeyboardModifiers) const { return key == Qt::Key_Escape && creating(); }

bool LayerCreateTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  cancel();
  return true;
}

void LayerCreateTool::cancel() {
  if (!creating()) return;
  const int index = index_;
  index_ = -1;
  if (change_.isOpen())
    change_.cancel();  // the layer goes with the step
  else if (view() && view()->layers())
    view()->layers()->remove(index);
  if (view()) {
    view()->updateImage();
    view()->redrawOverlay(view()->viewport()->rect());
  }
}

void LayerCreateTool::detaching() { cancel(); }

void LayerCreateTool::paintOverlay(QPainter& painter) const {
  if (!creating() || !view()->layers() || index_ >= view()->layers()->count()) return;
  QPolygonF box;
  for (const QPointF& corner : layerCorners(view()->layers()->at(index_))) box << view()->imageToView(corner);
  drawInvertedOutline(painter, box);
}

}  // namespace lumo
