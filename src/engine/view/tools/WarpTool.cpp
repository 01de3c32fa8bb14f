/*
 * Warps an area of the current image layer through a set of grips. A drag in the Selecting phase
 * picks the area in layer bitmap coordinates; on release the grips are laid at rest by warpGrips
 * and the Grips phase begins, where dragging one remakes a nearest-pixel preview drawn over the
 * view. Enter calls enact(), which warps the layer's pixels in one history step; Escape or
 * cancel() drops the work. Starting, changing, enacting and cancelling are each reported to the
 * view as a UserInteraction event.
 */
#include "engine/view/tools/WarpTool.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "engine/effects/GridWarp.h"
#include "engine/effects/LayerCropWarp.h"
#include "engine/history/History.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"
#include "platform/ParallelFor.h"

namespace lumo {

namespace {

constexpr int kOutlineSteps = 16;  // points drawn along each side between grips

}  // namespace

WarpTool::WarpTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
}

void WarpTool::setPerspective(bool on) {
  if (on == perspective_) return;
  perspective_ = on;
  // New grips at rest: moves already made are lost.
  restGrips();
}

void WarpTool::setGripCount(int count) {
  // Any count but 4 or 8 becomes 12: 5 gives 12.
  count = count == 4 || count == 8 ? count : 12;
  if (count == gripCount_) return;
  gripCount_ = count;
  restGrips();
}

void WarpTool::restGrips() {
  // Outside the Grips phase there are no grips to lay.
  if (phase_ != Phase::Grips) return;
  grips_ = warpGrips(area_, gripCount());
  // moved_ false again lets a press start a new area.
  moved_ = false;
  preview_ = QImage();
  changed();
}

WarpSurface WarpTool::surface() const { return WarpSurface(area_, grips_, perspective_); }

void WarpTool::setArea(const QRectF& area) {
  if (!view()) return;
  layer_ = currentLayerArea(view()->layers());
  if (!layer_.valid()) return;
  // Read before the phase changes, so only a start from Idle is reported.
  const bool started = phase_ == Phase::Idle;
  // Clipped to the layer's bitmap: (-10, -10, 50×50) on a 40×30 layer gives (0, 0, 40×30).
  area_ = area.normalized() & QRectF(QPointF(0, 0), QSizeF(layer_.size));
  phase_ = Phase::Grips;
  // Cleared so the next preview reads the layer's pixels again.
  source_ = QImage();
  restGrips();
  if (started) report(UserInteraction::ieiTransformCreating);
}

void WarpTool::moveGrip(int index, const QPointF& to) {
  // A grip out of range is ignored; `to` is in bitmap coordinates.
  if (phase_ != Phase::Grips || index < 0 || index >= int(grips_.size())) return;
  grips_[size_t(index)] = to;
  moved_ = true;
  makePreview();
  changed();
  report(UserInteraction::ieiTransforming);
}

void WarpTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !view()) return;
  if (phase_ == Phase::Grips) {
    grip_ = gripAt(*view(), layer_, grips_, input.view);
    // A new area only while the grips are still at rest.
    if (grip_ >= 0 || moved_) return;
  }
  // The layer is read again, since the current one may have changed.
  layer_ = currentLayerArea(view()->layers());
  if (!layer_.valid()) return;
  // The start is clamped into the layer, so the area never leaves its bitmap.
  from_ = layer_.clamped(layer_.toBitmap(input.image));
  area_ = QRectF(from_, from_);
  grips_.clear();
  // From Grips a new area starts without a second report.
  if (phase_ == Phase::Idle) report(UserInteraction::ieiTransformCreating);
  phase_ = Phase::Selecting;
  changed();
}

void WarpTool::move(const ToolInput& input) {
  if (!view() || !layer_.valid()) return;
  // The area follows the mouse only while the left button is held.
  if (phase_ == Phase::Selecting && (input.buttons & Qt::LeftButton)) {
    area_ = QRectF(from_, layer_.clamped(layer_.toBitmap(input.image))).normalized();
    changed();
  } else if (phase_ == Phase::Grips && grip_ >= 0) {
    moveGrip(grip_, layer_.toBitmap(input.image));
  }
}

void WarpTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton) return;
  grip_ = -1;
  if (phase_ != Phase::Selecting) return;
  // An area under 2 bitmap pixels either way drops the work.
  if (area_.width() < 2 || area_.height() < 2) {
    cancel();
    return;
  }
  phase_ = Phase::Grips;
  source_ = QImage();
  restGrips();
}

bool WarpTool::wantsKey(int key, Qt::KeyboardModifiers) const {
  return phase_ != Phase::Idle && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

bool WarpTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  if (key == Qt::Key_Escape)
    cancel();
  else
    enact();
  return true;
}

bool WarpTool::enact() {
  if (phase_ == Phase::Idle || !view() || !view()->layers()) return false;
  if (phase_ == Phase::Grips && moved_) {
    const QString caption = translated(translate, QStringLiteral("Warp / Perspective"));
    History::Transaction change;
    // The step recorded when the tool was chosen takes the warp in, unless another
    // step came in between: then the warp is a step of its own.
    if (History* history = view()->history())
      change = history->begin(caption, StepKind::LayerPixels, {layer_.index}, {}, caption);
    try {
      warpLayer(*view()->layers(), layer_.index, surface());
    } catch (const std::exception&) {
      return false;  // the layer went: the grips stay for another try
    }
    // Committed only when a step opened; with no history the layer is warped all the same.
    if (change.isOpen()) change.commit();
    view()->updateLayer(layer_.index);
  }
  // Every end but a failure leaves the tool idle, even when no grip moved.
  phase_ = Phase::Idle;
  moved_ = false;
  preview_ = source_ = QImage();
  changed();
  report(UserInteraction::ieiTransformEnacted);
  return true;
}

void WarpTool::cancel() {
  // Reset even when idle, so a dragged grip never outlives a cancel.
  grip_ = -1;
  if (phase_ == Phase::Idle) return;
  phase_ = Phase::Idle;
  moved_ = false;
  preview_ = source_ = QImage();
  changed();
  report(UserInteraction::ieiTransformCanceled);
}

void WarpTool::detaching() {
  if (phase_ != Phase::Idle) report(UserInteraction::ieiTransformCanceled);
  phase_ = Phase::Idle;
  moved_ = false;
  grip_ = -1;
  preview_ = source_ = QImage();
  // No repaint on the way off the view: the drawn area is only forgotten.
  drawn_ = QRegion();
}

void WarpTool::report(UserInteraction event) {
  if (view()) emit view()->userInteraction(event, 0);
}

