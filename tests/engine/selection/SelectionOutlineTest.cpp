// The outline of a selection and the selection as it falls on a layer.
#include "engine/selection/SelectionOutline.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace lumo {
namespace {

// The unit borders the lines cover: (x, y, vertical) for the border left of or above
// the pixel x, y. Fails on a line that is neither horizontal nor vertical or covers a
// border twice.
std::set<std::tuple<int, int, bool>> borders(const std::vector<QLine>& lines) {
  std::set<std::tuple<int, int, bool>> out;
  for (const QLine& l : lines) {
    const bool vertical = l.x1() == l.x2();
    EXPECT_TRUE(vertical || l.y1() == l.y2());
    const int from = vertical ? l.y1() : l.x1(), to = vertical ? l.y2() : l.x2();
    EXPECT_LT(from, to);
    for (int i = from; i < to; ++i)
      EXPECT_TRUE(out.insert(vertical ? std::tuple{l.x1(), i, true} : std::tuple{i, l.y1(), false}).second);
  }
  return out;
}

// Every border between a pixel inside (coverage 128 and above) and one outside.
std::set<std::tuple<int, int, bool>> expectedBorders(const SelectionMask& mask) {
  std::set<std::tuple<int, int, bool>> out;
  auto in = [&](int x, int y) { return mask.at(x, y) >= 128; };
  for (int y = 0; y <= mask.height(); ++y)
    for (int x = 0; x <= mask.width(); ++x) {
      if (y < mask.height() && in(x - 1, y) != in(x, y)) out.insert({x, y, true});
      if (x < mask.width() && in(x, y - 1) != in(x, y)) out.insert({x, y, false});
    }
  return out;
}

TEST(SelectionOutline, FollowsEveryEdgeInLongestRuns) {
  SelectionMask rect(20, 10);
  rect.addRect(QRect(2, 3, 5, 4));
  const std::vector<QLine> four = selectionOutline(rect);
  EXPECT_EQ(four.size(), 4u);
  EXPECT_EQ(borders(four), expectedBorders(rect));

  SelectionMask ring(20, 10, 255);  // the whole picture but a hole: edges on the picture's border too
  ring.addRect(QRect(5, 2, 6, 5), SelectionOp::Subtract);
  EXPECT_EQ(selectionOutline(ring).size(), 8u);
  EXPECT_EQ(borders(selectionOutline(ring)), expectedBorders(ring));

  SelectionMask shapes(60, 50);  // smooth edges: the pixels from 128 up are inside
  shapes.addEllipse(QRectF(5.5, 4.3, 30, 22));
  shapes.addPolygon({QPointF(30, 30), QPointF(58, 35), QPointF(40, 49)});
  shapes.addEllipse(QRectF(12, 10, 8, 8), SelectionOp::Subtract);
  EXPECT_EQ(borders(selectionOutline(shapes)), expectedBorders(shapes));

  EXPECT_TRUE(selectionOutline(SelectionMask(10, 10)).empty());
  EXPECT_TRUE(selectionOutline(SelectionMask()).empty());
}

TEST(SelectionOutline, SelectionInLayerIsShiftedAndScaledToTheLayersPixels) {
  SelectionMask selection(40, 30);
  selection.addRect(QRect(10, 8, 6, 4));
  selection.mutableRow(9)[12] = 100;  // a partly selected pixel keeps its coverage
  struct Case {
    QRectF layer;
    QSize pixels;
    QRect expected;  // the selected pixels of the layer
    QPoint partial;
  } cases[] = {
      {QRectF(0, 0, 40, 30), QSize(40, 30), QRect(10, 8, 6, 4), QPoint(12, 9)},
      {QRectF(7, 5, 20, 20), QSize(20, 20), QRect(3, 3, 6, 4), QPoint(5, 4)},
      {QRectF(-4, -2, 30, 20), QSize(30, 20), QRect(14, 10, 6, 4), QPoint(16, 11)},
      {QRectF(0, 0, 40, 30), QSize(20, 15), QRect(5, 4, 3, 2), QPoint(-1, -1)},  // drawn twice its size: centres on odd pixels
  };
  for (const Case& c : cases) {
    const SelectionMask onLayer = selectionInLayer(selection, c.layer, c.pixels);
    ASSERT_EQ(QSize(onLayer.width(), onLayer.height()), c.pixels);
    for (int y = 0; y < c.pixels.height(); ++y)
      for (int x = 0; x < c.pixels.width(); ++x) {
        const int want = QPoint(x, y) == c.partial ? 100 : c.expected.contains(x, y) ? 255 : 0;
        ASSERT_EQ(onLayer.at(x, y), want) << c.layer.x() << "," << c.layer.y() << " at " << x << "," << y;
      }
  }
  // A layer beyond the picture meets no selection.
  EXPECT_TRUE(selectionInLayer(selection, QRectF(50, 0, 10, 10), QSize(10, 10)).isEmpty());
}

}  // namespace
}  // namespace lumo
