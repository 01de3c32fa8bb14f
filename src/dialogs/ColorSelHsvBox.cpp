/*
 * Paints a saturation/value square for the current hue beside a hue bar with arrows, and edits the
 * colour by mouse and keys. Every edit goes through setHue or setSatVal, which clamp, recompute
 * red/green/blue in rgbFromHsv, repaint and emit changed(). setRGB works the other way round. The
 * square is cached as an image and re-rendered only when its size or hue changes.
 */
#include "dialogs/ColorSelHsvBox.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "engine/effects/ColorModel.h"

namespace lumo {
namespace {

constexpr int kBarWidth = 18;  // the hue bar
constexpr int kGap = 6;        // between the square and the bar
// Saturation and value run 0 ... 99 and hue 0 ... 359.
constexpr int kMaxSat = 99, kMaxVal = 99, kMaxHue = 359;

// Red, green and blue 0 ... 255 of hue `h` degrees, saturation and value 0 ... 1.
void hsvToRgb(double h, double s, double v, int& r, int& g, int& b) {
  // The hue goes in as sixths of the circle, and fmod turns 360 into 0.
  const effects::Rgb c = effects::fromHsv({std::fmod(h, 360.0) / 60, s, v});
  r = int(std::lround(c.r * 255)), g = int(std::lround(c.g * 255)), b = int(std::lround(c.b * 255));
}

}  // namespace

ColorSelHsvBox::ColorSelHsvBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 100);
}

void ColorSelHsvBox::setRGB(int r, int g, int b) {
  r_ = std::clamp(r, 0, 255), g_ = std::clamp(g, 0, 255), b_ = std::clamp(b, 0, 255);
  const int hi = std::max({r_, g_, b_}), lo = std::min({r_, g_, b_}), d = hi - lo;
  // For example, (200, 100, 100) gives hi 200 and d 100, so v = round(200·99/255) = 78 and s =
  // round(100·99/200) = 50.
  v_ = int(std::lround(hi * double(kMaxVal) / 255));
  if (hi > 0) s_ = int(std::lround(d * double(kMaxSat) / hi));
  // The final % 360 turns a hue that rounds up to 360 into 0.
  if (d > 0) h_ = int(std::lround(effects::hueOf({double(r_), double(g_), double(b_)}, hi, d) * 60)) % 360;
  // The repaint and the signal follow every call, even when nothing changed.
  update();
  emit changed();
}

void ColorSelHsvBox::setHue(int h) {
  h_ = std::clamp(h, 0, kMaxHue);
  rgbFromHsv();
}

void ColorSelHsvBox::setSatVal(int s, int v) {
  s_ = std::clamp(s, 0, kMaxSat), v_ = std::clamp(v, 0, kMaxVal);
  rgbFromHsv();
}

void ColorSelHsvBox::rgbFromHsv() {
  // Red, green and blue are rebuilt from the 0 ... 99 scales, so a setRGB followed by an HSV edit
  // can shift them slightly.
  hsvToRgb(h_, s_ / double(kMaxSat), v_ / double(kMaxVal), r_, g_, b_);
  update();
  emit changed();
}

// The square is at least one pixel wide; at the default 236 width it is 236 − 18 − 6 = 212.
QRect ColorSelHsvBox::square() const { return {0, 0, std::max(1, width() - kBarWidth - kGap), height()}; }
QRect ColorSelHsvBox::hueBar() const { return {width() - kBarWidth, 0, kBarWidth, height()}; }

void ColorSelHsvBox::renderSquare() {
  const QRect area = square().adjusted(1, 1, -1, -1);
  // A cache hit needs both the same size and the same hue.
  if (square_.size() == area.size() && squareHue_ == h_) return;
  square_ = QImage(area.size().expandedTo({1, 1}), QImage::Format_RGB32);
  const int w = square_.width(), h = square_.height();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(square_.scanLine(y));
    // Value falls from 1 on the top row to 0 on the bottom, and saturation rises from 0 on the
    // left to 1 on the right. A single row or column uses 1.
    const double v = h > 1 ? 1.0 - double(y) / (h - 1) : 1.0;
    for (int x = 0; x < w; ++x) {
      int r, g, b;
      hsvToRgb(h_, w > 1 ? double(x) / (w - 1) : 1.0, v, r, g, b);
      row[x] = qRgb(r, g, b);
    }
  }
  squareHue_ = h_;
}