void WarpTool::makePreview() {
  const auto* layer = layerAs<ImageLayer>(view()->layers() ? &view()->layers()->at(layer_.index) : nullptr);
  if (!layer) return;
  // Viewport pixel (x, y) has its centre at origin + (x + 0.5, y + 0.5) × scale in bitmap pixels.
  const double scale = 100.0 / view()->zoom() / layer_.scale.x();
  // A zoomed-out view reads a copy reduced by the power of two nearest to its scale: the
  // preview then reads about as many pixels as it shows.
  int step = 1;
  while (step * 2 <= scale * 1.25 && step < 64) step *= 2;
  // The reduced copy lasts across moves and is made again only when cleared or when the step
  // changes.
  if (source_.isNull() || sourceStep_ != step) {
    QImage pixels = toQImage(layer->bitmap);
    if (step > 1)
      pixels = pixels.scaled(std::max(1, pixels.width() / step), std::max(1, pixels.height() / step),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Premultiplied like the preview, so pixels are copied across unchanged.
    source_ = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    sourceStep_ = step;
  }
  const WarpSurface s = surface();
  const QRectF box = s.bounds();
  // The warped area's bounds in viewport pixels, clipped to the viewport.
  const QRect shown = QRectF(view()->imageToView(layer_.toPicture(box.topLeft())),
                             view()->imageToView(layer_.toPicture(box.bottomRight())))
                          .normalized()
                          .toAlignedRect() &
                      view()->viewport()->rect();
  if (shown.isEmpty()) {
    preview_ = QImage();
    return;
  }
  // Every pixel is written below: the last frame's image is reused when it fits.
  if (preview_.size() != shown.size()) preview_ = QImage(shown.size(), QImage::Format_ARGB32_Premultiplied);
  previewAt_ = shown.topLeft();
  // Where the viewport's corner lies in the layer's bitmap.
  const QPointF origin = layer_.toBitmap(view()->viewToImage(QPointF(0, 0)));
  // Gives each viewport pixel of `shown` its place in the full bitmap, NaN where the surface
  // doesn't cover it.
  const WarpMap map(s, origin, scale, shown);
  const int w = source_.width(), h = source_.height();
  // Maps full-bitmap places into the reduced copy: step 4 takes x 103.7 to 25.
  const float reduced = 1.0f / float(step);
  uchar* bits = preview_.bits();  // made the image's own here, before the threads write
  const qsizetype stride = preview_.bytesPerLine();
  const uchar* from = source_.constBits();
  const qsizetype fromStride = source_.bytesPerLine();
  // Nearest pixels: a preview, made again at every move of the mouse.
  parallelFor(size_t(shown.height()), [&](size_t y) {
    // Each row has its own buffers, so threads share no writes.
    std::vector<float> sx(size_t(shown.width())), sy(size_t(shown.width()));
    map.row(shown.top() + int(y), shown.left(), shown.width(), sx.data(), sy.data());
    auto* out = reinterpret_cast<QRgb*>(bits + stride * qsizetype(y));
    for (int x = 0; x < shown.width(); ++x) {
      if (std::isnan(sx[size_t(x)])) {
        out[x] = 0;  // transparent
        continue;
      }
      // Clamped, so places at the edge never read outside the copy.
      const int px = std::clamp(int(sx[size_t(x)] * reduced), 0, w - 1);
      const int py = std::clamp(int(sy[size_t(x)] * reduced), 0, h - 1);
      out[x] = reinterpret_cast<const QRgb*>(from + fromStride * qsizetype(py))[px];
    }
  });
}

QPolygonF WarpTool::outline() const {
  QPolygonF line;
  if (phase_ == Phase::Selecting) {
    // While selecting, the area's four corners make the outline.
    for (const QPointF& p : {area_.topLeft(), area_.topRight(), area_.bottomRight(), area_.bottomLeft()})
      line << view()->imageToView(layer_.toPicture(p));
    return line;
  }
  const WarpSurface s = surface();
  // Points per side grow with the grips: 12 grips give 48, 4 grips 16.
  const int n = int(grips_.size()) / 4 * kOutlineSteps;
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < n; ++i) {
      const double t = double(i) / n;
      // u and v run over 0 ... 1 round the border: top, right, bottom, left.
      const QPointF uv = side == 0 ? QPointF(t, 0) : side == 1 ? QPointF(1, t) : side == 2 ? QPointF(1 - t, 1) : QPointF(0, 1 - t);
      line << view()->imageToView(layer_.toPicture(s.at(uv.x(), uv.y())));
    }
  return line;
}

void WarpTool::changed() {
  if (!view()) return;
  QRegion now;
  if (phase_ != Phase::Idle) {
    // The margin takes in the grips drawn on the outline.
    now = QRegion(outline().boundingRect().toAlignedRect().adjusted(-kGripRadius - 2, -kGripRadius - 2,
                                                                     kGripRadius + 2, kGripRadius + 2));
    if (!preview_.isNull()) now += QRect(previewAt_, preview_.size());
  }
  // The old area goes with the new so the last frame is erased.
  view()->redrawOverlay(drawn_ + now);
  drawn_ = now;
}

void WarpTool::paintOverlay(QPainter& painter) const {
  if (phase_ == Phase::Idle || !view()) return;
  // Preview first, so the outline and grips are drawn over it.
  if (!preview_.isNull()) painter.drawImage(previewAt_, preview_);
  drawInvertedOutline(painter, outline());
  if (phase_ == Phase::Grips)
    for (const QPointF& g : grips_) drawGrip(painter, view()->imageToView(layer_.toPicture(g)));
}

QCursor WarpTool::cursor(const QPoint& at) const {
  // Only in the Grips phase does a grip under the mouse show the move cursor.
  if (look.autoCursors && phase_ == Phase::Grips && view() && gripAt(*view(), layer_, grips_, at) >= 0)
    return Qt::SizeAllCursor;
  return ViewTool::cursor(at);
}

}  // namespace lumo
