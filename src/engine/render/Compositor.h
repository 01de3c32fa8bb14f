#pragma once
#include <memory>

#include <QImage>

#include "engine/layers/LayerStack.h"
#include "engine/render/ResampleFilter.h"

namespace lumo {

// The one compositor of the program: every merge, thumbnail, export and view draws
// through it. The result covers the background layer's rectangle (layers are cropped
// to it) in premultiplied ARGB32.
QImage composeLayers(const LayerStack& stack);

// Only the part `region` of that picture (clipped to it), at the size of that part: what
// a view redraws. Costs in proportion to the part, except for layers that need their
// whole picture first (turned, masked, with effects).
QImage composeLayers(const LayerStack& stack, const QRect& region);

// The same into `canvas`, whose memory is reused when it already is premultiplied
// ARGB32 of the part's size (a view redrawing into its own picture); otherwise it is
// replaced. It becomes null when there is nothing to draw. Returns whether every pixel
// drawn is opaque, as LayerComposition::opaque says.
bool composeLayers(const LayerStack& stack, const QRect& region, QImage& canvas);

// That composition with its layers prepared once, then drawn a band of rows at a time:
// for callers that work on each band while it is still in the cache. Holds what it
// draws from; the stack may change meanwhile.
class LayerComposition {
 public:
  LayerComposition(const LayerStack& stack, const QRect& region);
  ~LayerComposition();
  // `region` clipped to the picture: what is drawn; empty when nothing is.
  QRect rect() const { return clip_; }
  // Every pixel drawn is opaque: the first layer covers them all with opaque pixels, and
  // whatever is drawn over opaque pixels leaves them so.
  bool opaque() const;
  // Draws the rows [top, bottom) of rect() (picture coordinates) into premultiplied
  // ARGB32 rows of rect()'s width, `stride` bytes apart, the first at `rows`. Bands of
  // rows may be drawn on several threads at once.
  void drawRows(int top, int bottom, uchar* rows, qsizetype stride) const;

 private:
  struct Drawings;
  QRect clip_;
  std::unique_ptr<const Drawings> drawings_;
};

// The same picture reduced by a whole factor, made from layers reduced first: much
// quicker than reducing the full-size picture, for previews such as thumbnails.
QImage composeLayersReduced(const LayerStack& stack, int factor);

// The filter a layer drawn at another size than its bitmap's is resampled with.
ResampleFilter layerDrawFilter(const Layer& layer);

// A layer's own picture as it is placed on the canvas, before its opacity, blend,
// effects and mask: at the layer's size, turned by its rotation and mirrored by its
// flip; straight ARGB32. `topLeft` receives where its corner lies in background pixels.
// Null when the layer draws nothing.
QImage turnedLayerPicture(const Layer& layer, QPoint& topLeft);

// The same picture as a bitmap: ie24RGB with an alpha plane (dropped when opaque).
Bitmap mergeLayersToBitmap(const LayerStack& stack);

}  // namespace lumo
