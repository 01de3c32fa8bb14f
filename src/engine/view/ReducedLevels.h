#pragma once
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include <QRect>

#include "engine/layers/LayerStack.h"

namespace lumo {

// The layers of a view's picture reduced by a power of two, for drawing it zoomed out:
// composing a reduced stack costs a fraction of composing the full one. The reduced
// pixels of each image layer are kept until that layer changes; everything else (the
// layers' properties, the vector kinds) is taken from the stack anew each time.
class ReducedLevels {
 public:
  // `source` with every layer's geometry divided by `factor` (2, 4, 8, ...) and each
  // image layer's pixels reduced by it. A layer whose pixel plane is no longer the one
  // its levels were made from is reduced again. Valid until the next call. `built`, when
  // given, hears of each layer reduced now (done, total) for a progress display. Where a
  // layer's pixels changed (updateRegion), its level is brought up to date there first:
  // exactly, or, when `quickly` (a frame drawn while the view moves), by sampling, to be
  // made exact when it is next asked for not quickly.
  const LayerStack& stack(const LayerStack& source, int factor,
                          const std::function<void(int done, int total)>& built = {}, bool quickly = false);
  // The size of the picture that stack composes.
  static QSize levelSize(const LayerStack& reduced);

  // The pixels of `layer` changed: its levels are made again when next needed.
  void dropLayer(const Layer* layer);
  // The pixels inside `region` of the picture (its coordinates) changed in layer `layer`
  // of `source`, or in any when it is -1: each of their levels is brought up to date
  // there when it is next drawn from, rather than all being reduced at every change.
  void updateRegion(const LayerStack& source, const QRect& region, int layer);
  void clear();

 private:
  // The levels of one image layer and what identifies the pixels they were made from.
  // The planes are only watched, not held, so that the layer writes to its own
  // pixels without being copied first.
  struct Levels {
    std::weak_ptr<const ByteBuffer> plane;
    const uint8_t* alpha = nullptr;
    QSize size;
    PixelFormat format = PixelFormat::ieNull;
    std::map<int, Bitmap> byFactor;
    // Per factor, the part of the layer's pixels its level no longer shows, and the part
    // it shows only sampled.
    std::map<int, QRect> stale, sampled;
  };
  // Brings the level of `factor` of `layer` up to date where its pixels changed.
  static void refresh(const ImageLayer& layer, Levels& levels, int factor, Bitmap& level, bool quickly);
  Levels& levelsOf(const ImageLayer& layer);
  static bool madeFrom(const Levels& levels, const Bitmap& bitmap);

  std::unordered_map<const Layer*, Levels> layers_;
  LayerStack reduced_;
};

}  // namespace lumo
