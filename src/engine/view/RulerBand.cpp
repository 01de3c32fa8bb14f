/*
 * Paints one ruler band beside an ImageView's viewport. After the background and base line, it
 * picks a numbered tick spacing from the zoom and the width of six digits, then derives a finer
 * minor spacing. It draws every multiple of the minor spacing between the picture coordinates at
 * the band's two ends. Positions are converted through the view's imageToView and viewToImage,
 * shifted by the viewport's offset from the band.
 */
#include "engine/view/RulerBand.h"

#include <climits>
#include <cmath>

#include <QPainter>

#include "engine/view/ImageView.h"

namespace lumo {

namespace {

constexpr int kMinorGap = 4;  // view pixels between the smallest ticks

}  // namespace

RulerBand::RulerBand(Qt::Orientation orientation, ImageView* view)
    : QWidget(view), orientation_(orientation), view_(view) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int RulerBand::majorStep(double scale, int minimumGap) {
  // A zero, negative or NaN scale returns 1 instead of searching. At scale 0.5 and gap 40, steps 1
  // to 50 fall short and 100 gives 50 view pixels, so 100 is returned.
  if (!(scale > 0)) return 1;
  for (long long decade = 1; decade < INT_MAX / 5; decade *= 10)
    for (int m : {1, 2, 5})
      if (double(decade * m) * scale >= minimumGap) return int(decade * m);
  return INT_MAX / 5;
}

void RulerBand::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.setPen(palette().windowText().color());
  painter.setFont(font());
  const bool across = orientation_ == Qt::Horizontal;
  const int thickness = across ? height() : width();
  painter.drawLine(across ? QLine(0, thickness - 1, width(), thickness - 1)
                          : QLine(thickness - 1, 0, thickness - 1, height()));
  if (!view_->layers()) return;

  // Band positions against viewport positions, and picture pixels against both.
  const int shift = across ? view_->viewport()->x() - x() : view_->viewport()->y() - y();
  const int length = across ? width() : height();
  const double scale = view_->zoom() / 100.0;
  auto toBand = [&](double image) {
    const QPointF v = view_->imageToView(across ? QPointF(image, 0) : QPointF(0, image));
    return (across ? v.x() : v.y()) + shift;
  };
  auto toImage = [&](int band) {
    const QPointF p = view_->viewToImage(across ? QPoint(band - shift, 0) : QPoint(0, band - shift));
    return across ? p.x() : p.y();
  };
  const QFontMetrics metrics(font());
  const int major = majorStep(scale, metrics.horizontalAdvance(QStringLiteral("000000")));
  int minor = major;
  // The minor step is the finest of a tenth, fifth or half of the major that divides it and keeps
  // ticks kMinorGap apart: major 100 at scale 0.5 gives 10, since 10 × 0.5 = 5.
  for (int parts : {10, 5, 2})
    if (major % parts == 0 && major / parts * scale >= kMinorGap) {
      minor = major / parts;
      break;
    }
  const long long first = (long long)std::floor(toImage(0) / minor) * minor;
  const long long last = (long long)std::ceil(toImage(length) / minor) * minor;
  for (long long k = first; k <= last; k += minor) {
    const int at = int(std::lround(toBand(double(k))));
    const bool numbered = k % major == 0;
    const int tick =
        numbered ? thickness / 2 : (major % 2 == 0 && k % (major / 2) == 0 ? thickness / 3 : thickness / 5);
    if (across)
      painter.drawLine(at, thickness - 1 - tick, at, thickness - 1);
    else
      painter.drawLine(thickness - 1 - tick, at, thickness - 1, at);
    if (!numbered) continue;
    const QString text = QString::number(k);
    if (across) {
      painter.drawText(at + 2, metrics.ascent() + 1, text);
    } else {
      // Numbers of the vertical ruler run upwards along it.
      painter.save();
      painter.translate(metrics.ascent() + 1, at - 2);
      painter.rotate(-90);
      painter.drawText(0, 0, text);
      painter.restore();
    }
  }
}

}  // namespace lumo
