/*
 * Shows a LayerStack composed by ViewRenderer, scaled by zoom_ and moved by the scroll bars, with
 * rulers, the selection outline and the active tool's marks drawn over it. placement() works out
 * scale, drawn size, origin and reduction level from zoom_, the viewport and the scroll bar
 * values, and every coordinate conversion and paint is built on it. Changes to the picture go
 * through invalidate(), so frame_ composes those parts again. Changes to the marks go through
 * redrawOverlay(), which passes the area to frame_.keep instead. Moves set moving_ and restart
 * restTimer_, so the picture is drawn quickly until the timer fires and prepares the chosen level.
 * Mouse, wheel and key input goes to activeTool(), which is the space tool while Space is held,
 * and otherwise falls through to QAbstractScrollArea.
 */
#include "engine/view/ImageView.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "engine/io/ImageCodecs.h"
#include "engine/view/RulerBand.h"
#include "engine/view/ToolDrawing.h"
#include "engine/view/ViewTool.h"

namespace lumo {

namespace {

constexpr int kScrollStep = 20;  // pixels per arrow key or scroll-bar arrow
// A change of at least this share of the visible part of a zoomed-out picture is drawn
// quickly first, as a move is: the frame after it is the one the user waits for.
constexpr double kQuickChangeShare = 0.25;

// Drawn size of `pixels` at `scale`: at least one pixel, far inside int.
int drawnLength(int pixels, double scale) { return int(std::clamp(std::lround(pixels * scale), 1L, long(1) << 30)); }

}  // namespace

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);  // tools follow the hovering mouse
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is drawn
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  // Goes through the view's own setter, so scrollBarsAlwaysVisible() reads this policy back.
  setScrollBarsAlwaysVisible(true);
  horizontalScrollBar()->setSingleStep(kScrollStep);
  verticalScrollBar()->setSingleStep(kScrollStep);
  // Single-shot, and moved() restarts it on each move, so it fires only kRestMilliseconds after
  // the last one.
  restTimer_.setSingleShot(true);
  restTimer_.setInterval(kRestMilliseconds);
  connect(&restTimer_, &QTimer::timeout, this, [this] {
    moving_ = false;
    prepareLevels();  // the level of the chosen filter, from now on
    invalidate(viewport()->rect());
  });
  // Children of the view, placed by layoutRulers() in the margins that setRulers() reserves;
  // hidden until rulers are turned on.
  topRuler_ = new RulerBand(Qt::Horizontal, this);
  leftRuler_ = new RulerBand(Qt::Vertical, this);
  topRuler_->hide();
  leftRuler_->hide();
}

ImageView::~ImageView() {
  // What the tools worked on may be gone already: they are let go without a word.
  if (tool_) tool_->view_ = nullptr;
  if (spaceTool_) spaceTool_->view_ = nullptr;
}

void ImageView::setLayers(LayerStack* layers) {
  layers_ = layers;
  renderer_.levels().clear();
  moved();  // a new picture is drawn quickly first, like any other move
  // Fitting runs zoomAt(), which sets the scroll ranges itself; with a null stack the picture is
  // empty, so only the setZoom(100) branch can run.
  if (autoShrink_ || autoFit_) applyAutoZoom();
  // Also when there is nothing to fit: the previous picture must not stay on screen.
  updateScrollBars();
  repaintAll();
}

void ImageView::setColorProfile(const QByteArray& icc) {
  renderer_.setColorProfile(icc);
  invalidate(viewport()->rect());
}

void ImageView::updateImage() {
  renderer_.levels().clear();
  // Zoomed out, the whole picture is drawn quickly first while the new reduced copies are built.
  changedMuch();
  updateScrollBars();
  repaintAll();
}

void ImageView::updateLayer(int index) {
  if (!layers_ || index < 0 || index >= layers_->count()) return;
  // Only this layer's reduced copies are dropped; the redraw is shared with
  // updateLayerProperties(). An index out of range is ignored before any pointer is taken.
  renderer_.levels().dropLayer(&layers_->at(index));
  updateLayerProperties(index);
}

void ImageView::updateLayerProperties(int index) {
  if (!layers_ || index < 0 || index >= layers_->count()) return;
  changedMuch();
  if (index == 0) updateScrollBars();  // the background's rectangle is the picture's
  invalidate(viewport()->rect());
}

