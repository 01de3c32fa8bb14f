/*
 * Keeps zoomed-out copies of a layer stack. stack() clones each layer with its geometry divided by
 * the factor, gives each shown image layer a reduced bitmap cached per layer address and factor,
 * and rasterizes visible vector layers at the reduced scale. A cache entry holds only while
 * madeFrom matches it to the layer's current pixel plane, alpha, size and format. updateRegion()
 * records changed rectangles per factor, the next stack() patches them through refresh, and
 * entries for layers absent from the source are dropped.
 */
#include "engine/view/ReducedLevels.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/render/LayerEffects.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/ReduceBitmap.h"
#include "engine/render/VectorRaster.h"
#include "engine/view/QuickReduce.h"

namespace lumo {

namespace {

// Non-finite values become 0, and the rest are clamped before the int cast so it cannot overflow;
// rounded also lifts negatives to 0, so -3.7 gives 0 and 7.6 gives 8.
int truncated(double v) { return std::isfinite(v) ? int(std::clamp(v, -1e9, 1e9)) : 0; }
int rounded(double v) { return std::isfinite(v) ? int(std::nearbyint(std::clamp(v, 0.0, 1e9))) : 0; }

// Drawn pixel for pixel from its bitmap, unturned: its levels line up with its rectangle.
bool drawnAtOwnSize(const ImageLayer& layer) {
  return rounded(layer.Width) == layer.bitmap.width() && rounded(layer.Height) == layer.bitmap.height();
}

}  // namespace

bool ReducedLevels::madeFrom(const Levels& levels, const Bitmap& bitmap) {
  // The plane is only watched, so lock() fails once it is freed, and a reallocated bitmap fails
  // the pointer comparison; either way the levels no longer describe these pixels.
  const auto plane = levels.plane.lock();
  return plane && plane == bitmap.sharedPixels() && levels.alpha == bitmap.alphaBits() &&
         levels.size == QSize(bitmap.width(), bitmap.height()) && levels.format == bitmap.format();
}

ReducedLevels::Levels& ReducedLevels::levelsOf(const ImageLayer& layer) {
  // operator[] adds an empty entry for a new layer; its empty plane pointer fails madeFrom, so the
  // entry is reset to describe the current pixels with no levels yet.
  Levels& levels = layers_[&layer];
  const Bitmap& bitmap = layer.bitmap;
  if (!madeFrom(levels, bitmap))
    levels =
        Levels{bitmap.sharedPixels(), bitmap.alphaBits(), QSize(bitmap.width(), bitmap.height()), bitmap.format(),
               {}, {}, {}};
  return levels;
}

void ReducedLevels::refresh(const ImageLayer& layer, Levels& levels, int factor, Bitmap& level, bool quickly) {
  const auto stale = levels.stale.find(factor);
  // A quick pass samples only the stale part and records it as sampled, so the next exact pass
  // reduces it again; with nothing stale the level is left untouched.
  if (quickly) {
    if (stale == levels.stale.end()) return;
    sampleReducedInto(layer.bitmap, factor, stale->second, level);
    levels.sampled[factor] = levels.sampled[factor].united(stale->second);
    levels.stale.erase(stale);
    return;
  }
  // An exact pass averages the union of the stale and sampled areas, then forgets both for this
  // factor.
  const auto sampled = levels.sampled.find(factor);
  QRect changed;
  if (stale != levels.stale.end()) changed = stale->second;
  if (sampled != levels.sampled.end()) changed = changed.united(sampled->second);
  if (!changed.isEmpty()) reduceBitmapInto(layer.bitmap, factor, changed, level);
  levels.stale.erase(factor);
  levels.sampled.erase(factor);
}

const LayerStack& ReducedLevels::stack(const LayerStack& source, int factor,
                                       const std::function<void(int, int)>& built, bool quickly) {
  reduced_ = LayerStack();
  std::unordered_set<const Layer*> present;
  for (int i = 0; i < source.count(); ++i) {
    const Layer& layer = source.at(i);
    present.insert(&layer);
    std::unique_ptr<Layer> copy = layer.clone();
    QRectF rect(layer.PosX / factor, layer.PosY / factor, layer.Width / factor, layer.Height / factor);
    const auto* image = layerAs<ImageLayer>(&layer);
    if (image && !image->bitmap.isNull() && (image->fVisible || image->fIsMask)) {
      Levels& levels = levelsOf(*image);
      auto it = levels.byFactor.find(factor);
      if (it == levels.byFactor.end()) {
        it = levels.byFactor.emplace(factor, reduceBitmap(image->bitmap, factor)).first;
        // A level just reduced from the whole bitmap is exact, so changes recorded earlier for
        // this factor no longer apply.
        levels.stale.erase(factor);
        levels.sampled.erase(factor);
        if (built) built(i + 1, source.count());
      } else {
        refresh(*image, levels, factor, it->second, quickly);
      }
      // The reduced bitmap covers the partial blocks at the edges too; a layer drawn at
      // its own size stays so, instead of being resampled by a fraction of a pixel.
      if (drawnAtOwnSize(*image)) rect.setSize(QSizeF(it->second.width(), it->second.height()));
      static_cast<ImageLayer&>(*copy).bitmap = it->second;
    } else if (!image && factor > 1 && layer.fVisible) {
      // A vector layer is drawn at the level's scale, so that its text and lines shrink
      // with its box rather than being drawn at their full size in the smaller box.
      auto picture = std::make_unique<ImageLayer>();
      picture->assignCommon(layer);
      picture->bitmap = fromQImage(rasterizeVectorLayer(layer, 1.0 / factor));
      if (!picture->bitmap.isNull()) copy = std::move(picture);
    }
    copy->setRect(rect);
    reduceEffects(*copy, factor);
    reduced_.add(std::move(copy));
  }
  // Levels of layers no longer in the source are forgotten, so the cache holds only what this
  // stack uses.
  std::erase_if(layers_, [&](const auto& entry) { return !present.count(entry.first); });
  return reduced_;
}

QSize ReducedLevels::levelSize(const LayerStack& reduced) {
  if (reduced.isEmpty()) return {};
  return QSize(rounded(reduced.at(0).Width), rounded(reduced.at(0).Height));
}

void ReducedLevels::dropLayer(const Layer* layer) { layers_.erase(layer); }

void ReducedLevels::updateRegion(const LayerStack& source, const QRect& region, int layer) {
  if (source.isEmpty() || region.isEmpty()) return;
  // The region is in picture coordinates measured from the first layer's position, so each layer's
  // offset from that position turns the region into the layer's own pixels.
  const QPoint origin(truncated(source.at(0).PosX), truncated(source.at(0).PosY));
  for (int i = 0; i < source.count(); ++i) {
    if (layer >= 0 && i != layer) continue;
    const auto* image = layerAs<ImageLayer>(&source.at(i));
    const auto found = image ? layers_.find(image) : layers_.end();
    if (found == layers_.end()) continue;
    Levels& levels = found->second;
    const Bitmap& bitmap = image->bitmap;
    if (!madeFrom(levels, bitmap)) continue;  // made again when next drawn
    const bool straight = image->fRotate == 0 && image->fFlip == 0 && drawnAtOwnSize(*image);
    // A turned, flipped, resized or non-24-bit layer is not patched by region here: all its levels
    // are discarded and reduced whole when next drawn.
    if (!straight || bitmap.format() != PixelFormat::ie24RGB) {
      levels.byFactor.clear();
      levels.stale.clear();
      levels.sampled.clear();
      continue;
    }
    const QPoint at(truncated(image->PosX) - origin.x(), truncated(image->PosY) - origin.y());
    const QRect local = region.translated(-at).intersected(QRect(0, 0, bitmap.width(), bitmap.height()));
    if (local.isEmpty()) continue;
    // Only factors already built grow their stale rectangle; a factor not yet built will be
    // reduced whole anyway.
    for (const auto& entry : levels.byFactor) levels.stale[entry.first] = levels.stale[entry.first].united(local);
  }
}

void ReducedLevels::clear() {
  layers_.clear();
  reduced_ = LayerStack();
}

}  // namespace lumo
