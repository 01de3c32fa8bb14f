// The kinds that change the picture's geometry. Pixels that only move (quarter turns,
// flips, crops) move exactly; turning by another angle resamples through OpenCV's
// affine warp; resizing uses the program's one resampler. The alpha plane goes along
// with the pixels; canvas that the picture leaves uncovered gets the background colour,
// or becomes transparent when that colour is clNone.
#include <cmath>

#include <QPainter>
#include <opencv2/imgproc.hpp>

#include "engine/effects/EffectKernels.h"
#include "engine/effects/EffectPixels.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/LayerEffects.h"
#include "engine/render/ResampleFilter.h"

namespace lumo {

CropMargins appliedCropMargins(const ImageEffect& e, int width, int height) {
  CropMargins m;
  m.left = std::min(e.integer("CROP_LEFT"), width - 1);
  m.top = std::min(e.integer("CROP_TOP"), height - 1);
  m.right = std::min(e.integer("CROP_RIGHT"), width - 1 - m.left);
  m.bottom = std::min(e.integer("CROP_BOTTOM"), height - 1 - m.top);
  return m;
}

// The size follows the table: percentages or pixels, a side of 0 following the other, and
// with the aspect ratio kept the picture fits inside the asked size.
QSize resizedSize(const ImageEffect& e, int w, int h) {
  const bool percent = e.flag("RESIZE_BYPERCENT");
  double tw = e.real("RESIZE_WIDTH") * (percent ? w / 100.0 : 1.0);
  double th = e.real("RESIZE_HEIGHT") * (percent ? h / 100.0 : 1.0);
  if (tw <= 0 && th <= 0) return {w, h};
  if (tw <= 0) tw = w * th / h;
  if (th <= 0) th = h * tw / w;
  if (e.flag("RESIZE_MAINTAINAR")) {
    const double scale = std::min(tw / w, th / h);
    tw = w * scale, th = h * scale;
  }
  const int64_t outW = std::max<int64_t>(1, std::llround(tw)), outH = std::max<int64_t>(1, std::llround(th));
  effects::checkResultSize(outW, outH);
  return {int(outW), int(outH)};
}

namespace effects {
namespace {

// A new bitmap of the source's format and properties; with an alpha plane when asked.
Bitmap shaped(const Bitmap& source, int width, int height, bool alpha) {
  checkResultSize(width, height);
  Bitmap out = newBitmap(width, height, source.format(), source);
  out.info() = source.info();
  if (alpha) out.addAlpha(0);
  return out;
}

// The background colour as a pixel of the working layout.
cv::Scalar backgroundPixel(TColor c, bool deep) {
  const double k = deep ? 257.0 : 1.0;
  return deep ? cv::Scalar(colorRed(c) * k, colorGreen(c) * k, colorBlue(c) * k)
              : cv::Scalar(colorBlue(c), colorGreen(c), colorRed(c));
}

// The source's alpha, or an opaque plane for a source without one.
cv::Mat alphaOrOpaque(const Bitmap& source) {
  return source.hasAlpha() ? alphaView(source) : cv::Mat(source.height(), source.width(), CV_8UC1, cv::Scalar(255));
}

// `move` applied to the colours and, when there is one, to the alpha plane.
template <class Move>
Bitmap moved(const Bitmap& source, int width, int height, Move&& move) {
  Bitmap out = shaped(source, width, height, source.hasAlpha());
  cv::Mat colours = mutableMatView(out);
  move(matView(source), colours);
  if (source.hasAlpha()) {
    cv::Mat alpha = mutableAlphaView(out);
    move(alphaView(source), alpha);
  }
  return out;
}

Bitmap turnedByQuarters(const Bitmap& source, int quarters) {
  if (quarters == 0) return source;
  static constexpr cv::RotateFlags kCodes[] = {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_180, cv::ROTATE_90_COUNTERCLOCKWISE};
  const bool sideways = quarters % 2 == 1;
  return moved(source, sideways ? source.height() : source.width(), sideways ? source.width() : source.height(),
               [&](const cv::Mat& in, cv::Mat& out) { cv::rotate(in, out, kCodes[quarters - 1]); });
}

// The largest axis-parallel rectangle inside a w x h picture turned by `radians`: with
// the picture's proportions, or of any proportions.
cv::Size innerRectangle(double w, double h, double radians, bool anyProportions) {
  const double s = std::abs(std::sin(radians)), c = std::abs(std::cos(radians));
  if (!anyProportions) {
    const double scale = std::min(w / (w * c + h * s), h / (w * s + h * c));
    return {int(std::floor(w * scale + 1e-6)), int(std::floor(h * scale + 1e-6))};
  }
  const bool wide = w >= h;
  const double longSide = wide ? w : h, shortSide = wide ? h : w;
  double rw, rh;
  if (shortSide <= 2 * s * c * longSide || std::abs(s - c) < 1e-10) {
    const double x = shortSide / 2;
    rw = wide ? x / s : x / c;
    rh = wide ? x / c : x / s;
  } else {
    const double c2 = c * c - s * s;
    rw = (w * c - h * s) / c2;
    rh = (h * c - w * s) / c2;
  }
  return {int(std::floor(rw + 1e-6)), int(std::floor(rh + 1e-6))};
}

// Turned clockwise by `degrees` about the centre onto a canvas of outW x outH whose
// centre is the picture's.
Bitmap turnedFreely(const Bitmap& source, double degrees, int antialias, TColor background, int outW, int outH) {
  const int w = source.width(), h = source.height();
  cv::Mat m = cv::getRotationMatrix2D(cv::Point2f((w - 1) / 2.0f, (h - 1) / 2.0f), -degrees, 1.0);
  m.at<double>(0, 2) += (outW - w) / 2.0;
  m.at<double>(1, 2) += (outH - h) / 2.0;
  static constexpr int kSampling[] = {cv::INTER_NEAREST, cv::INTER_LINEAR, cv::INTER_CUBIC};
  const int sampling = kSampling[std::clamp(antialias, 0, 2)];
  const bool transparent = background == clNone;
  Bitmap out = shaped(source, outW, outH, transparent || source.hasAlpha());
  cv::Mat colours = mutableMatView(out);
  // Edge pixels blend with the background colour; with none, they keep their own.
  cv::warpAffine(matView(source), colours, m, colours.size(), sampling,
                 transparent ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT, backgroundPixel(background, isDeep(source)));
  if (out.hasAlpha()) {
    cv::Mat alpha = mutableAlphaView(out);
    cv::warpAffine(alphaOrOpaque(source), alpha, m, alpha.size(), sampling, cv::BORDER_CONSTANT,
                   cv::Scalar(transparent ? 0 : 255));
  }
  return out;
}

}  // namespace

// Turning comes first, then the flips. A quarter turn moves pixels without resampling.
Bitmap rotate(const Bitmap& source, const ImageEffect& e, Cancel) {
  double degrees = std::fmod(e.real("ROTATE_ANGLE"), 360.0);
  if (degrees < 0) degrees += 360;
  const double quarters = degrees / 90;
  Bitmap turned;
  if (std::abs(quarters - std::round(quarters)) < 1e-9) {
    turned = turnedByQuarters(source, int(std::round(quarters)) % 4);
  } else {
    // The whole turned picture, or only the rectangle inside it that shows no background.
    const int w = source.width(), h = source.height();
    const double radians = degrees * CV_PI / 180, s = std::abs(std::sin(radians)), c = std::abs(std::cos(radians));
    cv::Size size(int(std::ceil(w * c + h * s - 1e-6)), int(std::ceil(w * s + h * c - 1e-6)));
    if (e.flag("ROTATE_ANDCROP")) size = innerRectangle(w, h, radians, e.integer("ROTATE_CROPALGORITHM") == 1);
    turned = turnedFreely(source, degrees, e.integer("ROTATE_ANTIALIAS"), e.color("ROTATE_BACKGROUNDCOLOR"),
                          std::max(1, size.width), std::max(1, size.height));
  }
  const bool horizontal = e.flag("FLIP_HORZ"), vertical = e.flag("FLIP_VERT");
  if (!horizontal && !vertical) return turned;
  const int code = horizontal && vertical ? -1 : horizontal ? 1 : 0;
  return moved(turned, turned.width(), turned.height(),
               [&](const cv::Mat& in, cv::Mat& out) { cv::flip(in, out, code); });
}

Bitmap resize(const Bitmap& source, const ImageEffect& e, Cancel) {
  const QSize size = resizedSize(e, source.width(), source.height());
  if (size == QSize(source.width(), source.height())) return source;
  // An opaque picture is read in place, without a copy of four bytes a pixel.
  const QImage picture =
      source.hasAlpha() ? toQImage(source).convertToFormat(QImage::Format_ARGB32) : toQImage(source);
  Bitmap out = fromQImage(resampleWithFilter(picture, size.width(), size.height(),
                                             ResampleFilter(e.integer("RESIZE_QUALITYFILTER"))));
  if (!source.hasAlpha()) out.removeAlpha();
  out.info() = source.info();
  return out;
}

// The shadow is the picture's alpha blurred, in the shadow colour, moved by the offset
// towards the position (one of nine: the corners, the sides, or all around); the canvas
// grows to hold it and gets an alpha plane.
Bitmap softShadow(const Bitmap& source, const ImageEffect& e, Cancel) {
  const QImage picture = toQImage(source).convertToFormat(QImage::Format_ARGB32);
  const TColor c = e.color("SHADOW_COLOR");
  QPoint corner;
  const QImage shadow = lumo::softShadow(picture, e.integer("SHADOW_RADIUS"), 100,
                                         RGB24{colorBlue(c), colorGreen(c), colorRed(c)}, corner);
  const int position = e.integer("SHADOW_POSITION"), offset = e.integer("SHADOW_OFFSET");
  const QRect shadowRect(corner + QPoint((position % 3 - 1) * offset, (position / 3 - 1) * offset), shadow.size());
  const QRect canvasRect = shadowRect.united(picture.rect());
  checkResultSize(canvasRect.width(), canvasRect.height());
  QImage canvas(canvasRect.size(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.drawImage(shadowRect.topLeft() - canvasRect.topLeft(), shadow);
  painter.drawImage(-canvasRect.topLeft(), picture);
  painter.end();
  Bitmap out = fromQImage(canvas);
  out.info() = source.info();
  return out;
}

Bitmap crop(const Bitmap& source, const ImageEffect& e, Cancel) {
  const int w = source.width(), h = source.height();
  const CropMargins m = appliedCropMargins(e, w, h);
  const int64_t outW = int64_t(w) - m.left - m.right, outH = int64_t(h) - m.top - m.bottom;
  checkResultSize(outW, outH);
  const bool extends = m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0;
  const TColor background = e.color("CROP_BACKGROUNDCOLOR");
  Bitmap out = shaped(source, int(outW), int(outH), source.hasAlpha() || (extends && background == clNone));
  // The part of the source that stays, and where it lands.
  const cv::Rect kept = cv::Rect(m.left, m.top, int(outW), int(outH)) & cv::Rect(0, 0, w, h);
  const cv::Rect landing(kept.x - m.left, kept.y - m.top, kept.width, kept.height);
  cv::Mat colours = mutableMatView(out);
  colours.setTo(backgroundPixel(background, isDeep(source)));
  if (!kept.empty()) matView(source)(kept).copyTo(colours(landing));
  if (out.hasAlpha()) {
    cv::Mat alpha = mutableAlphaView(out);
    alpha.setTo(cv::Scalar(background == clNone ? 0 : 255));
    if (!kept.empty()) alphaOrOpaque(source)(kept).copyTo(alpha(landing));
  }
  return out;
}

}  // namespace effects
}  // namespace lumo