void ImageView::updateRegion(const QRect& imageRect, int layer) {
  if (!layers_ || imageRect.isEmpty()) return;
  const QRect visible = visibleImageRect();
  const QRect shownChange = imageRect.intersected(visible);
  // Example: a visible part of 1000 by 800 is 800000 pixels, and a quarter of it is 200000, so a
  // shown change of 500 by 400 already counts as much.
  if (double(shownChange.width()) * shownChange.height() >= kQuickChangeShare * visible.width() * visible.height())
    changedMuch();
  // The reduced copies are brought up to date before the area is invalidated, so the next paint
  // composes from the new pixels.
  renderer_.levels().updateRegion(*layers_, imageRect, layer);
  // A changed pixel reaches as far as the widest filter's support around it.
  const double scale = zoom_ / 100.0;
  // Example: at 400% the margin is ceil(12) + 2 = 14 view pixels; at 50% the scale is raised to 1,
  // giving 3 + 2 = 5.
  const int margin = int(std::ceil(3 * std::max(1.0, scale))) + 2;
  // QRect's right and bottom are inclusive, so +1 reaches the far edge of the last pixel: x 10 and
  // width 5 give right 14 and edge 15.
  const QRectF shown(imageToView(imageRect.topLeft()),
                     imageToView(QPointF(imageRect.right() + 1, imageRect.bottom() + 1)));
  const QRect area = shown.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(viewport()->rect());
  if (!area.isEmpty()) invalidate(area);
}

// Unlike updateRegion(), the reduced copies are left alone and no quick drawing starts. QRectF's
// bottomRight is already the far edge, so no +1 is needed.
void ImageView::redrawPicture(const QRectF& imageRect) {
  if (!layers_ || imageRect.isEmpty()) return;
  const double scale = zoom_ / 100.0;
  const int margin = int(std::ceil(3 * std::max(1.0, scale))) + 2;
  const QRectF shown(imageToView(imageRect.topLeft()), imageToView(imageRect.bottomRight()));
  const QRect area = shown.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(viewport()->rect());
  if (!area.isEmpty()) invalidate(area);
}

void ImageView::redrawOverlay(const QRect& viewRect) { redrawOverlay(QRegion(viewRect)); }

void ImageView::redrawOverlay(const QRegion& viewArea) {
  // The composed picture under the area is kept; only the marks drawn after it in paintEvent
  // change.
  frame_.keep(viewArea);
  viewport()->update(viewArea);
}

void ImageView::invalidate(const QRegion& viewArea) {
  frame_.invalidate(viewArea);
  viewport()->update(viewArea);
}

void ImageView::setSelection(const SelectionMask* selection) {
  // Read before the outline is replaced, so that removing a shown outline still clears it from the
  // screen.
  const bool wasShown = !ants_.isEmpty();
  selection_ = selection;
  ants_.setSelection(selection);
  if (wasShown || !ants_.isEmpty()) redrawOverlay(viewport()->rect());
}

QSize ImageView::pictureSize() const { return layers_ ? ViewRenderer::pictureSize(*layers_) : QSize(); }

ViewPlacement ImageView::placement() const {
  ViewPlacement p;
  p.scale = zoom_ / 100.0;
  const QSize picture = pictureSize();
  // With no picture, only the scale is set; size and origin keep their defaults.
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
  // setRange may clamp a scroll value, which calls scrollContentsBy. relayout_ keeps that from
  // scrolling the frame, and its old value is restored because zoomAt() holds it set across this
  // call.
  const bool wasRelayout = relayout_;
  relayout_ = true;
  // Example: a drawn width of 2000 in a viewport 1000 wide scrolls from 0 to 1000; a picture no
  // wider than the view gets a range of 0.
  horizontalScrollBar()->setRange(0, std::max(0, p.size.width() - area.width()));
  verticalScrollBar()->setRange(0, std::max(0, p.size.height() - area.height()));
  horizontalScrollBar()->setPageStep(std::max(1, area.width()));
  verticalScrollBar()->setPageStep(std::max(1, area.height()));
  relayout_ = wasRelayout;
}

void ImageView::repaintAll() {
  // Everything is composed again, and the rulers follow the new zoom or scroll.
  frame_.invalidateAll();
  viewport()->update();
  if (rulers_) {
    topRuler_->update();
    leftRuler_->update();
  }
}

