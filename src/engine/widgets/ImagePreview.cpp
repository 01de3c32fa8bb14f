#include "engine/widgets/ImagePreview.h"

#include <QMetaObject>

#include "engine/io/ImageCodecs.h"
#include "engine/io/ImageFile.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Resample.h"

namespace lumo {
namespace {

// Pixels that are not square (a fax, some scanners) are shown as the page looks: the
// direction of the lower resolution is stretched to the higher one.
Bitmap withSquarePixels(const Bitmap& image, int dpiX, int dpiY) {
  if (dpiX <= 0 || dpiY <= 0 || dpiX == dpiY) return image;
  const int64_t width = dpiX < dpiY ? int64_t(image.width()) * dpiY / dpiX : image.width();
  const int64_t height = dpiY < dpiX ? int64_t(image.height()) * dpiX / dpiY : image.height();
  if (width > 65535 || height > 65535 || width * height > kMaxImagePixels) return image;
  const QImage source = toQImage(image).convertToFormat(QImage::Format_ARGB32);
  return fromQImage(resampleImage(source, int(width), int(height)));
}

}  // namespace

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
    if (ok) image = withSquarePixels(image, params.DpiX, params.DpiY);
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

}  // namespace lumo
