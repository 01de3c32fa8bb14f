/*
 * Changes the order, grouping and mask state of layers in a LayerStack, whose index 0 is the
 * background. Reordering works on blocks, each a layer plus the masks directly above it, built by
 * movableBlocks. arrangeSelectedLayers and moveLayerWithMask rearrange the block list;
 * reorderBlocks flattens it back to old indices, and reorder rebuilds the stack by taking every
 * layer out and adding it back, keeping the current layer. Grouping stores a shared number in
 * fGroupIndex, where 0 means no group.
 */
#include "engine/layers/LayerArrange.h"

#include <algorithm>
#include <functional>

#include "engine/layers/LayerKinds.h"

namespace lumo {

namespace {

// 0 when no layer is grouped.
int largestGroupIndex(const LayerStack& stack) {
  int largest = 0;
  for (int i = 0; i < stack.count(); ++i) largest = std::max(largest, int(stack.at(i).fGroupIndex));
  return largest;
}

// A layer with the masks directly above it: what moves as one.
struct Block {
  // Inclusive indices; selected is true when any layer of the block is.
  int first = 0, last = 0;
  bool selected = false;
};

// The blocks above the background, bottom first. A mask right above the background
// belongs to it and never moves.
std::vector<Block> movableBlocks(const LayerStack& stack) {
  std::vector<Block> blocks;
  // Starts above the background and skips the masks that belong to it.
  int i = 1;
  while (i < stack.count() && stack.at(i).fIsMask) ++i;
  while (i < stack.count()) {
    Block block{i, i, stack.at(i).fSelected};
    while (block.last + 1 < stack.count() && stack.at(block.last + 1).fIsMask) {
      ++block.last;
      block.selected = block.selected || stack.at(block.last).fSelected;
    }
    blocks.push_back(block);
    i = block.last + 1;
  }
  return blocks;
}

// Puts the layers in the order `order` gives (old indices, bottom first); the current
// layer stays the same layer.
void reorder(LayerStack& stack, const std::vector<int>& order) {
  const Layer* current = stack.current();
  std::vector<std::unique_ptr<Layer>> taken(size_t(stack.count()));
  // Taken from the top down so the indices of the remaining layers stay valid.
  for (int i = stack.count() - 1; i >= 0; --i) taken[size_t(i)] = stack.take(i);
  int currentIndex = -1;
  for (int oldIndex : order) {
    // The new index is the count before the add; if the current layer is not in order, the index
    // stays -1.
    if (taken[size_t(oldIndex)].get() == current) currentIndex = stack.count();
    stack.add(std::move(taken[size_t(oldIndex)]));
  }
  stack.setCurrentIndex(currentIndex);
}

// The stack's order with the background's layers first and then `blocks`.
void reorderBlocks(LayerStack& stack, const std::vector<Block>& blocks) {
  std::vector<int> order;
  // The first block's start is the number of layers below all blocks: the background and its
  // masks; with no blocks the whole stack keeps its order.
  const int fixed = blocks.empty() ? stack.count() : std::min_element(blocks.begin(), blocks.end(), [](auto& a, auto& b) {
                                                       return a.first < b.first;
                                                     })->first;
  for (int i = 0; i < fixed; ++i) order.push_back(i);
  for (const Block& b : blocks)
    for (int i = b.first; i <= b.last; ++i) order.push_back(i);
  reorder(stack, order);
}

}  // namespace

// Mask group numbers start at 1000, or one above the largest in use.
int nextMaskGroupIndex(const LayerStack& stack) { return std::max(largestGroupIndex(stack) + 1, 1000); }

bool groupSelectedLayers(LayerStack& stack) {
  const std::vector<int> selected = stack.selectedIndices();
  if (selected.size() < 2) return false;
  const int group = largestGroupIndex(stack) + 1;
  for (int i : selected) stack.at(i).fGroupIndex = group;
  return true;
}

bool ungroupSelectedLayers(LayerStack& stack) {
  bool changed = false;
  for (int i : stack.selectedIndices()) {
    // Reports a change only if some selected layer was grouped.
    changed = changed || stack.at(i).fGroupIndex != 0;
    stack.at(i).fGroupIndex = 0;
  }
  return changed;
}

bool arrangeSelectedLayers(LayerStack& stack, ArrangeMove how) {
  std::vector<Block> blocks = movableBlocks(stack);
  const std::vector<Block> before = blocks;
  auto selected = [](const Block& b) { return b.selected; };
  switch (how) {
    // Stable partitions keep the relative order: front puts the unselected blocks first (bottom)
    // and the selected on top, and back does the reverse.
    case ArrangeMove::BringToFront: std::stable_partition(blocks.begin(), blocks.end(), std::not_fn(selected)); break;
    case ArrangeMove::SendToBack: std::stable_partition(blocks.begin(), blocks.end(), selected); break;
    case ArrangeMove::BringForward:
      // Scanning from the top down lets a run move up together: [A, S1, S2, B] becomes [A, B, S1,
      // S2]; a selected block already on top stays.
      for (int i = int(blocks.size()) - 2; i >= 0; --i)
        if (blocks[size_t(i)].selected && !blocks[size_t(i) + 1].selected) std::swap(blocks[size_t(i)], blocks[size_t(i) + 1]);
      break;
    case ArrangeMove::SendBackward:
      for (size_t i = 1; i < blocks.size(); ++i)
        if (blocks[i].selected && !blocks[i - 1].selected) std::swap(blocks[i], blocks[i - 1]);
      break;
  }
  // Blocks are compared by their first old index, so an unchanged order leaves the stack
  // untouched.
  const bool moved = !std::equal(blocks.begin(), blocks.end(), before.begin(),
                                 [](const Block& a, const Block& b) { return a.first == b.first; });
  if (moved) reorderBlocks(stack, blocks);
  return moved;
}

bool moveLayerWithMask(LayerStack& stack, int from, int to) {
  std::vector<Block> blocks = movableBlocks(stack);
  const auto moving = std::find_if(blocks.begin(), blocks.end(), [from](const Block& b) { return from >= b.first && from <= b.last; });
  if (moving == blocks.end()) return false;
  const Block block = *moving;
  const size_t oldPlace = size_t(moving - blocks.begin());
  // The place among the blocks: the first block whose layers reach `to`.
  size_t place = blocks.size() - 1;
  for (size_t i = 0; i < blocks.size(); ++i)
    if (to <= blocks[i].last) {
      place = i;
      break;
    }
  if (place == oldPlace) return false;
  blocks.erase(moving);
  // Inserting into the shortened list puts b0 moved to place 1 of b0, b1, b2 after b1.
  blocks.insert(blocks.begin() + std::ptrdiff_t(place), block);
  reorderBlocks(stack, blocks);
  return true;
}

// Same size, format and palette as the background, zeroed pixels with fully transparent alpha,
// placed at the origin.
std::unique_ptr<ImageLayer> transparentLayerLike(const ImageLayer& background) {
  auto layer = std::make_unique<ImageLayer>();
  layer->newGuid();
  layer->bitmap = Bitmap(background.bitmap.width(), background.bitmap.height(), background.bitmap.format());
  layer->bitmap.setPalette(background.bitmap.palette());
  layer->bitmap.fill(0);
  layer->bitmap.addAlpha(0);
  layer->setRect(QRectF(0, 0, background.bitmap.width(), background.bitmap.height()));
  return layer;
}

void convertBackgroundToLayer(LayerStack& stack) {
  ImageLayer* old = stack.background();
  if (!old) return;
  // The new transparent, locked layer becomes the background at index 0, and the old background,
  // now index 1, is unlocked and made current.
  std::unique_ptr<ImageLayer> layer = transparentLayerLike(*old);
  layer->setRect(old->rect());
  layer->fVisibleBox = false;
  layer->fLocked = true;
  old->fLocked = false;
  old->fVisibleBox = true;
  stack.insert(0, std::move(layer));
  stack.deselectAll();
  stack.setCurrentIndex(1);
}

void setLayerAsMask(LayerStack& stack, int index, bool alignSize, const QString& maskName) {
  Layer& layer = stack.at(index);
  layer.fIsMask = true;
  // Shape and text masks start inverted.
  if (layer.kind() == LayerKind::ielkShape || layer.kind() == LayerKind::ielkText) layer.fMaskInverted = true;
  layer.fVisible = false;
  // alignSize gives the mask the rectangle of the layer below it.
  if (alignSize && index > 0) layer.setRect(stack.at(index - 1).rect());
  layer.fName = maskName;
  layer.Changed = true;
}

bool unsetCurrentMask(LayerStack& stack, const QString& maskName) {
  const int index = stack.currentIndex();
  Layer* layer = stack.current();
  if (!layer || !layer->fIsMask) return false;
  layer->fIsMask = false;
  layer->fVisible = true;
  if (layer->fName == maskName) layer->fName.clear();
  layer->Changed = true;
  // It stays with the layer it masked, as one group.
  if (index > 0) {
    // Reuses the lower layer's group, or starts one above the largest in use.
    const int group = stack.at(index - 1).fGroupIndex > 0 ? int(stack.at(index - 1).fGroupIndex) : largestGroupIndex(stack) + 1;
    stack.at(index - 1).fGroupIndex = group;
    layer->fGroupIndex = group;
  }
  stack.selectOnly(index);
  return true;
}

std::vector<int> selectedAboveBackground(const LayerStack& stack) {
  std::vector<int> selected = stack.selectedIndices();
  // The background, index 0, is left out.
  std::erase(selected, 0);
  return selected;
}

void selectLayers(LayerStack& stack, const std::vector<int>& indices) {
  stack.deselectAll();
  for (int i : indices) stack.at(i).fSelected = true;
  // The last index given becomes the current layer.
  if (!indices.empty()) stack.setCurrentIndex(indices.back());
}

}  // namespace lumo
