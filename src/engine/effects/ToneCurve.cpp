/*
 * Stores a curve's points as text, reads them back, and evaluates the smooth curve through them.
 * parseCurvePoints returns points with distinct x in increasing order. The ToneCurve constructor
 * relies on that for its secants, and operator() relies on it for its binary search. The
 * constructor computes one tangent per point, and each call then evaluates a single cubic Hermite
 * segment.
 */
#include "engine/effects/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QStringList>

namespace lumo {

QString curvePointsText(const std::vector<CurvePoint>& points) {
  QStringList pairs;
  for (const CurvePoint& p : points) pairs << QStringLiteral("%1,%2").arg(p.x).arg(p.y);
  return pairs.join(QLatin1Char(';'));
}

std::vector<CurvePoint> parseCurvePoints(const QString& text) {
  std::map<int, int> byX;
  for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList xy = pair.split(QLatin1Char(','));
    bool okX = false, okY = false;
    const int x = xy.size() == 2 ? xy[0].trimmed().toInt(&okX) : 0;
    const int y = xy.size() == 2 ? xy[1].trimmed().toInt(&okY) : 0;
    // The map keeps x sorted and lets a later pair with the same x overwrite; a pair such as
    // "10,20,30" splits into three parts and is skipped.
    if (okX && okY) byX[std::clamp(x, 0, 255)] = std::clamp(y, 0, 255);
  }
  if (byX.size() < 2) return {{0, 0}, {255, 255}};
  std::vector<CurvePoint> points;
  for (const auto& [x, y] : byX) points.push_back({x, y});
  return points;
}

// Fritsch and Carlson's tangents: the secants' average, zero at a turn, shortened where
// they would make the cubic overshoot.
ToneCurve::ToneCurve(const std::vector<CurvePoint>& points) {
  for (const CurvePoint& p : points) x_.push_back(p.x), y_.push_back(p.y);
  const size_t n = x_.size();
  slope_.assign(n, 0.0);
  if (n < 2) return;
  std::vector<double> secant(n - 1);
  for (size_t k = 0; k + 1 < n; ++k) secant[k] = (y_[k + 1] - y_[k]) / (x_[k + 1] - x_[k]);
  slope_[0] = secant[0];
  slope_[n - 1] = secant[n - 2];
  for (size_t k = 1; k + 1 < n; ++k)
    slope_[k] = secant[k - 1] * secant[k] <= 0 ? 0.0 : (secant[k - 1] + secant[k]) / 2;
  for (size_t k = 0; k + 1 < n; ++k) {
    if (secant[k] == 0) {
      // A flat segment gets flat tangents at both ends, so the cubic stays level between equal
      // points instead of bulging.
      slope_[k] = slope_[k + 1] = 0;
      continue;
    }
    const double a = slope_[k] / secant[k], b = slope_[k + 1] / secant[k], r = a * a + b * b;
    // Tangent ratios outside the circle of radius 3 are scaled back onto it, e.g. a = b = 3 gives
    // r = 18, t ≈ 0.707 and tangents about 2.12 times the secant.
    if (r > 9) {
      const double t = 3 / std::sqrt(r);
      slope_[k] = t * a * secant[k];
      slope_[k + 1] = t * b * secant[k];
    }
  }
}

double ToneCurve::operator()(double x) const {
  if (x_.empty()) return x;
  if (x <= x_.front()) return y_.front();
  if (x >= x_.back()) return y_.back();
  // k is the last point at or below x; because x lies strictly inside the range here, k + 1 always
  // exists.
  const size_t k = size_t(std::upper_bound(x_.begin(), x_.end(), x) - x_.begin()) - 1;
  const double h = x_[k + 1] - x_[k], t = (x - x_[k]) / h, t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * y_[k] + (t3 - 2 * t2 + t) * h * slope_[k] + (-2 * t3 + 3 * t2) * y_[k + 1] +
         (t3 - t2) * h * slope_[k + 1];
}

}  // namespace lumo
