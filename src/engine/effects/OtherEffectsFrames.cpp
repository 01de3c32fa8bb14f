// Frames: borders, fades and shadows round the picture, inside its own size.
#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>

#include "engine/effects/OtherEffectsFamilies.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/LayerEffects.h"
#include "engine/render/ResampleFilter.h"

namespace lumo::othereffects {
namespace {

// Pixels whose `inside(x, y)` (0 ... 1: how much of the pixel is picture) is below 1 take
// the colour, opaque, for the rest.
template <class Inside>
void paintOutside(Bitmap& image, const EffectArgs& args, Inside inside) {
  cv::Mat bgr = writeBgr(image);
  const bool alpha = image.hasAlpha();
  cv::Mat a = alpha ? writeAlpha(image) : cv::Mat();
  const cv::Vec3f color = bgrOf(args.color);
  forEachRow(bgr.rows, args, [&](int y) {
    auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgr.cols; ++x) {
      const float t = inside(x, y);
      if (t >= 1) continue;
      p[x] = cv::Vec3f(p[x]) * t + color * (1 - t);
      if (alpha) a.at<uint8_t>(y, x) = cv::saturate_cast<uint8_t>(a.at<uint8_t>(y, x) * t + 255 * (1 - t));
    }
  });
  if (alpha) alphaWritten(image);
}

// The picture as straight ARGB32, for the layer effects of the renderer.
QImage argbOf(const Bitmap& image) { return toQImage(image).convertToFormat(QImage::Format_ARGB32); }

// The alpha of `picture` after fading it over `width` pixels towards the edges: of the
// bitmap's own alpha, or of an opaque picture when `opaque`.
cv::Mat featheredAlpha(const Bitmap& image, int width, bool opaque) {
  QImage picture(image.width(), image.height(), QImage::Format_ARGB32);
  picture.fill(Qt::white);
  if (!opaque && image.hasAlpha())
    for (int y = 0; y < image.height(); ++y) {
      const uint8_t* a = image.alphaScanline(y);
      uint8_t* d = picture.scanLine(y);
      for (int x = 0; x < image.width(); ++x) d[size_t(x) * 4 + 3] = a[x];
    }
  featherAlphaEdges(picture, width);
  cv::Mat alpha(image.height(), image.width(), CV_8U);
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* s = picture.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) alpha.at<uint8_t>(y, x) = s[size_t(x) * 4 + 3];
  }
  return alpha;
}

}  // namespace

// A band of the colour `width` pixels wide round the edge.
void simpleBorder(Bitmap& image, const EffectArgs& args) {
  const int width = int(std::lround(args.v1)), w = image.width(), h = image.height();
  paintOutside(image, args, [&](int x, int y) {
    return std::min({x, y, w - 1 - x, h - 1 - y}) < width ? 0.0f : 1.0f;
  });
}

// The picture inside a rectangle with round corners (radius in percent of the shorter
// side) set in `width` pixels from the edge; outside it the colour, or transparency when
// "Transparent" is 1.
void roundedFrame(Bitmap& image, const EffectArgs& args) {
  const double w = image.width(), h = image.height(), inset = args.v2;
  const double halfW = std::max(0.0, w / 2 - inset), halfH = std::max(0.0, h / 2 - inset);
  const double radius = std::min({std::min(w, h) * args.v1 / 100, halfW, halfH});
  auto inside = [&](int x, int y) {
    // Signed distance from the pixel's centre to the rounded rectangle's outline.
    const double qx = std::abs(x + 0.5 - w / 2) - (halfW - radius), qy = std::abs(y + 0.5 - h / 2) - (halfH - radius);
    const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
    return float(std::clamp(0.5 - d, 0.0, 1.0));
  };
  if (args.v3 < 0.5) return paintOutside(image, args, inside);
  cv::Mat alpha = writeAlpha(image);
  forEachRow(alpha.rows, args, [&](int y) {
    uint8_t* a = alpha.ptr<uint8_t>(y);
    for (int x = 0; x < alpha.cols; ++x) a[x] = cv::saturate_cast<uint8_t>(a[x] * inside(x, y));
  });
  alphaWritten(image);
}

// Darkens (or tints) towards the corners: amount, where it starts (percent of the way from
// the centre to a corner) and how gradually.
void vignette(Bitmap& image, const EffectArgs& args) {
  const double w = image.width(), h = image.height(), amount = args.v1 / 100;
  const double start = args.v2 / 100, soft = args.v3 / 100;
  cv::Mat weight(image.height(), image.width(), CV_32F);
  for (int y = 0; y < weight.rows; ++y)
    for (int x = 0; x < weight.cols; ++x) {
      const double dx = (x + 0.5 - w / 2) / (w / 2), dy = (y + 0.5 - h / 2) / (h / 2);
      const double t = std::clamp((std::hypot(dx, dy) / std::sqrt(2.0) - start) / soft, 0.0, 1.0);
      weight.at<float>(y, x) = float(amount * t * t * (3 - 2 * t));
    }
  cv::Mat bgr = writeBgr(image);
  blendTowards(bgr, weight, bgrOf(args.color));
}

