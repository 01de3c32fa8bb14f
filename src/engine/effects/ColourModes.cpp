/*
 * Converts the pixels of image layers to a format, either for a whole stack or for one layer
 * against the background, through one helper that skips layers needing nothing.
 */
#include "engine/effects/ColourModes.h"

#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

// False, touching nothing, for layers that are not image layers, are empty or already match;
// otherwise replaces the bitmap and sets Changed.
bool convertLayer(Layer& layer, PixelFormat format) {
  auto* image = layerAs<ImageLayer>(&layer);
  if (!image || image->bitmap.isNull() || image->bitmap.format() == format) return false;
  image->bitmap = convertPixelFormat(image->bitmap, format);
  image->Changed = true;
  return true;
}

}  // namespace

std::vector<int> convertImageLayers(LayerStack& layers, PixelFormat mode) {
  std::vector<int> changed;
  for (int i = 0; i < layers.count(); ++i)
    if (convertLayer(layers.at(i), mode)) changed.push_back(i);
  return changed;
}

bool matchBackgroundFormat(LayerStack& layers, int index) {
  const ImageLayer* background = layers.background();
  if (!background || background->bitmap.isNull() || index <= 0) return false;
  return convertLayer(layers.at(index), background->bitmap.format());
}

}  // namespace lumo
