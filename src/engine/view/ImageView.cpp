#include "engine/view/ImageView.h"

#include <algorithm>
#include <cmath>

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

#include "engine/io/ImageCodecs.h"
#include "engine/view/RulerBand.h"

namespace lumo {

namespace {

// A paint of many small rectangles is drawn as their bounding box: one composition
// of a slightly larger area costs less than many small ones.
constexpr int kMaxPaintRects = 8;
constexpr int kScrollStep = 20;  // pixels per arrow key or scroll-bar arrow
// A change of at least this share of the visible part of a zoomed-out picture is drawn
// quickly first, as a move is: the frame after it is the one the user waits for.
constexpr double kQuickChangeShare = 0.25;

// A magnifying glass with a plus, its hot spot at the centre of the lens.
QCursor magnifierCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 5.0}, std::pair{QColor(Qt::black), 2.0}}) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
  }
  return QCursor(pixmap, 12, 12);
}

// Drawn size of `pixels` at `scale`: at least one pixel, far inside int.
int drawnLength(int pixels, double scale) { return int(std::clamp(std::lround(pixels * scale), 1L, long(1) << 30)); }

}  // namespace

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is drawn
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  setScrollBarsAlwaysVisible(true);
  horizontalScrollBar()->setSingleStep(kScrollStep);
  verticalScrollBar()->setSingleStep(kScrollStep);
  restTimer_.setSingleShot(true);
  restTimer_.setInterval(kRestMilliseconds);
  connect(&restTimer_, &QTimer::timeout, this, [this] {
    moving_ = false;
    prepareLevels();  // the level of the chosen filter, from now on
    viewport()->update();
  });
  topRuler_ = new RulerBand(Qt::Horizontal, this);
  leftRuler_ = new RulerBand(Qt::Vertical, this);
  topRuler_->hide();
  leftRuler_->hide();
}

ImageView::~ImageView() = default;

void ImageView::setLayers(LayerStack* layers) {
  layers_ = layers;
  renderer_.levels().clear();
  moved();  // a new picture is drawn quickly first, like any other move
  if (autoShrink_ || autoFit_) applyAutoZoom();
  // Also when there is nothing to fit: the previous picture must not stay on screen.
  updateScrollBars();
  repaintAll();
}

void ImageView::setColorProfile(const QByteArray& icc) {
  renderer_.setColorProfile(icc);
  viewport()->update();
}

void ImageView::updateImage() {
  renderer_.levels().clear();
  changedMuch();
  updateScrollBars();
  repaintAll();
}

void ImageView::updateLayer(int index) {
  if (!layers_ || index < 0 || index >= layers_->count()) return;
  renderer_.levels().dropLayer(&layers_->at(index));
  changedMuch();
  if (index == 0) updateScrollBars();  // the background's rectangle is the picture's
  viewport()->update();
}

void ImageView::updateRegion(const QRect& imageRect, int layer) {
  if (!layers_ || imageRect.isEmpty()) return;
  const QRect visible = visibleImageRect();
  const QRect shownChange = imageRect.intersected(visible);
  if (double(shownChange.width()) * shownChange.height() >= kQuickChangeShare * visible.width() * visible.height())
    changedMuch();
  renderer_.levels().updateRegion(*layers_, imageRect, layer);
  // A changed pixel reaches as far as the widest filter's support around it.
  const double scale = zoom_ / 100.0;
  const int margin = int(std::ceil(3 * std::max(1.0, scale))) + 2;
  const QRectF shown(imageToView(imageRect.topLeft()),
                     imageToView(QPointF(imageRect.right() + 1, imageRect.bottom() + 1)));
  const QRect area = shown.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(viewport()->rect());
  if (!area.isEmpty()) viewport()->update(area);
}

void ImageView::setSelection(const SelectionMask* selection) {
  const bool wasShown = !ants_.isEmpty();
  selection_ = selection;
  ants_.setSelection(selection);
  if (wasShown || !ants_.isEmpty()) viewport()->update();
}

QSize ImageView::pictureSize() const { return layers_ ? ViewRenderer::pictureSize(*layers_) : QSize(); }

ViewPlacement ImageView::placement() const {
  ViewPlacement p;
  p.scale = zoom_ / 100.0;
  const QSize picture = pictureSize();
  if (picture.isEmpty()) return p;
  p.size = QSize(drawnLength(picture.width(), p.scale), drawnLength(picture.height(), p.scale));
  p.level = moving_ ? ViewRenderer::quickLevelFactor(p.scale, picture) : ViewRenderer::levelFactor(p.scale, picture);
  p.quick = moving_;
  const QSize area = viewport()->size();
  // A picture smaller than the view is centred; a larger one follows the scroll bars.
  p.origin.setX(p.size.width() <= area.width() ? (area.width() - p.size.width()) / 2 : -horizontalScrollBar()->value());
  p.origin.setY(p.size.height() <= area.height() ? (area.height() - p.size.height()) / 2
                                                 : -verticalScrollBar()->value());
  return p;
}

