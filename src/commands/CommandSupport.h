#pragma once
// What the image commands share: the previews dialog as the program makes it, and the
// guard of pixel work against running out of memory.
#include <functional>
#include <memory>
#include <optional>

#include "document/Version.h"
#include "engine/pixels/Bitmap.h"

class QWidget;

namespace lumo {

class ImageLayer;
class PreviewsDialog;

// The previews dialog with the program's translation and its colour question.
std::unique_ptr<PreviewsDialog> makePreviewsDialog(QWidget* parent);

// Runs `work`, pixel work that may need more memory than there is: when it runs out
// (or the result would be larger than a picture may be) the user is told and false
// returned.
bool tryPixelWork(const std::function<void()>& work);

// The version's selection as it falls on pixels drawn at `rect` of the picture, or on
// the pixels of `layer`; none when nothing is selected (a command then works on all).
std::optional<SelectionMask> selectionOn(const Version& version, const QRectF& rect, const Bitmap& pixels);
std::optional<SelectionMask> selectionOn(const Version& version, const ImageLayer& layer);

// Gives an image layer new pixels. A layer drawn at another size than its bitmap keeps
// that scale when the pixels change size (a shadow grows the picture).
void setLayerPixels(ImageLayer& layer, Bitmap pixels);

}  // namespace lumo
