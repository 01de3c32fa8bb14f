#pragma once
#include <vector>

#include <QString>

namespace lumo {

// One point of a colour curve: input and output level, 0 ... 255.
struct CurvePoint {
  int x = 0, y = 0;
  friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

// The text form of a curve's points, as the colour curve effect stores them:
// "x,y;x,y;..." in increasing x, for example "0,0;64,48;255,255".
QString curvePointsText(const std::vector<CurvePoint>& points);

// Reads that form: values are clamped to 0 ... 255, points sorted by x, and of points
// with the same x the last one counts. Unreadable pairs are skipped; fewer than two
// points left give the straight curve (0,0), (255,255).
std::vector<CurvePoint> parseCurvePoints(const QString& text);

// The smooth curve through the points: a monotone cubic between neighbours (it never
// overshoots a point, so a rising curve keeps rising), level beyond the first and last
// point. Maps levels 0 ... 255 (as reals) to levels.
class ToneCurve {
 public:
  explicit ToneCurve(const std::vector<CurvePoint>& points);
  double operator()(double x) const;

 private:
  std::vector<double> x_, y_, slope_;
};

}  // namespace lumo