// Fades to transparent over `width` pixels at the edges (and round transparent parts).
void softEdges(Bitmap& image, const EffectArgs& args) {
  const cv::Mat faded = featheredAlpha(image, int(std::lround(args.v1)), false);
  cv::Mat alpha = writeAlpha(image);
  faded.copyTo(alpha);
  alphaWritten(image);
}

// Fades to the colour over `width` pixels at the edges.
void fadeToColor(Bitmap& image, const EffectArgs& args) {
  cv::Mat weight;
  featheredAlpha(image, int(std::lround(args.v1)), true).convertTo(weight, CV_32F, -1.0 / 255, 1.0);
  cv::Mat bgr = writeBgr(image);
  blendTowards(bgr, weight, bgrOf(args.color));
}

// The picture made smaller by the margin on each side, on a background of the colour,
// casting a soft shadow down and to the right.
void dropShadowFrame(Bitmap& image, const EffectArgs& args) {
  const int w = image.width(), h = image.height();
  const int margin = std::min(int(std::lround(args.v1)), (std::min(w, h) - 1) / 2);
  const int offset = int(std::lround(args.v3));
  const QImage picture = resampleWithFilter(argbOf(image), w - 2 * margin, h - 2 * margin, kDefaultResampleFilter);
  QPoint corner;
  const QImage shadow = softShadow(picture, args.v2, 80, RGB24{}, corner);
  QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
  frame.fill(QColor(colorRed(args.color), colorGreen(args.color), colorBlue(args.color)));
  {
    QPainter painter(&frame);
    if (!shadow.isNull()) painter.drawImage(corner + QPoint(margin + offset, margin + offset), shadow);
    painter.drawImage(QPoint(margin, margin), picture);
  }
  const bool hadAlpha = image.hasAlpha();
  image = fromQImage(frame);
  if (!hadAlpha) image.removeAlpha();
}

// A glow of the colour inside the edges, `radius` pixels deep.
void glowFrame(Bitmap& image, const EffectArgs& args) {
  // The glow reaches in from the edge of the opaque part: outside the picture counts as clear.
  QImage glow = argbOf(image);
  applyInnerGlow(glow, args.v1, RGB24{colorBlue(args.color), colorGreen(args.color), colorRed(args.color)});
  cv::Mat bgr = writeBgr(image);
  for (int y = 0; y < bgr.rows; ++y) {
    const uint8_t* s = glow.constScanLine(y);
    uint8_t* d = bgr.ptr<uint8_t>(y);
    for (int x = 0; x < bgr.cols; ++x, s += 4, d += 3) d[0] = s[0], d[1] = s[1], d[2] = s[2];
  }
}

// A raised band of the colour `width` pixels wide, lit from the top left: depth sets how
// much lighter and darker its sides are.
void bevelFrame(Bitmap& image, const EffectArgs& args) {
  const int width = int(std::lround(args.v1)), w = image.width(), h = image.height();
  const double depth = args.v2 / 100;
  const cv::Vec3f color = bgrOf(args.color);
  cv::Mat bgr = writeBgr(image);
  const bool alpha = image.hasAlpha();
  cv::Mat a = alpha ? writeAlpha(image) : cv::Mat();
  forEachRow(bgr.rows, args, [&](int y) {
    auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = 0; x < bgr.cols; ++x) {
      const int left = x, top = y, right = w - 1 - x, bottom = h - 1 - y;
      const int nearest = std::min({left, top, right, bottom});
      if (nearest >= width) continue;
      // The side the pixel belongs to (corners split on the diagonal), and its light.
      const double light = nearest == top ? 1.0 : nearest == left ? 0.6 : nearest == right ? -0.6 : -1.0;
      // The band slopes: brightest at its outer edge, with a dark line where it meets the picture.
      const double slope = nearest == width - 1 && width > 2 ? -0.5 : light * (1 - 0.5 * nearest / std::max(1, width));
      p[x] = color + cv::Vec3f(1, 1, 1) * float(slope * depth * 110);
      if (alpha) a.at<uint8_t>(y, x) = 255;
    }
  });
  if (alpha) alphaWritten(image);
}

}  // namespace lumo::othereffects
