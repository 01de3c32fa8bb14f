/*
 * Paints brush strokes on the current layer and draws the brush outline over the view. A press
 * finds an image layer to paint, opens a history step and creates the stroke; moves and the
 * release extend it, showChanges redraws what it touched, and the release commits the step and
 * remembers where the stroke ended for a later Shift press. Cancel drops the stroke and undoes the
 * step. The outline's spot, pointer_, is kept in picture coordinates and redrawn through
 * outlineArea whenever it or the brush size changes.
 */
#include "engine/view/tools/PaintTool.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QPainter>

#include "engine/paint/BrushStroke.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"

namespace lumo {

namespace {

// An outline smaller than this on the screen shows as a crosshair.
constexpr double kTinyOutline = 6;
// An outline larger than this (view pixels) is not drawn.
constexpr double kHugeOutline = 1 << 15;

// The colour mode comes from the bottom layer's bitmap when that layer is an image layer;
// otherwise it is PixelFormat::ie24RGB.
PixelFormat colourModeOf(const LayerStack& stack) {
  const auto* background = stack.count() > 0 ? layerAs<ImageLayer>(&stack.at(0)) : nullptr;
  return background ? background->bitmap.format() : PixelFormat::ie24RGB;
}

}  // namespace

ImageLayer* paintableLayer(LayerStack& stack, const std::function<bool(int)>& rasterize, int& index) {
  // index is written even when the result is null.
  index = stack.currentIndex();
  if (index < 0 || index >= stack.count()) return nullptr;
  if (!stack.at(index).isImage()) {
    // The layer is asked to become an image layer first; declining paints nothing.
    if (!rasterize || !rasterize(index)) return nullptr;
    // rasterize may change the stack, so range and kind are checked again.
    if (index >= stack.count() || !stack.at(index).isImage()) return nullptr;
  }
  auto* image = layerAs<ImageLayer>(&stack.at(index));
  return image && !image->bitmap.isNull() ? image : nullptr;
}

PaintTool::PaintTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
  look.menus = ievEditing | ievSelection;
}

PaintTool::~PaintTool() = default;

// Steps by a tenth, at least 1, clamped to 1..kMaxBrushSize: 25 goes to 23 or 27, 5 to 4 or 6, and
// 1 stays 1 going down.
int PaintTool::smallerSize(int size) { return std::clamp(size - std::max(1, size / 10), 1, kMaxBrushSize); }
int PaintTool::largerSize(int size) { return std::clamp(size + std::max(1, size / 10), 1, kMaxBrushSize); }

void PaintTool::press(const ToolInput& input) {
  // A press during a stroke, or without a view, layers or history, is ignored.
  if (input.button != Qt::LeftButton || stroke_ || !view() || !view()->layers() || !view()->history()) return;
  LayerStack& stack = *view()->layers();
  int index = -1;
  ImageLayer* image = paintableLayer(stack, beforePaintingVectorLayer, index);
  if (!image) return;
  const bool erasing = brush_.fill == BrushFill::Eraser || brush_.fill == BrushFill::SmartEraser;
  // Giving the bitmap an alpha plane changes all of it: that stroke keeps the whole layer.
  const StepKind kind = erasing && !image->bitmap.hasAlpha() ? StepKind::LayerPixels : StepKind::Region;
  try {
    change_ = view()->history()->begin(translated(translate, caption_), kind, {index});
  } catch (const std::exception&) {
    return;  // another change is under way
  }
  Stroke::BeforeWrite grow;
  // Only a Region step is grown area by area before the stroke writes; a LayerPixels step already
  // holds the whole layer, so grow stays empty.
  if (kind == StepKind::Region) grow = [this](const QRect& area) { change_.grow(area); };
  stroke_ = makeStroke(*image, view()->selection(), colourModeOf(stack), std::move(grow),
                       uint32_t(stack.count() * 7919 + index + 1));
  layer_ = index;
  // Shift draws a straight segment from the last stroke's end only when that stroke was on the
  // same layer.
  if (input.modifiers & Qt::ShiftModifier && lastEnd_ && lastLayer_ == index) {
    stroke_->start(*lastEnd_);
    stroke_->lineTo(input.image);
  } else {
    stroke_->start(input.image);
  }
  // The press's own mark shows at once, before any move.
  showChanges();
  moveOutline(input.image);
}

std::unique_ptr<Stroke> PaintTool::makeStroke(ImageLayer& layer, const SelectionMask* selection, PixelFormat colourMode,
                                              Stroke::BeforeWrite beforeWrite, uint32_t seed) {
  return std::make_unique<BrushStroke>(layer, selection, brush_, colourMode, std::move(beforeWrite), seed);
}

void PaintTool::move(const ToolInput& input) {
  // Without a stroke a move only shifts the outline.
  if (stroke_) {
    stroke_->lineTo(input.image);
    showChanges();
  }
  moveOutline(input.image);
}

void PaintTool::release(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !stroke_) return;
  stroke_->lineTo(input.image);
  // lastEnd_ keeps the last point of each finished stroke; cancelling a later stroke leaves it as
  // it was.
  lastEnd_ = stroke_->lastPoint();
  lastLayer_ = layer_;
  stroke_.reset();
  change_.commit();  // the view redraws the stroke's area from the step
}

