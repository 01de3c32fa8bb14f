#include "engine/view/ReducedLevels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/render/Resample.h"

namespace lumo {

namespace {

int truncated(double v) { return std::isfinite(v) ? int(std::clamp(v, -1e9, 1e9)) : 0; }
int rounded(double v) { return std::isfinite(v) ? int(std::nearbyint(std::clamp(v, 0.0, 1e9))) : 0; }

// Drawn pixel for pixel from its bitmap, unturned: its levels line up with its rectangle.
bool drawnAtOwnSize(const ImageLayer& layer) {
  return rounded(layer.Width) == layer.bitmap.width() && rounded(layer.Height) == layer.bitmap.height();
}

// The rectangle `r` of a 24-bit bitmap, with its alpha.
Bitmap cropped(const Bitmap& source, const QRect& r) {
  Bitmap out(r.width(), r.height(), PixelFormat::ie24RGB);
  if (source.hasAlpha()) out.addAlpha();
  for (int y = 0; y < r.height(); ++y) {
    std::memcpy(out.mutableScanline(y), source.scanline(r.y() + y) + size_t(r.x()) * 3, size_t(r.width()) * 3);
    if (source.hasAlpha())
      std::memcpy(out.mutableAlphaScanline(y), source.alphaScanline(r.y() + y) + r.x(), size_t(r.width()));
  }
  return out;
}

// Reduces the part `local` of `source` again into `level`, block by whole block, so the
// result equals reducing the whole bitmap.
void reduceInto(const Bitmap& source, int factor, const QRect& local, Bitmap& level) {
  const int x0 = local.left() / factor * factor, y0 = local.top() / factor * factor;
  const int x1 = std::min(source.width(), (local.right() / factor + 1) * factor);
  const int y1 = std::min(source.height(), (local.bottom() / factor + 1) * factor);
  const Bitmap part = reduceBitmap(cropped(source, QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1))), factor);
  const int tx = x0 / factor, ty = y0 / factor;
  for (int y = 0; y < part.height(); ++y) {
    std::memcpy(level.mutableScanline(ty + y) + size_t(tx) * 3, part.scanline(y), size_t(part.width()) * 3);
    if (level.hasAlpha())
      std::memcpy(level.mutableAlphaScanline(ty + y) + tx, part.alphaScanline(y), size_t(part.width()));
  }
  if (level.hasAlpha()) level.setAlphaFull(level.alphaFull() && part.alphaFull());
}

}  // namespace

bool ReducedLevels::madeFrom(const Levels& levels, const Bitmap& bitmap) {
  const auto plane = levels.plane.lock();
  return plane && plane == bitmap.sharedPixels() && levels.alpha == bitmap.alphaBits() &&
         levels.size == QSize(bitmap.width(), bitmap.height()) && levels.format == bitmap.format();
}

ReducedLevels::Levels& ReducedLevels::levelsOf(const ImageLayer& layer) {
  Levels& levels = layers_[&layer];
  const Bitmap& bitmap = layer.bitmap;
  if (!madeFrom(levels, bitmap))
    levels =
        Levels{bitmap.sharedPixels(), bitmap.alphaBits(), QSize(bitmap.width(), bitmap.height()), bitmap.format(), {}};
  return levels;
}

const LayerStack& ReducedLevels::stack(const LayerStack& source, int factor,
                                       const std::function<void(int, int)>& built) {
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
        if (built) built(i + 1, source.count());
      }
      // The reduced bitmap covers the partial blocks at the edges too; a layer drawn at
      // its own size stays so, instead of being resampled by a fraction of a pixel.
      if (drawnAtOwnSize(*image)) rect.setSize(QSizeF(it->second.width(), it->second.height()));
      static_cast<ImageLayer&>(*copy).bitmap = it->second;
    }
    copy->setRect(rect);
    reduced_.add(std::move(copy));
  }
  std::erase_if(layers_, [&](const auto& entry) { return !present.count(entry.first); });
  return reduced_;
}

QSize ReducedLevels::levelSize(const LayerStack& reduced) {
  if (reduced.isEmpty()) return {};
  return QSize(rounded(reduced.at(0).Width), rounded(reduced.at(0).Height));
}

void ReducedLevels::dropLayer(const Layer* layer) { layers_.erase(layer); }

void ReducedLevels::updateRegion(const LayerStack& source, const QRect& region, int layer) {
  reduced_ = LayerStack();  // so that the levels are not shared while they are written
  if (source.isEmpty() || region.isEmpty()) return;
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
    if (!straight || bitmap.format() != PixelFormat::ie24RGB) {
      levels.byFactor.clear();
      continue;
    }
    const QPoint at(truncated(image->PosX) - origin.x(), truncated(image->PosY) - origin.y());
    const QRect local = region.translated(-at).intersected(QRect(0, 0, bitmap.width(), bitmap.height()));
    if (local.isEmpty()) continue;
    const bool whole = local == QRect(0, 0, bitmap.width(), bitmap.height());
    for (auto& [factor, level] : levels.byFactor) {
      if (whole)
        level = reduceBitmap(bitmap, factor);
      else
        reduceInto(bitmap, factor, local, level);
    }
  }
}

void ReducedLevels::clear() {
  layers_.clear();
  reduced_ = LayerStack();
}

}  // namespace lumo