void ImageView::updateScrollBars() {
  const ViewPlacement p = placement();
  const QSize area = viewport()->size();
  const bool wasRelayout = relayout_;
  relayout_ = true;
  horizontalScrollBar()->setRange(0, std::max(0, p.size.width() - area.width()));
  verticalScrollBar()->setRange(0, std::max(0, p.size.height() - area.height()));
  horizontalScrollBar()->setPageStep(std::max(1, area.width()));
  verticalScrollBar()->setPageStep(std::max(1, area.height()));
  relayout_ = wasRelayout;
}

void ImageView::repaintAll() {
  viewport()->update();
  if (rulers_) {
    topRuler_->update();
    leftRuler_->update();
  }
}

QPointF ImageView::viewToImage(const QPoint& viewPos) const {
  const ViewPlacement p = placement();
  return QPointF((viewPos.x() - p.origin.x()) / p.scale, (viewPos.y() - p.origin.y()) / p.scale);
}

QPointF ImageView::imageToView(const QPointF& imagePos) const {
  const ViewPlacement p = placement();
  return QPointF(imagePos.x() * p.scale + p.origin.x(), imagePos.y() * p.scale + p.origin.y());
}

QRect ImageView::visibleImageRect() const {
  const QSize picture = pictureSize();
  if (picture.isEmpty()) return {};
  const QPointF a = viewToImage(QPoint(0, 0));
  const QPointF b = viewToImage(QPoint(viewport()->width(), viewport()->height()));
  const QRect shown(QPoint(int(std::floor(a.x())), int(std::floor(a.y()))),
                    QPoint(int(std::ceil(b.x())) - 1, int(std::ceil(b.y())) - 1));
  return shown.intersected(QRect(QPoint(0, 0), picture));
}

void ImageView::setZoom(double percent) { zoomAt(percent, QPoint(viewport()->width() / 2, viewport()->height() / 2)); }

void ImageView::zoomAt(double percent, const QPoint& viewPos) {
  if (!std::isfinite(percent)) return;
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (!applyingShrink_) autoZoomed_ = false;
  const QPointF kept = viewToImage(viewPos);
  const bool changed = percent != zoom_;
  zoom_ = percent;
  relayout_ = true;
  updateScrollBars();
  const double scale = zoom_ / 100.0;
  horizontalScrollBar()->setValue(int(std::lround(kept.x() * scale - viewPos.x())));
  verticalScrollBar()->setValue(int(std::lround(kept.y() * scale - viewPos.y())));
  relayout_ = false;
  moved();
  prepareLevels();
  repaintAll();
  if (changed) emit zoomChanged(zoom_);
  emit viewChanged(ViewZoomed);
}

void ImageView::fit() {
  const QSize picture = pictureSize(), area = viewport()->size();
  if (picture.isEmpty() || area.isEmpty()) return;
  const double scale = std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
  zoomAt(scale * 100, QPoint(area.width() / 2, area.height() / 2));
}

void ImageView::setAutoShrink(bool on) {
  autoShrink_ = on;
  if (on && layers_) applyAutoZoom();
}

void ImageView::setAutoFit(bool on) {
  autoFit_ = on;
  if (on && layers_) applyAutoZoom();
}

void ImageView::applyAutoZoom() {
  // Until the view has its size, fitting waits for it.
  shrinkPending_ = testAttribute(Qt::WA_PendingResizeEvent);
  if (shrinkPending_) return;
  const QSize picture = pictureSize(), area = viewport()->size();
  applyingShrink_ = true;
  if (autoFit_ || picture.width() > area.width() || picture.height() > area.height())
    fit();
  else
    setZoom(100);
  applyingShrink_ = false;
  autoZoomed_ = true;
}

void ImageView::prepareLevels() {
  // Reducing every layer of a large picture takes a moment: it is done here, with
  // progress, rather than in the middle of a paint.
  if (!layers_) return;
  const ViewPlacement p = placement();
  if (p.level == 1) return;
  bool built = false;
  renderer_.levels().stack(
      *layers_, p.level,
      [&](int done, int total) {
        built = true;
        emit progress(done * 100 / total);
      },
      p.quick);
  if (built) emit finishWork();
}

void ImageView::setZoomFilter(ResampleFilter filter, bool delayed) {
  filter_ = filter;
  delayed_ = delayed;
  moving_ = false;
  restTimer_.stop();
  viewport()->update();
}

