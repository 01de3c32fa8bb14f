/*
 * Helpers shared by the image commands. They build the previews dialog with the program's
 * translation and colour prompt, run pixel work under a memory guard, map the version's selection
 * onto a layer's pixels, and install new pixels in a layer.
 */
#include "commands/CommandSupport.h"

#include <new>
#include <stdexcept>

#include "core/Prompter.h"
#include "engine/layers/LayerKinds.h"
#include "engine/selection/SelectionOutline.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"

namespace lumo {

std::unique_ptr<PreviewsDialog> makePreviewsDialog(QWidget* parent) {
  return std::make_unique<PreviewsDialog>([](const QString& english) { return TranslateText(english); },
                                          [](TColor current) { return prompter().askColor(current); }, parent);
}

bool tryPixelWork(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Only bad_alloc and length_error reach this message; any other exception passes on to the
  // caller.
  ShowTranslatedMessage(TranslateText("Not enough memory to complete this operation."), MessageKind::Error, mbOK);
  return false;
}

std::optional<SelectionMask> selectionOn(const Version& version, const QRectF& rect, const Bitmap& pixels) {
  if (version.Selection.isEmpty()) return std::nullopt;
  return selectionInLayer(version.Selection, rect, QSize(pixels.width(), pixels.height()));
}

std::optional<SelectionMask> selectionOn(const Version& version, const ImageLayer& layer) {
  return selectionOn(version, layer.rect(), layer.bitmap);
}

void setLayerPixels(ImageLayer& layer, Bitmap pixels) {
  const Bitmap& old = layer.bitmap;
  if (old.isNull()) {
    layer.Width = pixels.width();
    layer.Height = pixels.height();
  } else if (pixels.width() != old.width() || pixels.height() != old.height()) {
    // Example: a layer drawn 200 wide from a 100-pixel bitmap, given 150 pixels, becomes 300 wide
    // and keeps its 2:1 scale.
    layer.Width *= double(pixels.width()) / old.width();
    layer.Height *= double(pixels.height()) / old.height();
  }
  layer.bitmap = std::move(pixels);
  layer.Changed = true;
}

}  // namespace lumo
