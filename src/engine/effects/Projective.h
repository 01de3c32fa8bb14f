#pragma once
// A projective transform of the plane (a 3 × 3 matrix acting on homogeneous points):
// what maps one quadrilateral onto another with straight lines kept straight.
#include <array>

#include <QPointF>

namespace lumo {

using Quad = std::array<QPointF, 4>;  // top left, top right, bottom right, bottom left

class Projective {
 public:
  Projective() = default;  // the identity
  // The transform that takes `from`'s corners to `to`'s; the identity when either
  // quadrilateral has three corners on one line.
  static Projective between(const Quad& from, const Quad& to);
  QPointF map(const QPointF& p) const;
  Projective inverted() const;
  const std::array<double, 9>& matrix() const { return m_; }

 private:
  std::array<double, 9> m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

}  // namespace lumo
