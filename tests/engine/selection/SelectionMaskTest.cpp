#include "engine/selection/SelectionMask.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumo {
namespace {

// The box is found a word at a time: pixels at word edges, in a row whose width is not
// a multiple of eight, and faint coverage all count.
TEST(SelectionMask, TheBoundingBoxTakesEveryCoveredPixel) {
  struct Case {
    std::vector<QPoint> covered;
    QRect box;
  };
  const Case cases[] = {
      {{{0, 0}}, QRect(0, 0, 1, 1)},
      {{{36, 4}}, QRect(36, 4, 1, 1)},
      {{{7, 1}, {8, 2}}, QRect(7, 1, 2, 2)},
      {{{15, 0}, {16, 4}, {31, 2}}, QRect(15, 0, 17, 5)},
      {{{29, 3}, {35, 3}}, QRect(29, 3, 7, 1)},
  };
  for (const Case& c : cases) {
    SelectionMask mask(37, 5);
    for (const QPoint& p : c.covered) mask.mutableRow(p.y())[p.x()] = 1;
    EXPECT_EQ(mask.boundingBox(), c.box) << c.box.x() << "," << c.box.y();
  }
}

TEST(SelectionMask, RectanglesAddAndSubtract) {
  SelectionMask mask(20, 10);
  EXPECT_TRUE(mask.isEmpty());
  EXPECT_TRUE(mask.boundingBox().isEmpty());
  mask.addRect(QRect(2, 3, 5, 4));
  EXPECT_EQ(mask.at(2, 3), 255);
  EXPECT_EQ(mask.at(6, 6), 255);
  EXPECT_EQ(mask.at(7, 6), 0);
  EXPECT_EQ(mask.boundingBox(), QRect(2, 3, 5, 4));
  mask.addRect(QRect(15, 0, 10, 2));  // clipped to the picture
  EXPECT_EQ(mask.boundingBox(), QRect(2, 0, 18, 7));
  mask.addRect(QRect(0, 0, 20, 5), SelectionOp::Subtract);
  EXPECT_EQ(mask.boundingBox(), QRect(2, 5, 5, 2));
  mask.addRect(QRect(-5, -5, 2, 2));  // outside: nothing
  EXPECT_EQ(mask.at(-1, 0), 0);
  EXPECT_FALSE(mask.isEmpty());
  EXPECT_FALSE(mask.isFull());
}

TEST(SelectionMask, EllipseHasSmoothEdges) {
  SelectionMask mask(40, 40);
  mask.addEllipse(QRectF(10, 10, 20, 20));
  EXPECT_EQ(mask.at(20, 20), 255);
  EXPECT_EQ(mask.at(11, 11), 0);  // outside the circle, inside its square
  EXPECT_EQ(mask.at(5, 20), 0);
  int partial = 0;
  for (int x = 0; x < 40; ++x) partial += mask.at(x, 20) > 0 && mask.at(x, 20) < 255;
  EXPECT_GT(partial, 0);
  EXPECT_EQ(mask.boundingBox(), QRect(10, 10, 20, 20));
  // A hole subtracted from the middle.
  mask.addEllipse(QRectF(15, 15, 10, 10), SelectionOp::Subtract);
  EXPECT_EQ(mask.at(20, 20), 0);
  EXPECT_EQ(mask.at(12, 20), 255);
}

TEST(SelectionMask, PolygonInvertAndFull) {
  SelectionMask mask(10, 10);
  mask.addPolygon({{0, 0}, {10, 0}, {0, 10}});  // the upper left half
  EXPECT_EQ(mask.at(1, 1), 255);
  EXPECT_EQ(mask.at(8, 8), 0);
  EXPECT_GT(mask.at(4, 5), 64);  // on the diagonal: about half
  EXPECT_LT(mask.at(4, 5), 192);
  mask.addPolygon({{0, 0}, {5, 5}});  // too few points: nothing
  mask.invert();
  EXPECT_EQ(mask.at(1, 1), 0);
  EXPECT_EQ(mask.at(8, 8), 255);
  mask.selectAll();
  EXPECT_TRUE(mask.isFull());
  EXPECT_EQ(mask.boundingBox(), QRect(0, 0, 10, 10));
  mask.invert();
  EXPECT_TRUE(mask.isEmpty());
}

}  // namespace
}  // namespace lumo
