/*
 * Pixel work for layer transforms. turnBackground builds the new bitmap with turnedOnGrownCanvas
 * before touching the stack, then moves the other layers by half the canvas growth.
 * cropTransparentBorder finds the kept rectangle with opaqueBox, crops through the peCrop effect
 * and converts the cut margins into the layer's drawn units. roundCorners scales the alpha plane
 * of a bitmap in place.
 */
#include "engine/effects/LayerTransforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <opencv2/imgproc.hpp>

#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectPixels.h"
#include "engine/effects/ImageEffect.h"

namespace lumo {

Bitmap turnedOnGrownCanvas(const Bitmap& bitmap, double degrees) {
  degrees = std::fmod(degrees, 360.0);
  const int w = bitmap.width(), h = bitmap.height();
  // Anything but opaque 24-bit RGB, and any multiple of 90 degrees, goes through the generic
  // rotate effect with a clNone background; fmod keeps the sign, so -450 arrives here as -90.
  if (bitmap.format() != PixelFormat::ie24RGB || bitmap.hasAlpha() || std::fmod(degrees, 90.0) == 0) {
    ImageEffect turn(PreviewEffect::peRotate);
    turn.setReal("ROTATE_ANGLE", degrees);
    turn.setInteger("ROTATE_ANTIALIAS", 2);
    turn.setColor("ROTATE_BACKGROUNDCOLOR", clNone);
    return applyEffect(turn, bitmap);
  }
  // An opaque photo, the usual background: its colours are turned once, and the alpha
  // is the turned rectangle drawn with smoothed edges instead of a second turn.
  const double radians = degrees * std::numbers::pi / 180, s = std::abs(std::sin(radians)),
               c = std::abs(std::cos(radians));
  // The turned rectangle's box: 100 x 50 at 30 degrees gives 100·0.866 + 50·0.5 = 111.6, so 112
  // wide, and 93.3, so 94 high. The epsilon keeps an exact whole size from rounding up on float
  // error.
  const int outW = std::max(1, int(std::ceil(w * c + h * s - 1e-6)));
  const int outH = std::max(1, int(std::ceil(w * s + h * c - 1e-6)));
  // OpenCV turns counter-clockwise for a positive angle, hence -degrees. The next two lines move
  // the centre of the pixel centres to the grown canvas's centre, half the growth on each axis.
  cv::Mat m = cv::getRotationMatrix2D(cv::Point2f((w - 1) / 2.0f, (h - 1) / 2.0f), -degrees, 1.0);
  m.at<double>(0, 2) += (outW - w) / 2.0;
  m.at<double>(1, 2) += (outH - h) / 2.0;
  Bitmap out(outW, outH, PixelFormat::ie24RGB);
  out.info() = bitmap.info();
  cv::Mat colours = effects::mutableMatView(out);
  cv::warpAffine(effects::matView(bitmap), colours, m, colours.size(), cv::INTER_CUBIC, cv::BORDER_CONSTANT);
  // Everything starts transparent, so only the polygon drawn below shows, hiding the constant
  // border warpAffine leaves outside the picture.
  out.addAlpha(0);
  constexpr int kShift = 8;  // corners to 1/256 of a pixel
  cv::Point corners[4];
  // These are the pixel edges, not the pixel centres, mapped through the same matrix and kept with
  // 8 fraction bits, which fillConvexPoly reads through its shift argument; LINE_AA gives the
  // partial alpha along the edges.
  const cv::Point2d edges[4] = {{-0.5, -0.5}, {w - 0.5, -0.5}, {w - 0.5, h - 0.5}, {-0.5, h - 0.5}};
  for (int i = 0; i < 4; ++i) {
    const double x = m.at<double>(0, 0) * edges[i].x + m.at<double>(0, 1) * edges[i].y + m.at<double>(0, 2);
    const double y = m.at<double>(1, 0) * edges[i].x + m.at<double>(1, 1) * edges[i].y + m.at<double>(1, 2);
    corners[i] = cv::Point(int(std::lround(x * (1 << kShift))), int(std::lround(y * (1 << kShift))));
  }
  cv::Mat alpha = effects::mutableAlphaView(out);
  cv::fillConvexPoly(alpha, corners, 4, cv::Scalar(255), cv::LINE_AA, kShift);
  return out;
}

void turnBackground(LayerStack& stack, double degrees) {
  auto* background = stack.background();
  if (!background || background->bitmap.isNull()) return;
  const Bitmap& before = background->bitmap;
  Bitmap turned = turnedOnGrownCanvas(before, degrees);
  // This is read before the assignment below replaces the bitmap `before` refers to. For example,
  // 100 wide turned to 112 moves each upper layer 6 right.
  const double dx = (turned.width() - before.width()) / 2.0, dy = (turned.height() - before.height()) / 2.0;
  for (int i = 1; i < stack.count(); ++i) {
    Layer& layer = stack.at(i);
    layer.PosX += dx;
    layer.PosY += dy;
  }
  background->setRect(QRectF(0, 0, turned.width(), turned.height()));
  background->bitmap = std::move(turned);
  background->Changed = true;
}

QRect opaqueBox(const Bitmap& bitmap) {
  if (bitmap.isNull()) return {};
  const QRect whole(0, 0, bitmap.width(), bitmap.height());
  if (!bitmap.hasAlpha()) return whole;
  int left = bitmap.width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint8_t* a = bitmap.alphaScanline(y);
    int first = 0;
    while (first < bitmap.width() && a[first] == 0) ++first;
    if (first == bitmap.width()) continue;
    int last = bitmap.width() - 1;
    while (a[last] == 0) --last;
    left = std::min(left, first), right = std::max(right, last);
    if (top < 0) top = y;
    bottom = y;
  }
  return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool cropTransparentBorder(ImageLayer& layer) {
  Bitmap& bitmap = layer.bitmap;
  const QRect keep = opaqueBox(bitmap);
  if (keep.isEmpty() || keep == QRect(0, 0, bitmap.width(), bitmap.height())) return false;
  ImageEffect crop(PreviewEffect::peCrop);
  crop.setInteger("CROP_LEFT", keep.left());
  crop.setInteger("CROP_TOP", keep.top());
  crop.setInteger("CROP_RIGHT", bitmap.width() - 1 - keep.right());
  crop.setInteger("CROP_BOTTOM", bitmap.height() - 1 - keep.bottom());
  Bitmap cropped = applyEffect(crop, bitmap);
  // `bitmap` is the layer's own bitmap, so the scale is read from its old size before it is
  // replaced.
  const double sx = layer.Width / bitmap.width(), sy = layer.Height / bitmap.height();
  layer.setRect(QRectF(layer.PosX + keep.left() * sx, layer.PosY + keep.top() * sy, keep.width() * sx,
                       keep.height() * sy));
  bitmap = std::move(cropped);
  layer.Changed = true;
  return true;
}

void roundCorners(Bitmap& bitmap, int rx, int ry) {
  const int w = bitmap.width(), h = bitmap.height();
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (bitmap.isNull() || rx <= 0 || ry <= 0) return;
  if (!bitmap.hasAlpha()) bitmap.addAlpha(255);
  // How much of a pixel at (dx, dy) from a corner's centre lies inside its ellipse: the
  // distance to the edge, approximated along the gradient, over one pixel.
  auto coverage = [rx, ry](double dx, double dy) {
    const double nx = dx / rx, ny = dy / ry, f = std::sqrt(nx * nx + ny * ny);
    if (f == 0) return 1.0;
    // f is the normalised radius (1 on the ellipse) and gradient the length of its gradient, so (f
    // - 1) / gradient approximates the signed distance to the edge in pixels. With rx = ry = 10, a
    // centre 10.5 away gives f = 1.05, gradient 0.1, distance 0.5 and coverage 0; at 10 away,
    // coverage is 0.5.
    const double gradient = std::sqrt(nx * nx / (rx * double(rx)) + ny * ny / (ry * double(ry))) / f;
    return std::clamp(0.5 - (f - 1) / gradient, 0.0, 1.0);
  };
  for (int y = 0; y < ry; ++y) {
    const double dy = ry - (y + 0.5);
    for (int x = 0; x < rx; ++x) {
      const double keep = coverage(rx - (x + 0.5), dy);
      if (keep >= 1) continue;
      // The four corners mirror each other.
      for (const auto& [px, py] : {std::pair{x, y}, std::pair{w - 1 - x, y}, std::pair{x, h - 1 - y},
                                  std::pair{w - 1 - x, h - 1 - y}}) {
        uint8_t& a = bitmap.mutableAlphaScanline(py)[px];
        // Multiplying keeps any transparency the pixel already had.
        a = uint8_t(std::lround(a * keep));
      }
    }
  }
}

}  // namespace lumo
