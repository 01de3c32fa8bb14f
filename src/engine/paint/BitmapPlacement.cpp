/*
 * Maps between a bitmap's own pixel coordinates and the picture for a layer: scaled from the
 * bitmap size to the layer size, mirrored by the flip bits, turned about the rotation centre and
 * moved by the position. The constructor works out everything both directions need, the sine and
 * cosine included, and notes when the mapping is only a whole-pixel shift, which callers use to
 * skip the general transform. Rectangles are mapped by their four corners and the box around them.
 */
#include "engine/paint/BitmapPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/layers/LayerGeometry.h"

namespace lumo {

BitmapPlacement::BitmapPlacement(const Layer& layer, int bitmapWidth, int bitmapHeight)
    : bw_(bitmapWidth), bh_(bitmapHeight), posX_(layer.PosX), posY_(layer.PosY), width_(layer.Width),
      height_(layer.Height) {
  // A damaged record places the bitmap as it is rather than nowhere.
  if (!std::isfinite(posX_)) posX_ = 0;
  if (!std::isfinite(posY_)) posY_ = 0;
  // A size that is missing or not positive falls back to the bitmap's own, so the scale factor is
  // 1.
  if (!std::isfinite(width_) || width_ <= 0) width_ = bw_;
  if (!std::isfinite(height_) || height_ <= 0) height_ = bh_;
  const double theta = normalizedAngle(layer.fRotate) * std::numbers::pi / 180.0;
  cos_ = std::cos(theta), sin_ = std::sin(theta);
  cx_ = (std::isfinite(layer.fRotateCenterX) ? layer.fRotateCenterX : 0.5) * width_;
  cy_ = (std::isfinite(layer.fRotateCenterY) ? layer.fRotateCenterY : 0.5) * height_;
  // Bit 0 of fFlip mirrors left to right, bit 1 top to bottom.
  flipH_ = layer.fFlip & 1, flipV_ = layer.fFlip & 2;
  // Aligned needs no turn, no flip, the bitmap's own size, and a whole position small enough for
  // an int; for example, a 300 × 200 bitmap at (12, -4) unturned gets offset (12, -4).
  aligned_ = theta == 0 && !flipH_ && !flipV_ && width_ == bw_ && height_ == bh_ && posX_ == std::floor(posX_) &&
             posY_ == std::floor(posY_) && std::fabs(posX_) < 1e9 && std::fabs(posY_) < 1e9;
  offset_ = aligned_ ? QPoint(int(posX_), int(posY_)) : QPoint();
}

QPointF BitmapPlacement::toPicture(const QPointF& b) const {
  // The same order of steps as layerPoint in LayerGeometry (scale, mirror, then a turn about the
  // centre), so both agree on where the layer lies.
  double lx = b.x() * width_ / bw_, ly = b.y() * height_ / bh_;
  if (flipH_) lx = width_ - lx;
  if (flipV_) ly = height_ - ly;
  const double dx = lx - cx_, dy = ly - cy_;
  return QPointF(posX_ + cx_ + dx * cos_ + dy * sin_, posY_ + cy_ - dx * sin_ + dy * cos_);
}

QPointF BitmapPlacement::toBitmap(const QPointF& p) const {
  const double dx = p.x() - posX_ - cx_, dy = p.y() - posY_ - cy_;
  // The exact reverse of toPicture in reverse order: turn back, mirror, then scale back.
  double lx = cx_ + dx * cos_ - dy * sin_, ly = cy_ + dx * sin_ + dy * cos_;
  if (flipH_) lx = width_ - lx;
  if (flipV_) ly = height_ - ly;
  return QPointF(lx * bw_ / width_, ly * bh_ / height_);
}

QRect BitmapPlacement::bitmapRect(const QRectF& picture) const {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const QPointF& corner : {picture.topLeft(), picture.topRight(), picture.bottomLeft(), picture.bottomRight()}) {
    const QPointF b = toBitmap(corner);
    x0 = std::min(x0, b.x()), x1 = std::max(x1, b.x()), y0 = std::min(y0, b.y()), y1 = std::max(y1, b.y());
  }
  // A corner that is not finite gives an empty rectangle.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return {};
  // Far outside the bitmap: nothing of it.
  const double left = std::clamp(std::floor(x0), -1.0, double(bw_)), top = std::clamp(std::floor(y0), -1.0, double(bh_));
  const double right = std::clamp(std::ceil(x1), -1.0, double(bw_)), bottom = std::clamp(std::ceil(y1), -1.0, double(bh_));
  return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1)).intersected(QRect(0, 0, bw_, bh_));
}

QRectF BitmapPlacement::pictureRect(const QRect& area) const {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  // A QRectF made from a QRect spans whole pixels, so area (0, 0, 2, 2) maps the corners at 0 and
  // 2.
  const QRectF a(area);
  for (const QPointF& corner : {a.topLeft(), a.topRight(), a.bottomLeft(), a.bottomRight()}) {
    const QPointF p = toPicture(corner);
    x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
  }
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

}  // namespace lumo
