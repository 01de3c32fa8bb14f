#include "engine/widgets/ImagePreview.h"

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

ImagePreview::ImagePreview(QWidget* parent) : ImageView(parent) {}

ImagePreview::~ImagePreview() = default;

void ImagePreview::showFile(const QString& path) {
  file_ = path;
  if (path.isEmpty()) {
    decoding_.cancel();
    showDecoded(path, Decoded{});
    return;
  }
  decoding_.start(
      [path](const std::atomic<bool>&) {
        Decoded decoded;
        IOParams params;
        decoded.ok = loadImageFile(path, decoded.image, params, nullptr);
        if (decoded.ok) decoded.image = withSquarePixels(decoded.image, params.DpiX, params.DpiY);
        // Quarter turns move whole bytes; the rare 1-bit picture is widened for them.
        if (decoded.ok && bitsPerPixel(decoded.image.format()) % 8 != 0) decoded.image = convertToRGB24(decoded.image);
        decoded.profile = params.InputICCProfile;
        return decoded;
      },
      [this, path](Decoded decoded) { showDecoded(path, decoded); });
}

void ImagePreview::showDecoded(const QString& path, const Decoded& decoded) {
  picture_ = LayerStack();
  if (decoded.ok) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = decoded.image;
    layer->Width = decoded.image.width();
    layer->Height = decoded.image.height();
    picture_.add(std::move(layer));
  }
  setColorProfile(decoded.profile);
  setLayers(decoded.ok ? &picture_ : nullptr);
  emit fileShown(path, decoded.ok);
}

}  // namespace lumo
