/*
 * Copies the pixels of an image layer under a selection into a new image layer, scaling each
 * pixel's alpha by the selection's coverage. With cut, it takes the same coverage out of the
 * source layer's alpha.
 */
#include "engine/render/LayerFromSelection.h"

#include <QImage>
#include <cmath>

#include "engine/pixels/QImageBridge.h"

namespace lumo {

std::unique_ptr<ImageLayer> layerFromSelection(ImageLayer& layer, const SelectionMask& selection, bool cut) {
  if (layer.bitmap.isNull() || selection.isEmpty()) return nullptr;
  // The layer's position, rounded, turns picture coordinates into bitmap coordinates.
  const QPoint origin(int(std::lround(layer.PosX)), int(std::lround(layer.PosY)));
  const QRect onPicture = selection.boundingBox() & QRect(origin, QSize(layer.bitmap.width(), layer.bitmap.height()));
  if (onPicture.isEmpty()) return nullptr;
  const QRect inLayer = onPicture.translated(-origin);
  QImage part = toQImage(layer.bitmap).copy(inLayer).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < part.height(); ++y) {
    auto* pixel = reinterpret_cast<QRgb*>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x) {
      const int coverage = selection.at(onPicture.left() + x, onPicture.top() + y);
      // Coverage 128 on an opaque pixel gives alpha 128.
      pixel[x] = qRgba(qRed(pixel[x]), qGreen(pixel[x]), qBlue(pixel[x]), qAlpha(pixel[x]) * coverage / 255);
    }
  }
  if (cut) {
    // An alpha plane starts at 255 so that unselected pixels stay opaque.
    if (!layer.bitmap.hasAlpha()) layer.bitmap.addAlpha(255);
    // Alpha is scaled by 255 minus the coverage: full coverage clears the pixel, partial coverage
    // keeps the rest.
    for (int y = 0; y < inLayer.height(); ++y) {
      uint8_t* alpha = layer.bitmap.mutableAlphaScanline(inLayer.top() + y) + inLayer.left();
      for (int x = 0; x < inLayer.width(); ++x)
        alpha[x] = uint8_t(alpha[x] * (255 - selection.at(onPicture.left() + x, onPicture.top() + y)) / 255);
    }
    layer.Changed = true;
  }
  auto result = std::make_unique<ImageLayer>();
  result->newGuid();
  result->bitmap = fromQImage(part);
  // Placed at the selected rectangle, so the pixels stay where they were on the picture.
  result->setRect(QRectF(onPicture));
  return result;
}

}  // namespace lumo