QPointF ImageView::viewToImage(const QPoint& viewPos) const { return viewToImage(QPointF(viewPos)); }

QPointF ImageView::viewToImage(const QPointF& viewPos) const {
  const ViewPlacement p = placement();
  // Inverse of imageToView(). Example: scale 2 and origin (-100, 50) take view point (300, 250) to
  // picture point (200, 100).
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
  // The viewport's far corner is an exclusive edge, so ceil minus 1 gives the last pixel touched.
  // Example: scale 2, origin 0, width 101 gives b.x 50.5, so columns 0 to 50 are shown.
  const QRect shown(QPoint(int(std::floor(a.x())), int(std::floor(a.y()))),
                    QPoint(int(std::ceil(b.x())) - 1, int(std::ceil(b.y())) - 1));
  return shown.intersected(QRect(QPoint(0, 0), picture));
}

void ImageView::setZoom(double percent) { zoomAt(percent, QPoint(viewport()->width() / 2, viewport()->height() / 2)); }

void ImageView::zoomAt(double percent, const QPoint& viewPos) {
  // NaN or infinite percentages are dropped before clamping, which could not order them.
  if (!std::isfinite(percent)) return;
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  // A zoom the user asks for ends the automatic zoom; applyAutoZoom() sets applyingShrink_ so that
  // its own zoom does not.
  if (!applyingShrink_) autoZoomed_ = false;
  // Taken at the old zoom, before zoom_ changes the placement.
  const QPointF kept = viewToImage(viewPos);
  const bool changed = percent != zoom_;
  zoom_ = percent;
  relayout_ = true;
  updateScrollBars();
  const double scale = zoom_ / 100.0;
  // Puts the kept point back under viewPos. Example: kept x 100 at new scale 4 under x 200 gives
  // scroll value 200. The scroll bars clamp the value, and a picture smaller than the view is
  // centred whatever the value.
  horizontalScrollBar()->setValue(int(std::lround(kept.x() * scale - viewPos.x())));
  verticalScrollBar()->setValue(int(std::lround(kept.y() * scale - viewPos.y())));
  // The scroll bar changes above were not scrolled into frame_, because repaintAll() below redraws
  // everything.
  relayout_ = false;
  moved();
  prepareLevels();
  repaintAll();
  // zoomChanged only reports a real change, but viewChanged is sent even when the clamped zoom
  // stayed the same.
  if (changed) emit zoomChanged(zoom_);
  emit viewChanged(ViewZoomed);
}

void ImageView::fit() {
  const QSize picture = pictureSize(), area = viewport()->size();
  if (picture.isEmpty() || area.isEmpty()) return;
  // The smaller ratio keeps both sides inside the view. Example: 4000 by 3000 in 1000 by 600 gives
  // min(0.25, 0.2), so 20%, then clamped by zoomAt().
  const double scale = std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
  zoomAt(scale * 100, QPoint(area.width() / 2, area.height() / 2));
}

void ImageView::zoomTo(const QRectF& imageRect) {
  const QSize area = viewport()->size();
  const QRectF r = imageRect.normalized();
  if (r.width() <= 0 || r.height() <= 0 || area.isEmpty()) return;
  const double scale = std::min(area.width() / r.width(), area.height() / r.height());
  zoomAt(scale * 100, QPoint(area.width() / 2, area.height() / 2));
  // The area's centre goes to the view's centre, as far as the scroll bars reach.
  const QPointF centre = imageToView(r.center());
  scrollBy(QPoint(int(std::lround(centre.x() - area.width() / 2.0)), int(std::lround(centre.y() - area.height() / 2.0))));
}

void ImageView::scrollBy(const QPoint& step) {
  autoZoomed_ = false;
  // Each setValue is clamped to its range and goes through scrollContentsBy, so a step beyond the
  // range is lost.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + step.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() + step.y());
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
  // Auto-shrink fits only a picture larger than the view and shows a smaller one at 100%; auto-fit
  // fits every picture.
  if (autoFit_ || picture.width() > area.width() || picture.height() > area.height())
    fit();
  else
    setZoom(100);
  applyingShrink_ = false;
  // Set after the zoom, which would otherwise be treated as the user's; resizeEvent() keeps
  // refitting until the user zooms or scrolls.
  autoZoomed_ = true;
}