void PaintTool::showChanges() {
  const QRect changed = stroke_->takeChanged();
  if (changed.isEmpty() || !view()) return;
  const BitmapPlacement& placement = stroke_->placement();
  // When the stroke's bitmap is aligned to the picture, only the changed area is redrawn, shifted
  // by the placement offset; otherwise the whole layer is.
  if (placement.aligned()) view()->updateRegion(changed.translated(placement.offset()), layer_);
  else view()->updateLayer(layer_);
}

bool PaintTool::wantsKey(int key, Qt::KeyboardModifiers) const {
  // The bracket keys are always claimed; Escape only during a stroke.
  return key == Qt::Key_BracketLeft || key == Qt::Key_BracketRight || (stroke_ && key == Qt::Key_Escape);
}

bool PaintTool::keyPress(int key, Qt::KeyboardModifiers modifiers) {
  if (!wantsKey(key, modifiers)) return false;
  if (key == Qt::Key_Escape) {
    cancel();
    return true;
  }
  const QRect before = outlineArea();
  auto step = key == Qt::Key_BracketLeft ? &PaintTool::smallerSize : &PaintTool::largerSize;
  // Width and height step separately, each by a tenth of itself.
  brush_.width = step(brush_.width);
  brush_.height = step(brush_.height);
  // The redraw covers the old and new outline areas together, so a shrinking outline leaves no
  // trace.
  if (view()) view()->redrawOverlay(QRegion(before) + outlineArea());
  // sizeChanged may be empty, and is then skipped.
  if (sizeChanged) sizeChanged(brush_.width, brush_.height);
  return true;
}

void PaintTool::cancel() {
  // With no stroke there is nothing to put back, and change_ is left alone.
  if (!stroke_) return;
  stroke_.reset();
  change_.cancel();  // the pixels as they were, and the view redraws them
}

void PaintTool::detaching() {
  cancel();
  // Dropping pointer_ hides the outline once the tool is detached.
  pointer_.reset();
}

QRect PaintTool::outlineArea() const {
  if (!pointer_ || !view()) return {};
  // zoom is a percentage: at 200, a 10-pixel brush spans 20 view pixels.
  const double scale = view()->zoom() / 100.0;
  const QPointF at = view()->imageToView(*pointer_);
  // Half the size plus 3 pixels covers the 3-pixel white pen; the 1e6 cap keeps a huge brush at
  // high zoom from overflowing the integer rectangle. The reach never falls below the crosshair's
  // kTinyOutline+3, and the result is clipped to the viewport grown by 2 pixels.
  const double w = std::min(1e6, brush_.width * scale) / 2 + 3, h = std::min(1e6, brush_.height * scale) / 2 + 3;
  const double reach = std::max({w, h, kTinyOutline + 3});
  return QRectF(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach).toAlignedRect().intersected(view()->viewport()->rect().adjusted(-2, -2, 2, 2));
}

void PaintTool::moveOutline(const QPointF& picture) {
  if (!view()) return;
  const QRect before = outlineArea();
  pointer_ = picture;
  view()->redrawOverlay(QRegion(before) + outlineArea());
}

void PaintTool::paintOverlay(QPainter& painter) const {
  if (!pointer_ || !view()) return;
  const double scale = view()->zoom() / 100.0;
  const QPointF at = view()->imageToView(*pointer_);
  const double w = brush_.width * scale, h = brush_.height * scale;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  if (std::max(w, h) < kTinyOutline || std::max(w, h) > kHugeOutline) {
    // Too small to see, or far larger than any screen: a crosshair marks the spot.
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
      // A wide white pen under a thin black one keeps the mark visible over both light and dark
      // pixels.
      painter.setPen(QPen(colour, colour == Qt::white ? 3 : 1));
      painter.drawLine(at - QPointF(kTinyOutline, 0), at + QPointF(kTinyOutline, 0));
      painter.drawLine(at - QPointF(0, kTinyOutline), at + QPointF(0, kTinyOutline));
    }
  } else {
    // Larger than the view: only what shows of it is drawn.
    const QRectF box(at.x() - w / 2, at.y() - h / 2, w, h);
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
      painter.setPen(QPen(colour, colour == Qt::white ? 3 : 1));
      switch (brush_.shape) {
        case BrushShape::Circle: painter.drawEllipse(box); break;
        case BrushShape::Rectangle: painter.drawRect(box); break;
        case BrushShape::RoundRect: {
          // The corner radius is a quarter of the smaller side.
          const double r = std::min(w, h) / 4;
          painter.drawRoundedRect(box, r, r);
          break;
        }
      }
    }
  }
  painter.restore();
}

QCursor PaintTool::cursor(const QPoint& at) const {
  if (!view()) return ViewTool::cursor(at);
  const double scale = view()->zoom() / 100.0;
  // The outline is the cursor; a small one gets the crosshair beside it.
  const double shown = std::max(brush_.width, brush_.height) * scale;
  // The thresholds match paintOverlay's: where no outline is drawn, the crosshair cursor shows
  // instead; otherwise the system cursor is hidden and the outline stands in for it.
  if (shown < kTinyOutline || shown > kHugeOutline)
    return toolCursor(crCrosshair, view()->devicePixelRatioF());
  return QCursor(Qt::BlankCursor);
}

}  // namespace lumo
