/*
 * Checks equalGaps and alignLayers on stacks built by stackOf: a 1000 x 1000 image background at
 * index 0 with shape layers above it, so the canvas runs from 0 to 1000 both ways. equalGaps takes
 * the stack and the layer indices, then a flag that spreads the layers vertically when true, then
 * a flag that spreads them over the canvas instead of over the selection's own span. ys reads back
 * the tops of the added layers. alignLayers moves each listed layer to an edge or centre of either
 * the selection's bounding box or the canvas.
 */
#include <gtest/gtest.h>

#include "engine/layers/LayerAlignment.h"
#include "engine/layers/LayerKinds.h"

namespace lumo {
namespace {

// A 1000 x 1000 background and layers at the given rectangles above it.
LayerStack stackOf(std::initializer_list<QRectF> rects) {
  LayerStack stack;
  auto background = createLayer(LayerKind::ielkImage);
  background->setRect({0, 0, 1000, 1000});
  stack.add(std::move(background));
  for (const QRectF& r : rects) {
    auto layer = createLayer(LayerKind::ielkShape);
    layer->setRect(r);
    stack.add(std::move(layer));
  }
  return stack;
}

std::vector<double> ys(const LayerStack& s) {
  std::vector<double> out;
  // Index 0 is the background, so only the added layers are read, in index order rather than by
  // position.
  for (int i = 1; i < s.count(); ++i) out.push_back(s.at(i).PosY);
  return out;
}

TEST(EqualGaps, SpreadsTheWorkedExamplesOverTheSelectionAndTheCanvas) {
  LayerStack selection = stackOf({{10, 0, 50, 100}, {20, 150, 50, 100}, {30, 400, 50, 100}});
  // Over the selection the span is 0..500 and the heights add to 300. That leaves 200 free, so
  // each of the two gaps is 100 and the tops are 0, 200 and 400.
  equalGaps(selection, {1, 2, 3}, true, false);
  EXPECT_EQ(ys(selection), (std::vector<double>{0, 200, 400}));

  LayerStack canvas = stackOf({{10, 0, 50, 100}, {20, 150, 50, 100}, {30, 400, 50, 100}});
  // Over the canvas, 1000 - 300 leaves 700 free, giving two gaps of 350 and tops of 0, 450 and
  // 900.
  equalGaps(canvas, {1, 2, 3}, true, true);
  EXPECT_EQ(ys(canvas), (std::vector<double>{0, 450, 900}));
  // x stays.
  EXPECT_EQ(canvas.at(2).PosX, 20);
}

TEST(EqualGaps, OrdersByPositionTakingLayersInIndexOrder) {
  // Out of order on the page: the middle one by position is the last by index.
  LayerStack s = stackOf({{400, 0, 100, 10}, {0, 0, 100, 10}, {150, 0, 100, 10}});
  // Sorted by x, the order is layers 2, 3, 1. The span 0..500 less widths of 300 leaves gaps of
  // 100.
  equalGaps(s, {1, 2, 3}, false, false);
  EXPECT_EQ(s.at(2).PosX, 0);
  EXPECT_EQ(s.at(3).PosX, 200);
  EXPECT_EQ(s.at(1).PosX, 400);

  // Two at the same place keep their index order: the second follows the first.
  LayerStack same = stackOf({{0, 50, 10, 100}, {0, 50, 10, 100}, {0, 500, 10, 100}});
  // The span 50..600 less 300 leaves 250, so the gaps are 125. The tie keeps layer 1 before layer
  // 2.
  equalGaps(same, {1, 2, 3}, true, false);
  EXPECT_EQ(ys(same), (std::vector<double>{50, 275, 500}));
}

TEST(EqualGaps, RoundsTheGapHalvesToEven) {
  // (1000 - 3 * 100) / 2 = 350 exactly; 1001 - 300 = 701, / 2 = 350.5 -> 350; 1003 -> 351.5 -> 352.
  for (const auto& [height, gap] : {std::pair{1001.0, 350.0}, std::pair{1003.0, 352.0}}) {
    LayerStack s = stackOf({{0, 0, 10, 100}, {0, 200, 10, 100}, {0, 300, 10, 100}});
    // The background's height sets the canvas span that the gaps are cut from.
    s.at(0).Height = height;
    equalGaps(s, {1, 2, 3}, true, true);
    EXPECT_EQ(ys(s), (std::vector<double>{0, 100 + gap, 200 + 2 * gap})) << height;
  }
}

TEST(AlignLayers, MovesToTheSelectionsOrTheCanvassEdgesAndCentres) {
  struct Case {
    LayerAlignment how;
    QPointF first, second;  // the two layers' new corners
  };
  // Layers 100 x 50 at (100, 200) and 200 x 100 at (300, 500).
  const Case cases[] = {
      {LayerAlignment::ilaAlignLeftEdges, {100, 200}, {100, 500}},
      {LayerAlignment::ilaAlignRightEdges, {400, 200}, {300, 500}},
      {LayerAlignment::ilaAlignTopEdges, {100, 200}, {300, 200}},
      {LayerAlignment::ilaAlignBottomEdges, {100, 550}, {300, 500}},
      {LayerAlignment::ilaAlignVerticalCenters, {250, 200}, {200, 500}},
      {LayerAlignment::ilaAlignHorizontalCenters, {100, 375}, {300, 350}},
      {LayerAlignment::ilaAlignToLeft, {0, 200}, {0, 500}},
      {LayerAlignment::ilaAlignToRight, {900, 200}, {800, 500}},
      {LayerAlignment::ilaAlignToTop, {100, 0}, {300, 0}},
      {LayerAlignment::ilaAlignToBottom, {100, 950}, {300, 900}},
      {LayerAlignment::ilaAlignToVerticalCenter, {450, 200}, {400, 500}},
      {LayerAlignment::ilaAlignToHorizontalCenter, {100, 475}, {300, 450}},
  };
  for (const Case& c : cases) {
    LayerStack s = stackOf({{100, 200, 100, 50}, {300, 500, 200, 100}});
    // The selection box is x 100..500 and y 200..600. For right edges, the first layer goes to 500
    // - 100 = 400. The vertical centre at x = 300 puts the first layer at 250, so "vertical
    // centres" moves along x.
    alignLayers(s, {1, 2}, c.how);
    EXPECT_EQ(s.at(1).rect().topLeft(), c.first) << int(c.how);
    EXPECT_EQ(s.at(2).rect().topLeft(), c.second) << int(c.how);
    EXPECT_EQ(s.at(2).rect().size(), QSizeF(200, 100));
  }
}

}  // namespace
}  // namespace lumo
