/*
 * Fits the background layer to a rectangle derived from the layers: the bounds in picture
 * coordinates are rounded out to whole pixels, turned into signed crop margins against the
 * background's current rectangle, and applied through cropCanvas with `fill` for new area.
 */
#include "engine/render/CanvasFit.h"

#include <cmath>

#include "engine/effects/ImageEffect.h"
#include "engine/effects/ImageGeometry.h"
#include "engine/layers/LayerGeometry.h"
#include "engine/layers/LayerKinds.h"

namespace lumo {

namespace {

// Whole pixels covering `r`.
QRect coveringPixels(const QRectF& r) {
  // QRect's right and bottom are inclusive, so each is ceil minus one: 0.5 to 3.2 gives pixels 0
  // to 3, width 4.
  const int left = int(std::floor(r.left())), top = int(std::floor(r.top()));
  return QRect(QPoint(left, top), QPoint(int(std::ceil(r.right())) - 1, int(std::ceil(r.bottom())) - 1));
}

// Gives the background the rectangle `wanted` (picture coordinates, where the background
// now covers 0,0 to its size).
bool fitBackground(LayerStack& stack, const QRect& wanted, TColor fill) {
  const ImageLayer* background = stack.background();
  if (!background || background->bitmap.isNull() || wanted.isEmpty()) return false;
  const QRect now = coveringPixels(background->rect());
  // An unchanged rectangle returns false without running the crop.
  if (wanted == now) return false;
  ImageEffect crop(PreviewEffect::peCrop);
  // Margins are signed: a wanted edge beyond the current one gives a negative margin, e.g. wanted
  // left -10 against 0 gives -10.
  crop.setInteger("CROP_LEFT", wanted.left() - now.left());
  crop.setInteger("CROP_TOP", wanted.top() - now.top());
  crop.setInteger("CROP_RIGHT", now.right() - wanted.right());
  crop.setInteger("CROP_BOTTOM", now.bottom() - wanted.bottom());
  crop.setColor("CROP_BACKGROUNDCOLOR", fill);
  cropCanvas(stack, EffectsList{{crop}});
  return true;
}

}  // namespace

bool revealAllLayers(LayerStack& stack, TColor fill) {
  if (!stack.background()) return false;
  QRectF all = stack.background()->rect();
  // Starting from the background's own rectangle keeps the result from ever being smaller.
  for (int i = 1; i < stack.count(); ++i) all = all.united(layerBounds(stack.at(i)));
  return fitBackground(stack, coveringPixels(all), fill);
}

bool cropToSelectedLayers(LayerStack& stack, TColor fill) {
  const std::vector<int> selected = stack.selectedIndices();
  if (selected.empty()) return false;
  QRectF bounds;
  for (int i : selected) bounds = bounds.isNull() ? layerBounds(stack.at(i)) : bounds.united(layerBounds(stack.at(i)));
  return fitBackground(stack, coveringPixels(bounds), fill);
}

}  // namespace lumo
