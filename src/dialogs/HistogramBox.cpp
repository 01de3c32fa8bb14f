#include "dialogs/HistogramBox.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

namespace lumo {
namespace {

// Each kind in its colour; the primaries add up to white where they overlap.
QColor kindColor(HistogramKind kind, const QPalette& palette) {
  switch (kind) {
    case hkRed: return QColor(0xD8, 0x30, 0x30);
    case hkGreen: return QColor(0x30, 0xC0, 0x30);
    case hkBlue: return QColor(0x38, 0x58, 0xF0);
    default: return palette.color(QPalette::Text);
  }
}

// The hue is drawn in the colour of each level: the circle from red back to red.
QLinearGradient hueGradient(const QRectF& area, int alpha) {
  QLinearGradient hues(area.topLeft(), area.topRight());
  for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsv(i * 60 % 360, 210, 240, alpha));
  return hues;
}

}  // namespace

HistogramBox::HistogramBox(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void HistogramBox::setPicture(const Bitmap& picture) {
  picture_ = picture;
  counts_ = {};
  counted_ = 0;
  count();
}

void HistogramBox::setKinds(unsigned kinds) {
  kinds_ = kinds & kAllHistogramKinds;
  count();
}

void HistogramBox::setStyle(HistogramStyle style) {
  style_ = style;
  update();
}

// Only the kinds not counted yet, all in one pass over the picture.
void HistogramBox::count() {
  if (const unsigned missing = kinds_ & ~counted_; missing && !picture_.isNull()) {
    const HistogramCounts fresh = countHistograms(picture_, missing);
    for (HistogramKind kind : {hkGray, hkRed, hkGreen, hkBlue, hkHue})
      if (missing & kind) counts_.of(kind) = fresh.of(kind);
    counted_ |= missing;
  }
  update();
}

void HistogramBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.fillRect(rect(), palette().color(QPalette::Base));
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(frame);
  const QRectF area = QRectF(rect()).adjusted(3, 3, -3, -2);

  // One scale for every kind shown, so that the channels of "RGB (All)" compare.
  uint32_t tallest = 0;
  std::vector<HistogramKind> shown;
  for (HistogramKind kind : {hkGray, hkRed, hkGreen, hkBlue, hkHue})
    if (kinds_ & kind) {
      shown.push_back(kind);
      for (uint32_t c : counts_.of(kind)) tallest = std::max(tallest, c);
    }
  if (tallest == 0) return;
  const double step = area.width() / 256;
  auto top = [&](uint32_t c) { return area.bottom() - c * area.height() / tallest; };

  // Several primaries add up where they overlap, as light does.
  if (shown.size() > 1) p.setCompositionMode(QPainter::CompositionMode_Plus);
  p.setRenderHint(QPainter::Antialiasing, style_ != HistogramStyle::hsBars);
  for (HistogramKind kind : shown) {
    const auto& counts = counts_.of(kind);
    const QColor color = kindColor(kind, palette());
    const QBrush ink = kind == hkHue ? QBrush(hueGradient(area, 255)) : QBrush(color);
    if (style_ == HistogramStyle::hsBars) {
      for (int level = 0; level < 256; ++level)
        if (counts[size_t(level)])
          p.fillRect(QRectF(QPointF(area.left() + level * step, top(counts[size_t(level)])),
                            QPointF(area.left() + (level + 1) * step, area.bottom())),
                     ink);
      continue;
    }
    QPainterPath line;
    for (int level = 0; level < 256; ++level) {
      const QPointF at(area.left() + (level + 0.5) * step, top(counts[size_t(level)]));
      level ? line.lineTo(at) : line.moveTo(at);
    }
    if (style_ == HistogramStyle::hsFilledLines) {
      QPainterPath filled = line;
      filled.lineTo(area.right() - step / 2, area.bottom());
      filled.lineTo(area.left() + step / 2, area.bottom());
      filled.closeSubpath();
      QColor fill = color;
      fill.setAlpha(shown.size() > 1 ? 150 : 110);
      p.fillPath(filled, kind == hkHue ? QBrush(hueGradient(area, 130)) : QBrush(fill));
    }
    p.strokePath(line, QPen(ink, 1.2));
  }
}

}  // namespace lumo
