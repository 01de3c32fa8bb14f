/*
 * Straightens a quadrilateral of a picture into an upright rectangle. perspectiveCropSize sizes
 * the rectangle from the quad's longer opposite sides. perspectiveCrop then builds the transform
 * from that rectangle to the quad and lets resampleMapped take each output pixel from the source
 * point it maps to.
 */
#include "engine/effects/PerspectiveCrop.h"

#include <algorithm>
#include <cmath>

#include <QLineF>

#include "engine/effects/MappedResample.h"

namespace lumo {

QSize perspectiveCropSize(const Quad& q) {
  // For example, a top side of 300 and a bottom side of 280 give a width of 300.
  const double w = std::max(QLineF(q[0], q[1]).length(), QLineF(q[3], q[2]).length());
  const double h = std::max(QLineF(q[0], q[3]).length(), QLineF(q[1], q[2]).length());
  return {std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h)))};
}

Bitmap perspectiveCrop(const Bitmap& source, const Quad& quad) {
  if (source.isNull()) return {};
  const QSize size = perspectiveCropSize(quad);
  const Quad rect{QPointF(0, 0), QPointF(size.width(), 0), QPointF(size.width(), size.height()),
                  QPointF(0, size.height())};
  const Projective toSource = Projective::between(rect, quad);
  const auto& m = toSource.matrix();
  return resampleMapped(source, size.width(), size.height(), [&m](int y, int x0, int count, float* sx, float* sy) {
    // Sampling happens at pixel centres: output pixel (0, 0) is mapped from (0.5, 0.5).
    const double py = y + 0.5;
    for (int i = 0; i < count; ++i) {
      const double px = x0 + i + 0.5;
      // This is the homogeneous divisor, with each point's x and y divided by it.
      const double w = m[6] * px + m[7] * py + m[8];
      sx[i] = float((m[0] * px + m[1] * py + m[2]) / w);
      sy[i] = float((m[3] * px + m[4] * py + m[5]) / w);
    }
  });
}

}  // namespace lumo
