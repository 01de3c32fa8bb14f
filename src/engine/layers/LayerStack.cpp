/*
 * Keeps the owned layers of one version in order, background at index 0, together with the index
 * of the current layer, which every change to the list keeps on the same layer or a neighbour.
 * Copying clones each layer, while moving takes the vector over as it is. Inserting and selecting
 * make the touched layer current, and taking a layer shifts the current index with the layers
 * above it. An index out of range throws std::out_of_range instead of being clamped.
 */
#include "engine/layers/LayerStack.h"

#include <algorithm>
#include <stdexcept>

namespace lumo {

LayerStack::LayerStack(const LayerStack& other) : currentIndex_(other.currentIndex_) {
  layers_.reserve(other.layers_.size());
  // Each layer is cloned, so the copy owns its own layer objects.
  for (const auto& layer : other.layers_) layers_.push_back(layer->clone());
}

LayerStack& LayerStack::operator=(const LayerStack& other) {
  if (this != &other) {
    // The copy is built first and then moved in, so a clone that throws leaves this stack as it
    // was.
    LayerStack copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void LayerStack::setCurrentIndex(int index) {
  // -1 is accepted and means no current layer.
  if (index < -1 || index >= count()) throw std::out_of_range("no layer at this index");
  currentIndex_ = index;
}

int LayerStack::add(std::unique_ptr<Layer> layer) { return insert(count(), std::move(layer)); }

int LayerStack::insert(int index, std::unique_ptr<Layer> layer) {
  if (!layer) throw std::invalid_argument("no layer to insert");
  // index may equal count, which appends on top.
  if (index < 0 || index > count()) throw std::out_of_range("no place for a layer at this index");
  // The layers from index up shift up by one, and their selection flags travel with them.
  layers_.insert(layers_.begin() + index, std::move(layer));
  currentIndex_ = index;
  return index;
}

std::unique_ptr<Layer> LayerStack::take(int index) {
  if (index < 0 || index >= count()) throw std::out_of_range("no layer at this index");
  // The layer is handed to the caller, so a layer that is taken is not destroyed here.
  std::unique_ptr<Layer> layer = std::move(layers_[size_t(index)]);
  layers_.erase(layers_.begin() + index);
  // The layers above move down one place and stay current; when the current layer
  // itself goes, the one below it takes over (the new background when it was layer 0).
  if (currentIndex_ > index || (currentIndex_ == index && index > 0)) --currentIndex_;
  // Clamps once the top layer is gone, and gives -1 once the stack is empty; for example, with
  // three layers and the current one at 2, take(2) leaves 1, and take(0) with the current one at 0
  // keeps 0, the new background.
  if (currentIndex_ >= count()) currentIndex_ = count() - 1;
  return layer;
}

void LayerStack::removeAllButBackground() {
  if (layers_.size() > 1) layers_.resize(1);
  // Without any layer, nothing can be current.
  currentIndex_ = isEmpty() ? -1 : 0;
}

void LayerStack::move(int from, int to) {
  if (from < 0 || from >= count() || to < 0 || to >= count()) throw std::out_of_range("no layer at this index");
  if (from == to) return;
  // The current layer is remembered by address, so it stays current wherever the rotation leaves
  // it.
  const Layer* current = this->current();
  auto first = layers_.begin();
  // Moving up, the layers from + 1 ... to shift down one place: move(1, 3) turns A B C D into A C
  // D B, and moving down shifts the others up instead.
  if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
  else std::rotate(first + to, first + from, first + from + 1);
  if (current) {
    const auto it = std::find_if(layers_.begin(), layers_.end(), [&](const auto& l) { return l.get() == current; });
    currentIndex_ = int(it - layers_.begin());
  }
}

int LayerStack::duplicate(int index) {
  std::unique_ptr<Layer> copy = at(index).clone();
  // The clone would share the original's identifier; newGuid gives it its own before add puts it
  // on top and makes it current.
  copy->newGuid();
  return add(std::move(copy));
}

std::vector<int> LayerStack::selectedIndices() const {
  std::vector<int> selected;
  for (int i = 0; i < count(); ++i)
    if (layers_[size_t(i)]->fSelected) selected.push_back(i);
  return selected;
}

void LayerStack::selectOnly(int index) {
  if (index < 0 || index >= count()) throw std::out_of_range("no layer at this index");
  // Every other layer loses its selection, so this layer ends up selected alone.
  for (int i = 0; i < count(); ++i) layers_[size_t(i)]->fSelected = i == index;
  currentIndex_ = index;
}

void LayerStack::deselectAll() {
  for (auto& layer : layers_) layer->fSelected = false;
}

QRectF LayerStack::boundingRect() const {
  if (isEmpty()) return {};
  // Computed by hand: QRectF::united() passes over rectangles of no size, yet such a
  // layer still has a place that the extent must hold.
  double left = 0, top = 0, right = 0, bottom = 0;
  for (size_t i = 0; i < layers_.size(); ++i) {
    // normalized() counts a rectangle with negative width or height by its real edges; the first
    // layer seeds all four edges.
    const QRectF r = layers_[i]->rect().normalized();
    if (i == 0 || r.left() < left) left = r.left();
    if (i == 0 || r.top() < top) top = r.top();
    if (i == 0 || r.right() > right) right = r.right();
    if (i == 0 || r.bottom() > bottom) bottom = r.bottom();
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

LayerStack pictureStack(const Bitmap& picture) {
  LayerStack stack;
  if (picture.isNull()) return stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = picture;
  layer->Width = picture.width();
  layer->Height = picture.height();
  // Locked, so the background of a preview cannot be moved; add puts it at index 0 and makes it
  // current.
  layer->fLocked = true;
  stack.add(std::move(layer));
  return stack;
}

}  // namespace lumo
