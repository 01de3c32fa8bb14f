/*
 * Gives the composed picture as a bitmap. When one plain background would compose to exactly its
 * own pixels, it returns that background bitmap itself; otherwise the layer compositor's image is
 * converted.
 */
#include "engine/selection/ComposedPicture.h"

#include "engine/paint/BitmapPlacement.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Compositor.h"

namespace lumo {

Bitmap composedPicture(const LayerStack& stack) {
  const ImageLayer* background = stack.background();
  // Each test rules out something the compositor would change: a hidden, translucent, shadowed,
  // glowing or feathered layer, another pixel format, or an alpha plane.
  if (stack.count() == 1 && background && !background->bitmap.isNull() && background->fVisible &&
      background->fTransparency == 255 && background->fOpacity == 1.0 && !background->SoftShadow.Enabled &&
      !background->InnerGlow.Enabled && background->fAlphaEdgeFeathering == 0 && background->bitmap.format() == PixelFormat::ie24RGB &&
      !background->bitmap.hasAlpha()) {
    const BitmapPlacement placement(*background, background->bitmap.width(), background->bitmap.height());
    // A shifted or unaligned placement still goes through the compositor.
    if (placement.aligned() && placement.offset().isNull()) return background->bitmap;
  }
  return fromQImage(composeLayers(stack));
}

}  // namespace lumo
