/*
 * Turns, mirrors, resizes and crops a whole LayerStack. Rotation and flipping go through
 * changeEachLayer: it converts every layer of a copy to an image layer and lets a lambda move that
 * layer's pixels, rectangle, rotation centre and flip, relative to the picture size read from
 * layer 0. Resizing and cropping change the background's pixels with the LayerBake helpers, then
 * scale or shift the other layers to match. Every operation builds a copy and moves it into
 * `stack` only as its last step.
 */
#include "engine/effects/ImageGeometry.h"

#include <cmath>
#include <utility>

#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectKernels.h"
#include "engine/render/ConvertToImage.h"
#include "engine/effects/LayerBake.h"

namespace lumo {
namespace {

// Every layer of a copy of `stack` made an image layer and changed by `change`, which is
// given the picture's size as it was; the copy then replaces `stack`.
template <class Change>
void changeEachLayer(LayerStack& stack, Change change) {
  LayerStack changed = stack;
  // On an empty stack nothing is done and `stack` is left as it was.
  if (changed.isEmpty()) return;
  // Read before any conversion, so every layer is placed against the picture size as it was.
  const QSizeF picture(changed.at(0).Width, changed.at(0).Height);
  for (int i = 0; i < changed.count(); ++i) {
    convertLayerToImage(changed, i);
    auto& layer = static_cast<ImageLayer&>(changed.at(i));
    change(layer, picture);
    layer.Changed = true;
  }
  stack = std::move(changed);
}

// Rounds as the scaled sizes of layers are rounded: halves to the even neighbour.
int scaledInt(int32_t value, double factor) { return int(std::nearbyint(value * factor)); }

// A border or line width scaled; one that was drawn stays drawn.
int32_t scaledWidth(int32_t width, double factor) {
  const int scaled = scaledInt(width, factor);
  // A width of 1 scaled by 0.3 rounds to 0 and is kept at 1; a width of 0 stays 0.
  return width > 0 && scaled < 1 ? 1 : scaled;
}

void scaleFont(FontRecord& font, double factor) {
  // The size is scaled in font size, not in height, and is at least 1.
  const int size = scaledInt(fontSizeFromHeight(font.Height), factor);
  font.Height = fontHeightFromSize(std::max(1, size));
}

// The line's points are pixels inside the layer: scaled where they lie on the picture,
// then taken back into the scaled layer.
void scaleLine(LineLayer& line, double cx, double cy) {
  line.fShapeSize = scaledInt(line.fShapeSize, cx);
  line.fLineWidth = scaledWidth(line.fLineWidth, cx);
  const double x = line.PosX * cx, y = line.PosY * cy;
  for (DPoint& p : line.fPoints)
    p = {std::nearbyint((line.PosX + p.x) * cx) - x, std::nearbyint((line.PosY + p.y) * cy) - y};
  // The rectangle is set here from the old values, which is why the line case returns early below
  // instead of scaling again.
  line.setRect(QRectF(x, y, line.Width * cx, line.Height * cy));
}

void scaleLayer(Layer& layer, double cx, double cy) {
  switch (layer.kind()) {
    case LayerKind::ielkText: {
      auto& text = static_cast<TextLayer&>(layer);
      scaleFont(text.fFont, cx);
      text.fBorderWidth = scaledWidth(text.fBorderWidth, cx);
      break;
    }
    case LayerKind::ielkShape:
      layer.fBorderWidth = scaledWidth(layer.fBorderWidth, cx);
      // The lock is cleared because cx and cy can differ.
      layer.fAspectRatioLocked = false;
      break;
    case LayerKind::ielkLine: scaleLine(static_cast<LineLayer&>(layer), cx, cy); return;
    case LayerKind::ielkPolyline: layer.fBorderWidth = scaledWidth(layer.fBorderWidth, cx); break;
    default: break;
  }
  layer.setRect(QRectF(layer.PosX * cx, layer.PosY * cy, layer.Width * cx, layer.Height * cy));
  layer.Changed = true;
}

}  // namespace

void rotateImage(LayerStack& stack, bool clockwise) {
  changeEachLayer(stack, [clockwise](ImageLayer& layer, QSizeF picture) {
    const QRectF r = layer.rect();
    layer.bitmap = quarterTurned(layer.bitmap, clockwise);
    const double cx = layer.fRotateCenterX, cy = layer.fRotateCenterY;
    if (clockwise) {
      // Clockwise, the picture's height becomes its width. For a picture 100 × 60 and a layer at
      // (10, 5) of size 20 × 30, the layer moves to (60 − 5 − 30, 10) = (25, 10) with size 30 ×
      // 20.
      layer.setRect(QRectF(picture.height() - r.y() - r.height(), r.x(), r.height(), r.width()));
      layer.fRotateCenterX = 1 - cy, layer.fRotateCenterY = cx;
    } else {
      layer.setRect(QRectF(r.y(), picture.width() - r.x() - r.width(), r.height(), r.width()));
      layer.fRotateCenterX = cy, layer.fRotateCenterY = 1 - cx;
    }
    // Mirroring across one axis and then turning is mirroring across the other.
    layer.fFlip = uint8_t((layer.fFlip & ~3) | (layer.fFlip & 1) << 1 | (layer.fFlip & 2) >> 1);
  });
}

void flipImage(LayerStack& stack, bool horizontal) {
  changeEachLayer(stack, [horizontal](ImageLayer& layer, QSizeF picture) {
    layer.bitmap = mirrored(layer.bitmap, horizontal, !horizontal);
    if (horizontal) {
      // For a picture 100 wide, a layer at x 10 that is 20 wide moves to 70.
      layer.PosX = picture.width() - layer.PosX - layer.Width;
      layer.fRotateCenterX = 1 - layer.fRotateCenterX;
    } else {
      layer.PosY = picture.height() - layer.PosY - layer.Height;
      layer.fRotateCenterY = 1 - layer.fRotateCenterY;
    }
    // A mirrored turn runs the other way.
    if (layer.fRotate != 0) layer.fRotate = -layer.fRotate;
  });
}

void resizeImage(LayerStack& stack, int width, int height) {
  const ImageLayer* background = stack.background();
  if (!background || background->bitmap.isNull()) return;
  LayerStack resized = stack;
  // Fixing first makes every image layer's bitmap match its unrotated rectangle. The factors are
  // then taken from the background bitmap at the size it is drawn at.
  fixLayerSizesAndRotations(resized);
  ImageLayer& bottom = *resized.background();
  // From 800 × 600 to 400 × 300, cx and cy are both 0.5.
  const double cx = double(width) / bottom.bitmap.width(), cy = double(height) / bottom.bitmap.height();
  bottom.bitmap = resampled(bottom.bitmap, width, height, ResampleFilter::rfFastLinear);
  bottom.setRect(QRectF(bottom.PosX, bottom.PosY, width, height));
  bottom.Changed = true;
  // Starts at 1: the background (layer 0) is already done.
  for (int i = 1; i < resized.count(); ++i) scaleLayer(resized.at(i), cx, cy);
  // Resamples the other image layers' bitmaps to their newly scaled rectangles.
  fixLayerSizesAndRotations(resized);
  stack = std::move(resized);
}

void cropCanvas(LayerStack& stack, const EffectsList& crops) {
  if (!stack.background() || stack.background()->bitmap.isNull()) return;
  LayerStack cropped = stack;
  ImageLayer& bottom = *cropped.background();
  // Sized to its rectangle first, so the margins apply to the pixels as drawn.
  fixLayerSize(bottom);
  int left = 0, top = 0;
  for (const ImageEffect& crop : crops.entries) {
    if (!crop.enabled) continue;
    if (crop.kind == int(PreviewEffect::peCrop)) {
      // Each margin is computed against the bitmap as earlier entries left it, and the margins are
      // summed: cutting 10 and then 5 at the left moves the layers 15 to the left.
      const CropMargins margins = appliedCropMargins(crop, bottom.bitmap.width(), bottom.bitmap.height());
      left += margins.left;
      top += margins.top;
    }
    // Every enabled entry is applied, but only peCrop entries move the layers.
    bottom.bitmap = applyEffect(crop, bottom.bitmap);
  }
  bottom.setRect(QRectF(bottom.PosX, bottom.PosY, bottom.bitmap.width(), bottom.bitmap.height()));
  bottom.Changed = true;
  for (int i = 1; i < cropped.count(); ++i) {
    Layer& layer = cropped.at(i);
    layer.PosX -= left;
    layer.PosY -= top;
  }
  stack = std::move(cropped);
}

}  // namespace lumo
