#pragma once
// One retouching stroke on an image layer: the pointer's path becomes dabs as a brush's
// does, and under each dab the mode works on the pixels, weighed by the dab's coverage
// (its soft edge) and the selection. Smudging, blurring and healing work on what the
// stroke has already done, so they grow as the stroke goes over a place again, as they
// do by nature; every other mode works on the pixels as they were before the stroke,
// where the dabs' coverage adds up as a brush's mask does, so a stroke crossing itself
// does not lighten or sharpen twice.
//
// Each dab reads only its own area clipped to the layer and the selection, and the reach
// its kernel needs, bounded by that area: a dab of any size and any radius costs in
// proportion to the pixels it reaches. The layer keeps its pixel format and its alpha.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/layers/LayerKinds.h"
#include "engine/paint/BrushOptions.h"
#include "engine/paint/DabPath.h"
#include "engine/paint/DabShape.h"
#include "engine/paint/PaintPixels.h"
#include "engine/paint/RetouchOptions.h"
#include "engine/paint/Stroke.h"
#include "engine/selection/SelectionMask.h"

namespace cv {
class Mat;
}

namespace lumo {

class RetouchStroke : public Stroke {
 public:
  // A stroke with dabs of `dab`'s shape, size and feathering on `layer` (which must have
  // a bitmap), inside `selection` when it is given and not empty.
  RetouchStroke(ImageLayer& layer, const SelectionMask* selection, const BrushOptions& dab, RetouchOptions options,
                BeforeWrite beforeWrite = {});
  ~RetouchStroke() override;

  void start(const QPointF& picture) override { path_.start(picture); }
  void lineTo(const QPointF& picture) override { path_.lineTo(picture); }
  QPointF lastPoint() const override { return path_.lastPoint(); }
  QRect takeChanged() override;
  const BitmapPlacement& placement() const override { return placement_; }
  int dabCount() const { return dabs_; }

 private:
  struct Tile;
  struct Carried;
  void dab(const QPointF& centre);
  // The dab's coverage of bitmap pixels `area`, row by row (0 ... 255).
  cv::Mat coverage(const QPointF& centre, const QRect& area) const;
  // The pixels of `area`, as they are now or as they were before the stroke.
  cv::Mat read(const QRect& area, bool before);
  Tile& tileAt(int tx, int ty);
  // The coverage the stroke has given bitmap pixels `area` so far.
  cv::Mat strokeMask(const QRect& area) const;
  // Writes `result` over `area` where `cover` says, as the mode mixes it.
  void write(const QRect& area, const cv::Mat& now, const cv::Mat& result, const cv::Mat& cover);
  void smudge(const QPointF& centre, const QRect& area, const cv::Mat& cover);

  Bitmap& bitmap_;
  ImageLayer& layer_;
  const SelectionMask* selection_;
  BrushOptions dab_;
  RetouchOptions o_;
  BitmapPlacement placement_;
  BeforeWrite beforeWrite_;
  PixelRun run_;
  DabPath path_;
  DabSprite sprite_;  // the dab worked out once, for layers on the pixel grid
  bool cumulative_;
  std::unordered_map<uint64_t, std::unique_ptr<Tile>> tiles_;
  std::unique_ptr<Carried> carried_;  // smudge
  std::vector<PaintPixel> row_;
  int dabs_ = 0;
  QRect changed_;
};

}  // namespace lumo