// -1 matches no clamped hue, so the next paint re-renders the square.
void ColorSelHsvBox::resizeEvent(QResizeEvent*) { squareHue_ = -1; }

void ColorSelHsvBox::paintEvent(QPaintEvent*) {
  renderSquare();
  QPainter p(this);
  const QRect sq = square(), bar = hueBar();
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(sq.adjusted(0, 0, -1, -1));
  p.drawImage(sq.topLeft() + QPoint(1, 1), square_);
  // Red at the top and bottom, through yellow, green, cyan, blue and magenta.
  QLinearGradient hues(bar.topLeft(), bar.bottomLeft());
  // Stop i sits i/6 down the bar with hue (360 − 60·i) mod 360, so the hue falls going down: one
  // sixth down is 300 and the bottom is 0.
  for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsv((360 - i * 60) % 360, 255, 255));
  p.fillRect(bar.adjusted(5, 1, -5, -1), hues);
  p.drawRect(bar.adjusted(5, 0, -6, -1));

  p.setRenderHint(QPainter::Antialiasing);
  const QRect inner = sq.adjusted(1, 1, -2, -2);
  // Saturation runs across and value is inverted: s 99 reaches the right edge and v 99 the top.
  const QPointF mark(inner.left() + s_ * inner.width() / double(kMaxSat),
                     inner.top() + (kMaxVal - v_) * inner.height() / double(kMaxVal));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawEllipse(mark, 5, 5);
  p.setPen(QPen(Qt::white, 1.5));
  p.drawEllipse(mark, 3.5, 3.5);
  // Arrows on both sides of the bar at the hue.
  const double y = bar.top() + 1 + (kMaxHue - h_) * (bar.height() - 3) / double(kMaxHue);
  p.setPen(Qt::NoPen);
  p.setBrush(palette().color(QPalette::WindowText));
  const double l = bar.left(), r = bar.left() + bar.width();
  const QPointF left[] = {{l, y - 4}, {l + 5, y}, {l, y + 4}};
  const QPointF right[] = {{r, y - 4}, {r - 5, y}, {r, y + 4}};
  p.drawPolygon(left, 3);
  p.drawPolygon(right, 3);
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void ColorSelHsvBox::drag(QPoint at) {
  if (dragging_ == Dragging::Hue) {
    const QRect bar = hueBar();
    // This inverts the arrow mapping and clamps in setHue. On a bar 206 high, y 103 gives 359 −
    // 103·359/205 ≈ 178.6, rounded to 179.
    setHue(int(std::lround(kMaxHue - double(at.y() - bar.top()) * kMaxHue / std::max(1, bar.height() - 1))));
  } else if (dragging_ == Dragging::Square) {
    const QRect inner = square().adjusted(1, 1, -2, -2);
    // Points outside the square clamp in setSatVal, so dragging past an edge pins the mark there.
    setSatVal(int(std::lround(double(at.x() - inner.left()) * kMaxSat / std::max(1, inner.width()))),
              int(std::lround(kMaxVal - double(at.y() - inner.top()) * kMaxVal / std::max(1, inner.height()))));
  }
}

void ColorSelHsvBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // The press picks the target for the whole drag; points right of the gap's middle count as the
  // bar. Later moves keep that target while the button is held.
  dragging_ = at.x() >= hueBar().left() - kGap / 2 ? Dragging::Hue : Dragging::Square;
  drag(at);
}

void ColorSelHsvBox::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) drag(event->position().toPoint());
}

// Arrows move across the square (saturation, value); Page Up and Page Down turn the hue.
void ColorSelHsvBox::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  switch (event->key()) {
    case Qt::Key_Left: setSatVal(s_ - step, v_); break;
    case Qt::Key_Right: setSatVal(s_ + step, v_); break;
    case Qt::Key_Up: setSatVal(s_, v_ + step); break;
    case Qt::Key_Down: setSatVal(s_, v_ - step); break;
    // Hue wraps around in both directions: 359 + 1 gives 0, 0 − 1 gives 359, and with Shift 355 +
    // 10 gives 5.
    case Qt::Key_PageUp: setHue((h_ + step) % 360); break;
    case Qt::Key_PageDown: setHue((h_ - step + 360) % 360); break;
    // Other keys go to the base class unhandled.
    default: QWidget::keyPressEvent(event); return;
  }
}

}  // namespace lumo