void ImageView::prepareLevels() {
  // Reducing every layer of a large picture takes a moment: it is done here, with
  // progress, rather than in the middle of a paint.
  if (!layers_) return;
  const ViewPlacement p = placement();
  // At a factor of 1 nothing is built here.
  if (p.level == 1) return;
  bool built = false;
  renderer_.levels().stack(
      *layers_, p.level,
      [&](int done, int total) {
        // Only set when the stack reports work, so finishWork follows only a progress that was
        // shown. Example: 3 of 8 done reports 37.
        built = true;
        emit progress(done * 100 / total);
      },
      p.quick);
  if (built) emit finishWork();
}

void ImageView::setZoomFilter(ResampleFilter filter, bool delayed) {
  filter_ = filter;
  delayed_ = delayed;
  // Stopping the rest timer and clearing moving_ makes the next paint use the new filter at once.
  moving_ = false;
  restTimer_.stop();
  invalidate(viewport()->rect());
}

ResampleFilter ImageView::drawingFilter() const {
  if (!moving_) return filter_;
  // While moving, a zoomed-out view uses rfFastLinear and any other zoom uses rfNone.
  return zoom_ < 100 ? ResampleFilter::rfFastLinear : ResampleFilter::rfNone;
}

void ImageView::moved() {
  // Without a delayed filter, or at 100%, there is nothing quicker to draw, so moves do not change
  // the drawing.
  if (!delayed_ || zoom_ == 100) return;
  moving_ = true;
  restTimer_.start();
}

void ImageView::changedMuch() {
  // Zoomed in or at 100%, a large change is drawn with the chosen filter straight away.
  if (zoom_ < 100) moved();
}

void ImageView::setBackgroundOuter(const QColor& colour) {
  renderer_.setOuterColor(colour);
  invalidate(viewport()->rect());
}

void ImageView::setChessboard(bool on) {
  renderer_.setChessboard(on);
  invalidate(viewport()->rect());
}

void ImageView::setRulers(bool visible) {
  rulers_ = visible;
  const int band = visible ? kRulerSize : 0;
  // The margins move the viewport right and down to make room for the bands, which layoutRulers()
  // fills.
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
  // The top band runs to the viewport's right edge in view coordinates, covering the corner above
  // the left band. Example: a viewport at x 27 and 500 wide makes it 527 wide.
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
  // Kept at the viewport's size here, so a resize is followed before any part is shown.
  frame_.resize(viewport()->size());
  QPainter painter(viewport());
  // Taken once per paint, so every composed part and mark of this paint uses the same placement
  // and filter.
  const ViewPlacement p = placement();
  const ResampleFilter filter = drawingFilter();
  const QRegion region = event->region();
  // frame_ calls the lambda only for the parts that must be composed; the outline, the tool's
  // marks and the hint are drawn over the picture on every paint.
  frame_.show(painter, region,
              [&](QPainter& onFrame, const QRect& r) { renderer_.paint(onFrame, layers_, p, r, filter); });
  ants_.paint(painter, p, region.boundingRect());
  if (const ViewTool* t = activeTool()) t->paintOverlay(painter);
  paintHint(painter);
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutRulers();
  // While the zoom is still automatic or waiting for a size, a resize fits the picture again
  // instead of keeping the zoom.
  if (shrinkPending_ || autoZoomed_) {
    applyAutoZoom();
  } else {
    updateScrollBars();
    repaintAll();
  }
  emit viewChanged(ViewResized);
}

void ImageView::scrollContentsBy(int dx, int dy) {
  // A zoom or range change sets relayout_ and redraws everything itself, so the pixels must not be
  // shifted as well.
  if (relayout_) return;
  // The pixels on screen move; only the uncovered strip is composed.
  frame_.scroll(dx, dy);
  viewport()->scroll(dx, dy);
  // The hint stays in its corner.
  if (const QRect hint = hintRect(); !hint.isEmpty()) redrawOverlay(QRegion(hint) + hint.translated(dx, dy));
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
  // A purely horizontal wheel, or no picture, is ignored so the parent can handle the event.
  if (delta == 0 || !layers_) {
    event->ignore();
    return;
  }
  // One notch (120) zooms by one step; finer wheels zoom by fractions of it.
  const double notches = (wheelInverted_ ? -delta : delta) / 120.0;
  const QPoint at = viewport()->mapFromGlobal(event->globalPosition().toPoint());
  ToolInput input{viewToImage(QPointF(at)), at, Qt::NoButton, event->buttons(), event->modifiers()};
  // The tool gets the raw notches without the inversion; if it uses the wheel, no zoom happens.
  if (ViewTool* t = activeTool(); !t || !t->wheel(input, delta / 120.0))
    zoomAt(zoom_ * std::pow(kWheelStep, notches), at);
  event->accept();
}