ResampleFilter ImageView::drawingFilter() const {
  if (!moving_) return filter_;
  return zoom_ < 100 ? ResampleFilter::rfFastLinear : ResampleFilter::rfNone;
}

void ImageView::moved() {
  if (!delayed_ || zoom_ == 100) return;
  moving_ = true;
  restTimer_.start();
}

void ImageView::changedMuch() {
  if (zoom_ < 100) moved();
}

void ImageView::setBackgroundOuter(const QColor& colour) {
  renderer_.setOuterColor(colour);
  viewport()->update();
}

void ImageView::setChessboard(bool on) {
  renderer_.setChessboard(on);
  viewport()->update();
}

void ImageView::setRulers(bool visible) {
  rulers_ = visible;
  const int band = visible ? kRulerSize : 0;
  setViewportMargins(band, band, 0, 0);
  topRuler_->setVisible(visible);
  leftRuler_->setVisible(visible);
  layoutRulers();
}

void ImageView::setRulerFont(const QFont& font) {
  rulerFont_ = font;
  topRuler_->setFont(font);
  leftRuler_->setFont(font);
}

void ImageView::layoutRulers() {
  if (!rulers_) return;
  const QRect vp = viewport()->geometry();
  topRuler_->setGeometry(0, 0, vp.right() + 1, kRulerSize);
  leftRuler_->setGeometry(0, kRulerSize, kRulerSize, vp.height());
  topRuler_->update();
  leftRuler_->update();
}

void ImageView::setScrollBarsAlwaysVisible(bool on) {
  const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  setHorizontalScrollBarPolicy(policy);
  setVerticalScrollBarPolicy(policy);
}

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const ViewPlacement p = placement();
  const ResampleFilter filter = drawingFilter();
  const QRegion region = event->region();
  auto draw = [&](const QRect& r) { renderer_.paint(painter, layers_, p, r, filter); };
  if (region.rectCount() > kMaxPaintRects) {
    draw(region.boundingRect());
  } else {
    for (const QRect& r : region) draw(r);
  }
  ants_.paint(painter, p, region.boundingRect());
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutRulers();
  if (shrinkPending_ || autoZoomed_) {
    applyAutoZoom();
  } else {
    updateScrollBars();
    repaintAll();
  }
  emit viewChanged(ViewResized);
}

void ImageView::scrollContentsBy(int dx, int dy) {
  if (relayout_) return;
  // The pixels on screen move; only the uncovered strip is composed.
  viewport()->scroll(dx, dy);
  if (rulers_) {
    topRuler_->update();
    leftRuler_->update();
  }
  moved();
  prepareLevels();
  emit viewChanged(ViewScrolled);
}

void ImageView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0 || !layers_) {
    event->ignore();
    return;
  }
  // One notch (120) zooms by one step; finer wheels zoom by fractions of it.
  const double notches = (wheelInverted_ ? -delta : delta) / 120.0;
  const QPoint at = viewport()->mapFromGlobal(event->globalPosition().toPoint());
  zoomAt(zoom_ * std::pow(kWheelStep, notches), at);
  event->accept();
}

void ImageView::setMouseInteract(MouseInteract interact) {
  interact_ = interact;
  viewport()->setCursor(interact == miZoom ? magnifierCursor() : QCursor(Qt::OpenHandCursor));
}

void ImageView::rotate90(bool clockwise) {
  ImageLayer* background = layers_ ? layers_->background() : nullptr;
  if (!background || background->bitmap.isNull()) return;
  // The EXIF orientations 6 and 8 are the quarter turns clockwise and counter-clockwise.
  background->bitmap = applyOrientation(background->bitmap, clockwise ? 6 : 8);
  std::swap(background->Width, background->Height);
  background->Changed = true;
  setLayers(layers_);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (interact_ == miZoom && layers_ &&
      (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
    const bool out = event->button() == Qt::RightButton || event->modifiers().testFlag(Qt::ShiftModifier);
    zoomAt(out ? zoom_ / kClickZoomStep : zoom_ * kClickZoomStep, event->position().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  dragging_ = true;
  dragFrom_ = event->position().toPoint();
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QAbstractScrollArea::mouseMoveEvent(event);
  // Dragging scrolls: the picture follows the mouse.
  const QPoint now = event->position().toPoint(), step = now - dragFrom_;
  dragFrom_ = now;
  autoZoomed_ = false;
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() - step.y());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  // The release ends what the press began here.
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    event->accept();
    return;
  }
  if (interact_ == miZoom) return event->accept();
  QAbstractScrollArea::mouseReleaseEvent(event);
}

}  // namespace lumo
