/*
 * Moves layers of a LayerStack by changing only PosX or PosY, never sizes. alignLayers lines the
 * chosen layers up against the bounding box of their rectangles or against the canvas, taken as
 * layer 0's width and height; equalGaps orders them by position and spaces them evenly.
 */
#include "engine/layers/LayerAlignment.h"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

// The first layer's rectangle seeds the union; an empty list gives a null rectangle.
QRectF boundsOf(const LayerStack& stack, const std::vector<int>& layers) {
  QRectF bounds;
  for (int i : layers) bounds = bounds.isNull() ? stack.at(i).rect() : bounds.united(stack.at(i).rect());
  return bounds;
}

QSizeF canvasOf(const LayerStack& stack) {
  // An empty stack gives an empty size.
  return stack.count() > 0 ? QSizeF(stack.at(0).Width, stack.at(0).Height) : QSizeF();
}

}  // namespace

void alignLayers(LayerStack& stack, const std::vector<int>& layers, LayerAlignment how) {
  const QRectF box = boundsOf(stack, layers);
  const QSizeF canvas = canvasOf(stack);
  for (int i : layers) {
    Layer& l = stack.at(i);
    switch (how) {
      case LayerAlignment::ilaAlignLeftEdges: l.PosX = box.left(); break;
      case LayerAlignment::ilaAlignRightEdges: l.PosX = box.right() - l.Width; break;
      case LayerAlignment::ilaAlignTopEdges: l.PosY = box.top(); break;
      case LayerAlignment::ilaAlignBottomEdges: l.PosY = box.bottom() - l.Height; break;
      // Edges are not rounded but centres are: box centre x 105 and width 51 give round(79.5) =
      // 80, halves away from zero.
      case LayerAlignment::ilaAlignVerticalCenters: l.PosX = std::round(box.center().x() - l.Width / 2); break;
      case LayerAlignment::ilaAlignHorizontalCenters: l.PosY = std::round(box.center().y() - l.Height / 2); break;
      case LayerAlignment::ilaAlignToLeft: l.PosX = 0; break;
      case LayerAlignment::ilaAlignToRight: l.PosX = canvas.width() - l.Width; break;
      case LayerAlignment::ilaAlignToTop: l.PosY = 0; break;
      case LayerAlignment::ilaAlignToBottom: l.PosY = canvas.height() - l.Height; break;
      case LayerAlignment::ilaAlignToVerticalCenter: l.PosX = std::round((canvas.width() - l.Width) / 2); break;
      case LayerAlignment::ilaAlignToHorizontalCenter: l.PosY = std::round((canvas.height() - l.Height) / 2); break;
    }
  }
}

void equalGaps(LayerStack& stack, const std::vector<int>& layers, bool vertical, bool toCanvas) {
  if (layers.size() < 2) return;
  auto pos = [&](int i) -> double& { return vertical ? stack.at(i).PosY : stack.at(i).PosX; };
  auto extent = [&](int i) { return vertical ? stack.at(i).Height : stack.at(i).Width; };
  // first and last track the outer edges of the layers, and total their summed extents.
  double first = 1000000, last = -1000000, total = 0;
  std::vector<int> order;
  for (int i : layers) {
    first = std::min(first, pos(i));
    last = std::max(last, pos(i) + extent(i));
    total += extent(i);
    // A layer at the same position as the last goes after it.
    if (order.empty() || pos(i) >= pos(order.back())) {
      order.push_back(i);
    } else if (pos(i) <= pos(order.front())) {
      order.insert(order.begin(), i);
    } else {
      for (size_t j = 0; j + 1 < order.size(); ++j)
        if (pos(order[j]) <= pos(i) && pos(order[j + 1]) > pos(i)) {
          order.insert(order.begin() + std::ptrdiff_t(j) + 1, i);
          break;
        }
    }
  }
  if (toCanvas) {
    first = 0;
    last = vertical ? canvasOf(stack).height() : canvasOf(stack).width();
  }
  // Layers at x 0, 50, 100 with widths 10, 20, 30: first 0, last 130, total 60, gap 35, giving 0,
  // 45, 100. Over a 200-wide canvas the gap is 70, giving 0, 80, 170.
  const double gap = std::nearbyint((last - first - total) / double(order.size() - 1));
  if (toCanvas) pos(order.front()) = 0;
  for (size_t k = 1; k < order.size(); ++k) pos(order[k]) = pos(order[k - 1]) + extent(order[k - 1]) + gap;
}

}  // namespace lumo
