// The points of line and polyline layers on the picture, and the geometry the tools
// that edit them use.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QLineF>

#include "engine/render/VectorPoints.h"

namespace lumo {
namespace {

void expectNear(const std::vector<QPointF>& a, const std::vector<QPointF>& b, double within) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x(), b[i].x(), within) << i;
    EXPECT_NEAR(a[i].y(), b[i].y(), within) << i;
  }
}

TEST(VectorPoints, PolylinePointsStayOnThePictureWhateverTheBorderAndTurn) {
  const std::vector<QPointF> points = {{10.5, 20}, {80, 25.25}, {40, 90}};
  struct Case {
    int border;
    double rotate;
  };
  for (const Case c : {Case{0, 0}, Case{5, 0}, Case{1, 30}, Case{12, 275}}) {
    PolylineLayer layer;
    layer.fBorderWidth = c.border;
    layer.setRect({300, 300, 50, 50});  // wherever it was before
    layer.fRotate = c.rotate;
    setPolylinePicturePoints(layer, points);
    expectNear(polylinePicturePoints(layer), points, 1e-6);
    // Layer space spans 0 ... 1000 inside half the border.
    for (const DPoint& p : layer.Points) {
      EXPECT_GE(p.x, -1e-6);
      EXPECT_LE(p.x, 1000 + 1e-6);
    }
    if (c.rotate == 0) {
      // Whole pixels, with room for the border.
      EXPECT_EQ(layer.PosX, std::floor(10.5 - c.border / 2.0));
      EXPECT_EQ(layer.Width, std::round(layer.Width));
    }
    // The stored record keeps whole pixels: the points do not move when it does.
    layer.PosX = std::round(layer.PosX), layer.PosY = std::round(layer.PosY);
    if (c.rotate == 0) expectNear(polylinePicturePoints(layer), points, 1e-6);
  }
}

TEST(VectorPoints, ALinesRectangleHoldsItsEndsAndItsCurve) {
  LineLayer line;
  line.fLineWidth = 4;
  line.fCurve = 0.5;
  line.fEndShape = 1;
  line.fShapeSize = 10;
  setLinePicturePoints(line, {100, 100}, {200, 100});
  const auto ends = linePicturePoints(line);
  EXPECT_NEAR(ends[0].x(), 100, 1e-9);
  EXPECT_NEAR(ends[1].x(), 200, 1e-9);
  // The arc bends upwards by half of curve × length at its middle: 25 pixels.
  EXPECT_LE(line.PosY, 75 - 10);
  EXPECT_GE(line.PosY + line.Height, 100 + 10);
  EXPECT_LE(line.PosX, 100 - 10);
}

TEST(VectorPoints, PointsAndSegmentsAreFoundWithinTheirReach) {
  const std::vector<QPointF> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  EXPECT_EQ(pointNear(square, {98, 3}, 5), 1);
  EXPECT_EQ(pointNear(square, {50, 50}, 5), -1);
  EXPECT_EQ(segmentNear(square, false, {50, 2}, 5), 0);
  EXPECT_EQ(segmentNear(square, false, {2, 50}, 5), -1);  // the closing side is not there
  EXPECT_EQ(segmentNear(square, true, {2, 50}, 5), 3);
  EXPECT_EQ(segmentNear({{0, 0}}, true, {0, 0}, 5), -1);
}

TEST(VectorPoints, ACornerBentIntoACurvePassesThroughItSmoothly) {
  const QPointF from(0, 0), through(50, 50), to(100, 0);
  const std::vector<QPointF> curve = curveThrough(from, through, to);
  ASSERT_GT(curve.size(), 10u);
  double nearest = 1e9;
  for (const QPointF& p : curve) nearest = std::min(nearest, QLineF(p, through).length());
  EXPECT_LT(nearest, 2.0);
  // Densely enough that no step is long.
  QPointF last = from;
  for (const QPointF& p : curve) {
    EXPECT_LT(QLineF(last, p).length(), 6.0);
    last = p;
  }
}

TEST(VectorPoints, ATraceIsThinnedWithinItsTolerance) {
  std::vector<QPointF> trace;
  for (int i = 0; i <= 2000; ++i) {
    const double t = i / 2000.0 * 6 * std::numbers::pi;
    trace.push_back({t * 50, 100 + 60 * std::sin(t)});
  }
  const std::vector<QPointF> kept = simplifyTrace(trace, 1.0);
  EXPECT_LT(kept.size(), 200u);
  EXPECT_EQ(kept.front(), trace.front());
  EXPECT_EQ(kept.back(), trace.back());
  for (const QPointF& p : trace) {
    double d = 1e9;
    for (size_t i = 1; i < kept.size(); ++i) d = std::min(d, distanceToSegment(p, kept[i - 1], kept[i]));
    EXPECT_LE(d, 1.0 + 1e-9);
  }
  // A straight trace keeps its ends only.
  EXPECT_EQ(simplifyTrace({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0.1).size(), 2u);
}

}  // namespace
}  // namespace lumo
