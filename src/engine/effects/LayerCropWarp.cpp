/*
 * Edits one image layer of a LayerStack in place. Each entry point finds the layer through
 * imageLayer, which throws std::invalid_argument for an index outside the stack, a layer that is
 * not an ImageLayer or one with a null bitmap. It then replaces the bitmap, fixes the layer's
 * rectangle where the crop moved or resized it, and sets Changed. Index 0 is handled as the whole
 * version: its crops shift the other layers instead of moving itself.
 */
#include "engine/effects/LayerCropWarp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectsList.h"
#include "engine/effects/ImageGeometry.h"
#include "engine/effects/PerspectiveCrop.h"
#include "engine/effects/PreviewEffect.h"

namespace lumo {

namespace {

ImageLayer& imageLayer(LayerStack& stack, int index) {
  auto* layer = index >= 0 && index < stack.count() ? layerAs<ImageLayer>(&stack.at(index)) : nullptr;
  if (!layer || layer->bitmap.isNull()) throw std::invalid_argument("not an image layer");
  return *layer;
}

// The layer's picture units per bitmap pixel.
QPointF scaleOf(const ImageLayer& layer) {
  // A layer drawn 200 units wide from a 100-pixel bitmap gives 2. The scale depends on the old
  // bitmap size, so callers read it before replacing the bitmap.
  return {layer.Width / layer.bitmap.width(), layer.Height / layer.bitmap.height()};
}

}  // namespace

void cropLayer(LayerStack& stack, int index, const QRect& area) {
  ImageLayer& layer = imageLayer(stack, index);
  const int w = layer.bitmap.width(), h = layer.bitmap.height();
  const QRect kept = area.normalized() & QRect(0, 0, w, h);
  if (kept.isEmpty()) throw std::invalid_argument("nothing left to crop");
  ImageEffect crop(PreviewEffect::peCrop);
  crop.setInteger("CROP_LEFT", kept.left());
  crop.setInteger("CROP_TOP", kept.top());
  // Margins are counted from the far edges with QRect's inclusive right(): for w = 100 and kept
  // columns 10…59 (width 50), the right margin is 100 - 1 - 59 = 40.
  crop.setInteger("CROP_RIGHT", w - 1 - kept.right());
  crop.setInteger("CROP_BOTTOM", h - 1 - kept.bottom());
  if (index == 0) {
    // The canvas crop of the whole version, which moves the other layers with it.
    cropCanvas(stack, EffectsList{{crop}});
    return;
  }
  const QPointF s = scaleOf(layer);
  layer.bitmap = applyEffect(crop, layer.bitmap);
  // The layer moves by the cut left and top margins in drawn units and shrinks to the kept size at
  // the same scale, so the kept pixels stay where they were on the picture.
  layer.setRect(QRectF(layer.PosX + kept.x() * s.x(), layer.PosY + kept.y() * s.y(), kept.width() * s.x(),
                       kept.height() * s.y()));
  layer.Changed = true;
}

void perspectiveCropLayer(LayerStack& stack, int index, const Quad& quad) {
  ImageLayer& layer = imageLayer(stack, index);
  Bitmap straight = perspectiveCrop(layer.bitmap, quad);
  double left = quad[0].x(), top = quad[0].y();
  for (const QPointF& p : quad) left = std::min(left, p.x()), top = std::min(top, p.y());
  const QPointF s = scaleOf(layer);
  const QPointF moved(std::lround(left * s.x()), std::lround(top * s.y()));
  if (index == 0) {
    for (int i = 1; i < stack.count(); ++i) {
      // The background stays put and everything above it moves the other way, by the rounded
      // top-left of the quadrilateral's bounding box.
      stack.at(i).PosX -= moved.x();
      stack.at(i).PosY -= moved.y();
    }
    layer.setRect(QRectF(layer.PosX, layer.PosY, straight.width(), straight.height()));
  } else {
    layer.setRect(QRectF(layer.PosX + moved.x(), layer.PosY + moved.y(), straight.width() * s.x(),
                         straight.height() * s.y()));
  }
  layer.bitmap = std::move(straight);
  layer.Changed = true;
}

void warpLayer(LayerStack& stack, int index, const WarpSurface& surface) {
  ImageLayer& layer = imageLayer(stack, index);
  layer.bitmap = gridWarp(layer.bitmap, surface);
  layer.Changed = true;
}

}  // namespace lumo
