#include "engine/effects/Projective.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace lumo {

namespace {

// Twice the signed area of the triangle a, b, c.
double cross(const QPointF& a, const QPointF& b, const QPointF& c) {
  return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

bool degenerate(const Quad& q) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(cross(q[i], q[(i + 1) % 4], q[(i + 2) % 4])) < 1e-9) return true;
  return false;
}

}  // namespace

Projective Projective::between(const Quad& from, const Quad& to) {
  Projective t;
  if (degenerate(from) || degenerate(to)) return t;
  cv::Point2f a[4], b[4];
  for (int i = 0; i < 4; ++i) {
    a[i] = cv::Point2f(float(from[i].x()), float(from[i].y()));
    b[i] = cv::Point2f(float(to[i].x()), float(to[i].y()));
  }
  // Solved in doubles from the float corners, which hold any picture coordinate exactly
  // enough; the matrix comes back normalised to m[8] = 1.
  const cv::Mat m = cv::getPerspectiveTransform(a, b, cv::DECOMP_LU);
  for (int i = 0; i < 9; ++i) t.m_[size_t(i)] = m.at<double>(i / 3, i % 3);
  return t;
}

QPointF Projective::map(const QPointF& p) const {
  const double w = m_[6] * p.x() + m_[7] * p.y() + m_[8];
  return {(m_[0] * p.x() + m_[1] * p.y() + m_[2]) / w, (m_[3] * p.x() + m_[4] * p.y() + m_[5]) / w};
}

Projective Projective::inverted() const {
  const auto& m = m_;
  // The adjugate: the inverse up to a factor, which homogeneous points ignore.
  Projective t;
  t.m_ = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
          m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
          m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
  if (const double s = t.m_[8]; std::abs(s) > 1e-12)
    for (double& v : t.m_) v /= s;
  return t;
}

}  // namespace lumo
