/*
 * Fills on a left click. The pointer is placed on the paintable layer's bitmap, and the pixel
 * under it seeds a flood fill under the current selection with the options' colour. The fill runs
 * inside one history step, which records either just the areas floodFill reports or the whole
 * layer. An empty fill cancels the step, so no step is left.
 */
#include "engine/view/tools/FillTool.h"

#include <cmath>
#include <stdexcept>

#include "engine/effects/ColourHandOver.h"
#include "engine/history/History.h"
#include "engine/paint/BitmapPlacement.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/tools/PaintTool.h"

namespace lumo {

FillTool::FillTool() {
  look.cursor = crCrosshair;
  look.autoCursors = true;
  look.menus = ievEditing | ievSelection;
}

void FillTool::press(const ToolInput& input) {
  if (input.button != Qt::LeftButton || !view() || !view()->layers() || !view()->history()) return;
  LayerStack& stack = *view()->layers();
  int index = -1;
  // A null result ends the click; index receives the layer the step records.
  ImageLayer* image = paintableLayer(stack, beforePaintingVectorLayer, index);
  if (!image) return;
  const Bitmap& bitmap = image->bitmap;
  const QPointF at = BitmapPlacement(*image, bitmap.width(), bitmap.height()).toBitmap(input.image);
  const QPoint seed(int(std::floor(at.x())), int(std::floor(at.y())));
  // A click outside the bitmap fills nothing, even when it is on the picture.
  if (!QRect(0, 0, bitmap.width(), bitmap.height()).contains(seed)) return;
  FillOptions fill = options;
  const auto* background = layerAs<ImageLayer>(&stack.at(0));
  // The colour is fitted to the background layer's pixel format, or to 24-bit RGB when layer 0 is
  // not an image layer.
  fill.colour = colourEnteringImage(fill.colour, background ? background->bitmap.format() : PixelFormat::ie24RGB);
  const bool alpha = fill.mode == FillMode::Alpha;
  // Giving the bitmap an alpha plane changes all of it: that fill keeps the whole layer.
  const StepKind kind = alpha && !bitmap.hasAlpha() ? StepKind::LayerPixels : StepKind::Region;
  History::Transaction change;
  try {
    change = view()->history()->begin(translated(translate, alpha ? QStringLiteral("Alpha Fill") : QStringLiteral("Fill")),
                                      kind, {index});
  } catch (const std::exception&) {
    return;  // another change is under way
  }
  std::function<void(const QRect&)> grow;
  // Only a region step is grown; a whole-layer step already holds every pixel.
  if (kind == StepKind::Region) grow = [&change](const QRect& area) { change.grow(area); };
  if (floodFill(*image, seed, view()->selection(), fill, grow).isEmpty()) change.cancel();
  else change.commit();  // the view redraws the filled area from the step
}

}  // namespace lumo