void ImageView::rotate90(bool clockwise) {
  ImageLayer* background = layers_ ? layers_->background() : nullptr;
  if (!background || background->bitmap.isNull()) return;
  // The EXIF orientations 6 and 8 are the quarter turns clockwise and counter-clockwise.
  background->bitmap = applyOrientation(background->bitmap, clockwise ? 6 : 8);
  // The stored size follows the turned bitmap.
  std::swap(background->Width, background->Height);
  background->Changed = true;
  // Setting the same stack again drops its reduced copies, re-applies any auto zoom and redraws.
  setLayers(layers_);
}

// ---- Tools ----

void ImageView::setTool(ViewTool* tool) {
  // The same tool again only refreshes its cursor and hint.
  if (tool == tool_) {
    toolLookChanged();
    return;
  }
  if (tool_) detach(tool_);
  // Cleared before the owned tool may be destroyed, so tool_ never points at a destroyed tool.
  tool_ = nullptr;
  // The owning setTool() calls this before moving in its pointer, so its previous owned tool is
  // destroyed here.
  if (ownedTool_.get() != tool) ownedTool_.reset();
  if (tool) attach(tool);
  tool_ = tool;
  toolLookChanged();
}

void ImageView::setTool(std::unique_ptr<ViewTool> tool) {
  ViewTool* raw = tool.get();
  setTool(raw);
  ownedTool_ = std::move(tool);
}

void ImageView::setSpaceTool(std::unique_ptr<ViewTool> tool) {
  // The old space tool is cancelled while it is still the active one.
  endSpaceHand();
  if (spaceTool_) detach(spaceTool_.get());
  spaceTool_ = std::move(tool);
  if (spaceTool_) attach(spaceTool_.get());
}

ViewTool* ImageView::activeTool() const { return spaceHeld_ && spaceTool_ ? spaceTool_.get() : tool_; }

void ImageView::attach(ViewTool* tool) {
  // A tool on another view is first taken off it, which cancels it there.
  if (tool->view_ && tool->view_ != this) tool->view_->setTool(nullptr);
  tool->view_ = this;
  tool->attached();
}

void ImageView::detach(ViewTool* tool) {
  // The operation is cancelled before the tool is told it is leaving, while view_ still points
  // here.
  tool->cancel();
  tool->detaching();
  tool->view_ = nullptr;
  redrawOverlay(viewport()->rect());  // its marks go
}

void ImageView::forgetTool(ViewTool* tool) {
  // Only the plain tool is forgotten; the space tool is owned here and cannot be destroyed
  // elsewhere.
  if (tool_ != tool) return;
  tool_ = nullptr;
  redrawOverlay(viewport()->rect());
  viewport()->unsetCursor();
}

void ImageView::toolLookChanged() {
  // The cursor is taken at the mouse's current place, since no event gives one.
  showCursor(viewport()->mapFromGlobal(QCursor::pos()));
  redrawOverlay(viewport()->rect());  // the hint and the marks
}

void ImageView::setShowHint(bool on) {
  if (on == showHint_) return;
  const QRect before = hintRect();
  showHint_ = on;
  // The union covers both the hint that goes and the hint that appears.
  redrawOverlay(before | hintRect());
}

QRect ImageView::hintRect() const {
  const ViewTool* t = activeTool();
  if (!showHint_ || !t || t->look.hint.isEmpty()) return {};
  return hintBox(t->look.hint, font(), viewport()->rect());
}

void ImageView::paintHint(QPainter& painter) const {
  if (const QRect box = hintRect(); !box.isEmpty()) drawHint(painter, box, activeTool()->look.hint, font());
}

void ImageView::setMenuActions(ViewMenu menu, const QList<QAction*>& actions) { menuActions_[menu] = actions; }

