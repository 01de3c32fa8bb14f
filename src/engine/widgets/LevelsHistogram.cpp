/*
 * Draws a 256-level histogram with three triangular markers under it and turns mouse drags on
 * those markers into new shadow, midtone or highlight values. Levels map linearly across the bar
 * area, which is inset by kSide on each side, and the midtone marker's place is derived from
 * shadow, highlight and the midtone gamma. A press picks the marker, moves report values through
 * markerMoved while dragged_ holds it, and a release reports the last value and lets go. The
 * widget only echoes the levels it is given, so the markers move only when setLevels is called
 * back.
 */
#include "engine/widgets/LevelsHistogram.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "engine/effects/EffectParams.h"

namespace lumo {
namespace {

constexpr double kSide = 8;      // room left and right for the markers
constexpr double kMarkers = 14;  // height of the marker band under the bars

}  // namespace

QPainterPath histogramShape(const std::array<uint32_t, 256>& counts, const QRectF& area) {
  QPainterPath shape;
  const uint32_t tallest = *std::max_element(counts.begin(), counts.end());
  // With no pixels counted the heights below would divide by zero, so an empty path is returned.
  if (tallest == 0) return shape;
  shape.moveTo(area.bottomLeft());
  for (int level = 0; level < 256; ++level)
    shape.lineTo(area.left() + (level + 0.5) * area.width() / 256, area.bottom() - counts[level] * area.height() / tallest);
  shape.lineTo(area.bottomRight());
  shape.closeSubpath();
  return shape;
}

LevelsHistogram::LevelsHistogram(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LevelsHistogram"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LevelsHistogram::setHistogram(const std::array<uint32_t, 256>& counts) {
  histogram_ = counts;
  update();
}

void LevelsHistogram::setLevels(int shadow, int midtone, int highlight) {
  shadow_ = shadow;
  midtone_ = midtone;
  highlight_ = highlight;
  update();
}

// At least 1 wide and high, so levelX and drag never divide by zero on a tiny widget. The marker
// band starts 2 pixels below the bars and its triangles end 2 pixels above the bottom.
QRectF LevelsHistogram::bars() const { return {kSide, 2, std::max(1.0, width() - 2 * kSide), std::max(1.0, height() - kMarkers - 4)}; }

double LevelsHistogram::levelX(double level) const { return bars().left() + level * bars().width() / 255; }

// The levels curve raises the stretched input t to 1 / gamma: t = 0.5 ^ gamma comes out
// as the middle.
double LevelsHistogram::midtoneLevel() const {
  // With shadow 0 and highlight 255, midtone 100 gives 255 * 0.5 = 127.5, and midtone 200 gives
  // 255 * 0.25 = 63.75.
  return shadow_ + (highlight_ - shadow_) * std::pow(0.5, midtone_ / 100.0);
}

QPointF LevelsHistogram::markerTip(Marker marker) const {
  const double level = marker == Shadow ? shadow_ : marker == Highlight ? highlight_ : midtoneLevel();
  return {levelX(level), bars().bottom() + 2};
}

void LevelsHistogram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = bars();
  p.fillRect(r, palette().color(QPalette::Base));
  p.fillPath(histogramShape(histogram_, r), palette().color(QPalette::Text));
  p.setPen(palette().color(QPalette::Midlight));
  p.drawRect(r);

  // Indexed by Marker, whose enumerators are 0, 1 and 2.
  const QColor fills[] = {Qt::black, QColor(0x80, 0x80, 0x80), Qt::white};
  for (Marker m : {Shadow, Midtone, Highlight}) {
    const QPointF tip = markerTip(m);
    QPainterPath triangle;
    triangle.moveTo(tip);
    triangle.lineTo(tip + QPointF(-kSide + 2, kMarkers - 2));
    triangle.lineTo(tip + QPointF(kSide - 2, kMarkers - 2));
    triangle.closeSubpath();
    p.setPen(QPen(m == dragged_ ? palette().color(QPalette::Highlight) : palette().color(QPalette::Text), 1));
    p.setBrush(fills[m]);
    p.drawPath(triangle);
  }
}

void LevelsHistogram::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The nearest marker; of markers on the same spot the one that can move that way.
  const double x = event->position().x();
  double best = kSide + 1;
  // Midtone is tested first and a later marker replaces it only when strictly nearer, so the
  // midtone is held on a tie. A press farther than kSide + 1 from every tip leaves dragged_ as it
  // was.
  for (Marker m : {Midtone, Shadow, Highlight}) {
    const double distance = std::abs(markerTip(m).x() - x);
    if (distance < best) {
      best = distance;
      dragged_ = m;
    }
  }
  update();
}

void LevelsHistogram::drag(double x) {
  const double level = std::clamp((x - bars().left()) * 255 / bars().width(), 0.0, 255.0);
  int value = 0;
  switch (Marker(dragged_)) {
    // Shadow stays at least one below highlight and highlight one above shadow, so the markers
    // never cross and the midtone span below stays positive.
    case Shadow: value = std::clamp(int(std::lround(level)), 0, std::max(0, highlight_ - 1)); break;
    case Highlight: value = std::clamp(int(std::lround(level)), std::min(255, shadow_ + 1), 255); break;
    case Midtone: {
      if (highlight_ <= shadow_) return;
      // t is kept inside (0, 1) so its logarithm is finite. This inverts midtoneLevel: t = 0.5 ^
      // (m / 100) gives m = 100 log t / log 0.5, so t = 0.25 gives 200, then clamped to the
      // LEVELS_MIDTONE range.
      const double t = std::clamp((level - shadow_) / (highlight_ - shadow_), 0.001, 0.999);
      const EffectParam* range = findEffectParam("LEVELS_MIDTONE");
      value = std::clamp(int(std::lround(100 * std::log(t) / std::log(0.5))), int(range->min), int(range->max));
      break;
    }
  }
  // Only a real change is reported; moves within the same level emit nothing.
  const int current = dragged_ == Shadow ? shadow_ : dragged_ == Highlight ? highlight_ : midtone_;
  if (value != current) emit markerMoved(Marker(dragged_), value);
}

void LevelsHistogram::mouseMoveEvent(QMouseEvent* event) {
  if (dragged_ >= 0) drag(event->position().x());  // a marker is held only while the button is down
}

void LevelsHistogram::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || dragged_ < 0) return;
  drag(event->position().x());
  dragged_ = -1;
  update();
}

}  // namespace lumo
