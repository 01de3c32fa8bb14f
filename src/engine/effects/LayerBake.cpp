/*
 * Bakes a layer's flip, size and rotation into its pixels by building an ImageEffect for the
 * rotate or resize page and running applyEffect. quarterTurned, mirrored and resampled each set
 * only the keys they need on a fresh effect. The bake functions then reset the layer's matching
 * properties, so the drawn result stays the same. rasterizeLayers restores the selection and the
 * current layer once it has converted and baked.
 */
#include "engine/effects/LayerBake.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectParams.h"
#include "engine/effects/WorkingFormat.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Compositor.h"
#include "engine/render/ConvertToImage.h"

namespace lumo {
namespace {

bool isRotated(const Layer& layer) {
  // fmod keeps the sign, so 360 or −720 gives 0 and the layer counts as unrotated. A NaN or
  // infinite angle gives NaN, which also counts as unrotated.
  const double degrees = std::fmod(layer.fRotate, 360.0);
  return std::isfinite(degrees) && degrees != 0;
}

}  // namespace

Bitmap quarterTurned(const Bitmap& bitmap, bool clockwise) {
  ImageEffect turn(PreviewEffect::peRotate);
  turn.setReal("ROTATE_ANGLE", clockwise ? 90 : -90);
  return applyEffect(turn, bitmap);
}

Bitmap mirrored(const Bitmap& bitmap, bool horizontal, bool vertical) {
  // With no mirroring asked for, the bitmap is returned without running an effect.
  if (!horizontal && !vertical) return bitmap;
  ImageEffect mirror(PreviewEffect::peRotate);
  mirror.setFlag("FLIP_HORZ", horizontal);
  mirror.setFlag("FLIP_VERT", vertical);
  return applyEffect(mirror, bitmap);
}

Bitmap resampled(const Bitmap& bitmap, int width, int height, ResampleFilter filter) {
  // The effect would take a larger size as its largest.
  const double largest = findEffectParam("RESIZE_WIDTH")->max;
  // real() would clamp a larger size silently to the table maximum, so an oversized result throws
  // instead. The width's maximum is used for the height as well.
  if (width > largest || height > largest) throw std::length_error("The result would be too large");
  ImageEffect resize(PreviewEffect::peResize);
  resize.setFlag("RESIZE_BYPERCENT", false);
  resize.setFlag("RESIZE_MAINTAINAR", false);
  resize.setReal("RESIZE_WIDTH", width);
  resize.setReal("RESIZE_HEIGHT", height);
  resize.setInteger("RESIZE_QUALITYFILTER", int(filter));
  return applyEffect(resize, bitmap);
}

void bakeLayerFlip(ImageLayer& layer) {
  // Bit 0 is the horizontal mirror and bit 1 the vertical one.
  if ((layer.fFlip & 3) == 0) return;
  layer.bitmap = mirrored(layer.bitmap, layer.fFlip & 1, layer.fFlip & 2);
  layer.fFlip = 0;
  layer.Changed = true;
}

void fixLayerSize(ImageLayer& layer) {
  // Drawn at the size the compositor gives it.
  const double width = std::nearbyint(layer.Width), height = std::nearbyint(layer.Height);
  // A size that rounds below 1, or is NaN, fails the comparison and leaves the layer unchanged.
  if (layer.bitmap.isNull() || !(width >= 1) || !(height >= 1)) return;
  if (width == layer.bitmap.width() && height == layer.bitmap.height()) return;
  layer.bitmap = resampled(layer.bitmap, int(width), int(height), layerDrawFilter(layer));
  layer.Width = width;
  layer.Height = height;
  layer.Changed = true;
}

void fixLayerRotation(ImageLayer& layer) {
  if (!isRotated(layer)) return;
  QPoint topLeft;
  const QImage turned = turnedLayerPicture(layer, topLeft);
  // If the turned picture is null, the layer keeps its rotation.
  if (turned.isNull()) return;
  // Back from the working format to the bitmap's own pixel format.
  layer.bitmap = fromWorkingFormat(fromQImage(turned), layer.bitmap.format());
  layer.setRect(QRectF(topLeft, turned.size()));
  layer.fRotate = 0;
  // The centre returns to the middle because the turn is now in the pixels.
  layer.fRotateCenterX = layer.fRotateCenterY = 0.5;
  layer.fFlip = 0;
  layer.Changed = true;
}

void fixLayerSizesAndRotations(LayerStack& stack) {
  for (int i = 0; i < stack.count(); ++i) {
    if (auto* image = layerAs<ImageLayer>(&stack.at(i))) {
      // The size is fixed before the rotation, so the turn works on pixels at the drawn size.
      fixLayerSize(*image);
      fixLayerRotation(*image);
    }
  }
}

void rasterizeLayers(LayerStack& stack, const std::vector<int>& indices, bool fixAllFirst) {
  // Saved before fixing and converting, and restored in the loop below.
  const std::vector<int> selected = stack.selectedIndices();
  const int current = stack.currentIndex();
  if (fixAllFirst) fixLayerSizesAndRotations(stack);
  for (const int index : indices) {
    if (!stack.at(index).isImage()) convertLayerToImage(stack, index, 2.0, true);
    bakeLayerFlip(static_cast<ImageLayer&>(stack.at(index)));
  }
  for (int i = 0; i < stack.count(); ++i)
    stack.at(i).fSelected = std::find(selected.begin(), selected.end(), i) != selected.end();
  stack.setCurrentIndex(current);
}

}  // namespace lumo
