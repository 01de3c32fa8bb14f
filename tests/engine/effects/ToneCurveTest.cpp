#include "engine/effects/ToneCurve.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(ToneCurve, PointsText) {
  struct Case {
    const char* text;
    std::vector<CurvePoint> points;
  } cases[] = {
      {"0,0;64,48;255,255", {{0, 0}, {64, 48}, {255, 255}}},
      {"255,255; 0,10", {{0, 10}, {255, 255}}},          // sorted
      {"0,0;128,100;128,140;255,255", {{0, 0}, {128, 140}, {255, 255}}},  // the last of one x counts
      {"-5,300;300,-5", {{0, 255}, {255, 0}}},            // clamped
      {"0,0;x,1;255,200", {{0, 0}, {255, 200}}},          // unreadable pairs skipped
      {"", {{0, 0}, {255, 255}}},
      {"10,20", {{0, 0}, {255, 255}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCurvePoints(QString::fromLatin1(c.text)), c.points) << c.text;
  EXPECT_EQ(curvePointsText({{0, 0}, {64, 48}, {255, 255}}), "0,0;64,48;255,255");
}

TEST(ToneCurve, PassesThroughPointsWithoutOvershoot) {
  const std::vector<CurvePoint> points{{0, 0}, {60, 20}, {128, 200}, {200, 210}, {255, 255}};
  const ToneCurve curve(points);
  for (const CurvePoint& p : points) EXPECT_NEAR(curve(p.x), p.y, 1e-9);
  // Monotone data gives a monotone curve, however steep the middle.
  for (double x = 0, last = -1; x <= 255; x += 0.5) {
    EXPECT_GE(curve(x), last - 1e-9) << x;
    last = curve(x);
  }
  // Level beyond the first and last point.
  const ToneCurve inner({{50, 30}, {200, 220}});
  EXPECT_DOUBLE_EQ(inner(0), 30);
  EXPECT_DOUBLE_EQ(inner(255), 220);
  const ToneCurve straight({{0, 0}, {255, 255}});
  for (int x = 0; x < 256; ++x) EXPECT_NEAR(straight(x), x, 1e-9);
}

}  // namespace
}  // namespace lumo
