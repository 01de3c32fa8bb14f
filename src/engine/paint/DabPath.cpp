#include "engine/paint/DabPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumo {

namespace {

constexpr double kLongestWay = 1e9;

}  // namespace

DabPath::DabPath(double spacing, const QRectF& reach, Dab dab)
    : spacing_(std::max(1.0, spacing)), reach_(reach), dab_(std::move(dab)) {}

DabPath::DabPath(const BrushOptions& brush, const BitmapPlacement& placement, int width, int height, Dab dab)
    : DabPath(dabSpacing(brush),
              placement.pictureRect(QRect(0, 0, width, height)).adjusted(-brush.width, -brush.height, brush.width, brush.height),
              std::move(dab)) {}

void DabPath::start(const QPointF& picture) {
  last_ = picture;
  sinceDab_ = 0;
  dab_(picture);
}

void DabPath::lineTo(const QPointF& to) {
  const QPointF from = last_;
  const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
  if (!std::isfinite(length)) return;  // no way to or from a point that is not a number
  last_ = to;
  // A way longer than any picture (a damaged position) is a jump, not a line of dabs
  // that the numbers could no longer tell apart.
  if (length > kLongestWay) {
    sinceDab_ = 0;
    return;
  }
  const double spacing = spacing_;
  const double first = spacing - sinceDab_;
  if (first > length) {
    sinceDab_ += length;
    return;
  }
  // The dabs keep to the grid of the whole way, but only those that can reach the layer
  // are made.
  const double steps = std::floor((length - first) / spacing);
  double t0 = 0, t1 = 1;
  const double dx = to.x() - from.x(), dy = to.y() - from.y();
  for (const auto& [p, q] : {std::pair{-dx, from.x() - reach_.left()}, std::pair{dx, reach_.right() - from.x()},
                             std::pair{-dy, from.y() - reach_.top()}, std::pair{dy, reach_.bottom() - from.y()}}) {
    if (p == 0) {
      if (q < 0) t1 = -1;
      continue;
    }
    const double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  if (t0 <= t1) {
    const double k0 = std::max(0.0, std::floor((t0 * length - first) / spacing));
    const double k1 = std::min(steps, std::ceil((t1 * length - first) / spacing));
    for (double k = k0; k <= k1; ++k) dab_(from + (to - from) * ((first + k * spacing) / length));
  }
  sinceDab_ = std::clamp(length - (first + steps * spacing), 0.0, spacing);
}

}  // namespace lumo
