/*
 * Turns a point's place across a dab's box, first clamped to the unit square, into the share of
 * colour 2 for the chosen direction. The side and corner directions share one helper that measures
 * the distance from an anchor point, scaled by the anchor's farthest corner so that the share
 * falls to 0 exactly there.
 */
#include "engine/paint/GradientShare.h"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

// Colour 2 at (x, y), fading with the distance to colour 1 at the farthest corner.
double from(double x, double y, double u, double v) {
  // The anchor's largest distance to any corner of the unit box; for the anchor (0, 0.5) it is
  // hypot(1, 0.5) ≈ 1.118, so only the corners (1, 0) and (1, 1) get share 0.
  const double far = std::max({std::hypot(x, y), std::hypot(1 - x, y), std::hypot(x, 1 - y), std::hypot(1 - x, 1 - y)});
  return 1 - std::hypot(u - x, v - y) / far;
}

}  // namespace

double gradientShare(GradientDirection d, double u, double v) {
  u = std::clamp(u, 0.0, 1.0), v = std::clamp(v, 0.0, 1.0);
  double t = 0;
  switch (d) {
    case GradientDirection::None: t = 0; break;
    case GradientDirection::Horizontal: t = u; break;
    case GradientDirection::Vertical: t = v; break;
    // The share peaks at the middle line and falls off linearly to both sides: u = 0.5 gives 1, u
    // = 0.25 gives 1 - |−0.5| = 0.5, and u = 0 gives 0.
    case GradientDirection::HorzCenter: t = 1 - std::fabs(2 * u - 1); break;
    case GradientDirection::VertCenter: t = 1 - std::fabs(2 * v - 1); break;
    case GradientDirection::Diagonal: t = (u + v) / 2; break;
    case GradientDirection::Diagonal2: t = (1 - u + v) / 2; break;
    case GradientDirection::DiagCenter: t = 1 - std::fabs(u + v - 1); break;
    case GradientDirection::DiagCenter2: t = 1 - std::fabs(u - v); break;
    case GradientDirection::Left: t = from(0, 0.5, u, v); break;
    case GradientDirection::Right: t = from(1, 0.5, u, v); break;
    case GradientDirection::Top: t = from(0.5, 0, u, v); break;
    case GradientDirection::Bottom: t = from(0.5, 1, u, v); break;
    case GradientDirection::TopLeft: t = from(0, 0, u, v); break;
    case GradientDirection::TopRight: t = from(1, 0, u, v); break;
    case GradientDirection::BottomLeft: t = from(0, 1, u, v); break;
    case GradientDirection::BottomRight: t = from(1, 1, u, v); break;
  }
  return std::clamp(t, 0.0, 1.0);
}

}  // namespace lumo