std::unique_ptr<QMenu> ImageView::contextMenu() const {
  const ViewTool* t = activeTool();
  // Without a tool, or with no menu flags, there is no menu at all.
  if (!t || !t->look.menus) return nullptr;
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName("ViewContextMenu");
  // Parts come in kViewMenus order, only those the tool asks for, with a separator between parts.
  for (ViewMenu part : kViewMenus) {
    if (!(t->look.menus & part)) continue;
    if (!menu->isEmpty()) menu->addSeparator();
    for (QAction* action : menuActions_.value(part)) {
      if (action)
        menu->addAction(action);
      else
        menu->addSeparator();
    }
  }
  // Parts without actions can leave the menu empty; an empty menu is never shown.
  if (menu->isEmpty()) return nullptr;
  return menu;
}

ToolInput ImageView::toolInput(const QMouseEvent& event) const {
  return ToolInput{viewToImage(event.position()), event.position().toPoint(), event.button(), event.buttons(),
                   event.modifiers()};
}

void ImageView::showCursor(const QPoint& at) {
  const ViewTool* t = activeTool();
  const QCursor cursor = t ? t->cursor(at) : QCursor(Qt::ArrowCursor);
  // The cursor is set only when it differs from the viewport's current one.
  if (!(viewport()->cursor() == cursor)) viewport()->setCursor(cursor);
}

bool ImageView::toTool(QMouseEvent* event, void (ViewTool::*handler)(const ToolInput&)) {
  ViewTool* t = activeTool();
  if (!t) return false;
  (t->*handler)(toolInput(*event));
  // The handler may change the tool's state, so the cursor is chosen after it.
  showCursor(event->position().toPoint());
  event->accept();
  return true;
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (!toTool(event, &ViewTool::press)) QAbstractScrollArea::mousePressEvent(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  if (!toTool(event, &ViewTool::move)) QAbstractScrollArea::mouseMoveEvent(event);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  if (!toTool(event, &ViewTool::release)) QAbstractScrollArea::mouseReleaseEvent(event);
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!toTool(event, &ViewTool::doubleClick)) QAbstractScrollArea::mouseDoubleClickEvent(event);
}

bool ImageView::event(QEvent* event) {
  // Keys the tool needs for an operation in progress come before the window's shortcuts
  // (Escape cancels a drag rather than deselecting).
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const ViewTool* t = activeTool();
    // Accepting ShortcutOverride makes Qt send the key as a key press to this widget instead of
    // firing a shortcut.
    if (t && t->wantsKey(key->key(), key->modifiers())) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void ImageView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && spaceTool_) {
    // Held, Space turns any tool into the hand, unless the tool wants Space itself (an
    // editor open) or a button is held on the picture.
    const bool toolTakesSpace = tool_ && tool_->wantsKey(Qt::Key_Space, event->modifiers());
    if (!toolTakesSpace) {
      // Auto-repeated presses are ignored, yet still accepted, so a held Space never reaches the
      // tool or the base class.
      if (!spaceHeld_ && !event->isAutoRepeat() && QApplication::mouseButtons() == Qt::NoButton) {
        spaceHeld_ = true;
        toolLookChanged();
      }
      event->accept();
      return;
    }
  }
  if (ViewTool* t = activeTool(); t && t->keyPress(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ImageView::keyReleaseEvent(QKeyEvent* event) {
  // spaceHeld_ is only set while a space tool exists, since setSpaceTool() ends the hand before
  // replacing it.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spaceHeld_) {
    endSpaceHand();
    event->accept();
    return;
  }
  QAbstractScrollArea::keyReleaseEvent(event);
}

void ImageView::focusOutEvent(QFocusEvent* event) {
  endSpaceHand();  // its release would never arrive
  QAbstractScrollArea::focusOutEvent(event);
}

void ImageView::endSpaceHand() {
  if (!spaceHeld_) return;
  // Safe to dereference: spaceHeld_ is never set without a space tool.
  spaceTool_->cancel();
  spaceHeld_ = false;
  toolLookChanged();
}

void ImageView::contextMenuEvent(QContextMenuEvent* event) {
  // Accepted even when no menu shows, so the event does not reach the parent.
  event->accept();
  if (QApplication::mouseButtons() & Qt::LeftButton) return;  // not in the middle of a drag
  // The menu lives only until exec returns and the unique_ptr deletes it.
  if (std::unique_ptr<QMenu> menu = contextMenu()) menu->exec(event->globalPos());
}

}  // namespace lumo
