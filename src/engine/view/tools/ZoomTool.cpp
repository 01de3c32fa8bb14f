/*
 * Zoom tool input handling. In ZoomInOut mode, a left or right press zooms at once by kClickStep
 * around the pointer. In the other mode, a left press starts a rubber band that move stretches and
 * release zooms the view to; a band under kMinBand on either side counts as a click instead.
 * Escape or cancel drops the band. Each change redraws only the old and new outline rings, not the
 * whole overlay.
 */
#include "engine/view/tools/ZoomTool.h"

#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/ToolDrawing.h"

namespace lumo {

namespace {

// The ring 2 pixels either side of the band's edges, which the inverted outline can touch; e.g.
// (10,10 20x20) gives (8,8 24x24) minus (12,12 16x16). An empty band gives an empty region, so a
// band that has gone asks for no redraw.
QRegion outlineArea(const QRect& r) {
  if (r.isEmpty()) return {};
  return QRegion(r.adjusted(-2, -2, 2, 2)) - QRegion(r.adjusted(2, 2, -2, -2));
}

}  // namespace

ZoomTool::ZoomTool() { look.cursor = crZoom; }

void ZoomTool::clickZoom(const ToolInput& input, bool out) {
  if (!view()) return;
  const double zoom = view()->zoom();
  // Zooming out divides and zooming in multiplies, around the viewport point under the mouse; e.g.
  // zoom 2 becomes 3 in or about 1.33 out.
  view()->zoomAt(out ? zoom / kClickStep : zoom * kClickStep, input.view);
}

void ZoomTool::press(const ToolInput& input) {
  const bool shift = input.modifiers.testFlag(Qt::ShiftModifier);
  if (options.mode == ZoomOptions::ZoomInOut) {
    if (input.button == Qt::LeftButton || input.button == Qt::RightButton)
      clickZoom(input, input.button == Qt::RightButton || shift);
    return;
  }
  // The right button opens the context menu in this mode.
  if (input.button != Qt::LeftButton) return;
  banding_ = true;
  from_ = to_ = input.view;
}

void ZoomTool::move(const ToolInput& input) {
  if (!banding_) return;
  // Taken before to_ changes so the old outline gets erased as well as the new one drawn.
  const QRect before = band();
  to_ = input.view;
  redrawBand(before);
}

void ZoomTool::release(const ToolInput& input) {
  if (!banding_ || input.button != Qt::LeftButton) return;
  const QRect shown = band();
  // The band is erased and banding_ cleared before the view's zoom changes.
  cancel();
  // A band under 4 view pixels in either direction, e.g. 3x50, acts as a click; only the left
  // button gets here, so Shift alone decides zooming out.
  if (shown.width() < kMinBand || shown.height() < kMinBand) {
    clickZoom(input, input.modifiers.testFlag(Qt::ShiftModifier));
    return;
  }
  // QRect's right() and bottom() are inclusive, so +1 reaches the far edge of the last band pixel
  // and the image rectangle covers whole pixels.
  if (view())
    view()->zoomTo(QRectF(view()->viewToImage(QPointF(shown.topLeft())),
                          view()->viewToImage(QPointF(shown.right() + 1, shown.bottom() + 1))));
}

bool ZoomTool::wantsKey(int key, Qt::KeyboardModifiers) const { return banding_ && key == Qt::Key_Escape; }

bool ZoomTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  cancel();
  return true;
}

void ZoomTool::cancel() {
  if (!banding_) return;
  const QRect before = band();
  banding_ = false;
  redrawBand(before);
}

void ZoomTool::redrawBand(const QRect& before) {
  if (view()) view()->redrawOverlay(outlineArea(before) + outlineArea(band()));
}

void ZoomTool::paintOverlay(QPainter& painter) const {
  if (banding_) drawInvertedOutline(painter, QPolygonF(QRectF(band())));
}

}  // namespace lumo
