#include "engine/widgets/ImagePreview.h"

#include <QMetaObject>

#include "engine/io/ImageCodecs.h"
#include "engine/io/ImageFile.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {

ImagePreview::ImagePreview(QWidget* parent) : ImageView(parent) { pool_.setMaxThreadCount(1); }

ImagePreview::~ImagePreview() {
  // No worker may post to this view once it is gone.
  pool_.clear();
  pool_.waitForDone();
}

void ImagePreview::showFile(const QString& path) {
  file_ = path;
  const quint64 ticket = ++asked_;
  pool_.clear();  // what has not started yet is not wanted any more
  if (path.isEmpty()) {
    deliver(ticket, path, false, Bitmap(), QByteArray());
    return;
  }
  pool_.start([this, ticket, path] {
    Bitmap image;
    IOParams params;
    const bool ok = loadImageFile(path, image, params, nullptr);
    // Quarter turns move whole bytes; the rare 1-bit picture is widened for them.
    if (ok && bitsPerPixel(image.format()) % 8 != 0) image = convertToRGB24(image);
    QMetaObject::invokeMethod(
        this, [this, ticket, path, ok, image, profile = params.InputICCProfile] { deliver(ticket, path, ok, image, profile); },
        Qt::QueuedConnection);
  });
}

void ImagePreview::deliver(quint64 ticket, const QString& path, bool ok, const Bitmap& image,
                           const QByteArray& profile) {
  if (ticket != asked_) return;
  shown_ = ticket;
  picture_ = LayerStack();
  if (ok) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = image;
    layer->Width = image.width();
    layer->Height = image.height();
    picture_.add(std::move(layer));
  }
  setColorProfile(profile);
  setLayers(ok ? &picture_ : nullptr);
  emit fileShown(path, ok);
}

void ImagePreview::turn(bool clockwise) {
  ImageLayer* layer = picture_.background();
  if (!layer || layers() != &picture_) return;
  // EXIF orientations 6 and 8 are exactly the clockwise and counter-clockwise quarter turns.
  layer->bitmap = applyOrientation(layer->bitmap, clockwise ? 6 : 8);
  layer->Width = layer->bitmap.width();
  layer->Height = layer->bitmap.height();
  setLayers(&picture_);
}

}  // namespace lumo
