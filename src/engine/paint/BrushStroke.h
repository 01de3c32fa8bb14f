#pragma once
// One stroke of a brush on an image layer: the pointer's path becomes dabs spaced
// closely enough to leave no gap at any speed. The dabs build one coverage mask for the
// stroke (where they overlap, the larger coverage counts), and the mask is composed once,
// with the brush's operation and opacity, over the pixels as they were before the
// stroke: a half-opaque stroke crossing itself stays half-opaque.
//
// All work is clipped to the layer's bitmap, the selection and the dab, so a brush of any
// size costs in proportion to the pixels it reaches. The layer keeps its pixel format.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QRect>

#include "engine/layers/LayerKinds.h"
#include "engine/paint/BitmapPlacement.h"
#include "engine/paint/BrushOptions.h"
#include "engine/paint/DabPath.h"
#include "engine/paint/DabShape.h"
#include "engine/paint/PaintPixels.h"
#include "engine/paint/Stroke.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

class BrushStroke : public Stroke {
 public:
  // A stroke on `layer` (which must have a bitmap), inside `selection` when it is given
  // and not empty (picture coordinates). Colours enter as `colourMode` lets them (the
  // grey hand-over). An eraser gives a bitmap without an alpha plane one. `seed` makes
  // the spray's scatter repeatable.
  BrushStroke(ImageLayer& layer, const SelectionMask* selection, BrushOptions options, PixelFormat colourMode,
              BeforeWrite beforeWrite = {}, uint32_t seed = 1);
  ~BrushStroke() override;
  BrushStroke(const BrushStroke&) = delete;
  BrushStroke& operator=(const BrushStroke&) = delete;

  void start(const QPointF& picture) override { path_.start(picture); }
  void lineTo(const QPointF& picture) override { path_.lineTo(picture); }
  QPointF lastPoint() const override { return path_.lastPoint(); }
  int dabCount() const { return dabs_; }

  QRect takeChanged() override;
  const BitmapPlacement& placement() const override { return placement_; }

 private:
  struct Tile;
  void dab(const QPointF& centre);
  Tile& tileAt(int tx, int ty);
  // Coverage and colour of the dab for the bitmap pixels of `area`.
  void dabPixels(const QPointF& centre, const QRect& area);
  void imagePart(const QRect& local);
  double gradientShareAt(double x, double y) const;
  // Composes bitmap pixels [x0, x1) of row `y` (whose bytes are `row` and `alphaRow`).
  void compose(Tile& tile, int y, int x0, int x1, uint8_t* row, uint8_t* alphaRow);

  ImageLayer& layer_;
  Bitmap& bitmap_;
  const SelectionMask* selection_;
  BrushOptions o_;
  BitmapPlacement placement_;
  BeforeWrite beforeWrite_;
  PixelRun run_;
  DabSprite sprite_;
  PaintSource solid_{}, second_{};
  uint32_t random_;
  std::unordered_map<uint64_t, std::unique_ptr<Tile>> tiles_;
  bool perPixelColour_;
  uint32_t strength_ = 255;  // the opacity of the stroke, or how much an eraser takes
  PaintPixel key_{};  // the smart eraser's colour
  bool keyTaken_ = false;
  Bitmap cloneSource_;   // Clone: the layer before the stroke, and how far the source lies
  QPoint cloneShift_;
  QImage texture_;       // Textured: the texture's brightness; Image: the brush image
  QImage imagePart_;     // Image: the brush image resized to the dab, the part in use
  QRect imagePartRect_;
  // The dab just worked out, over `area_`.
  QRect area_;
  QRect reached_;  // the pixels it covers at all
  std::vector<std::pair<int, int>> rowSpans_;  // and in each row, first and last
  std::vector<uint8_t> coverage_;
  // Each row's coverage from the area's left column on; null where the dab has none.
  std::vector<const uint8_t*> coverageRows_;
  std::vector<PaintSource> colours_;
  DabPath path_;
  int dabs_ = 0;
  QRect changed_;
};

}  // namespace lumo
