#include "edit/ClipboardPicture.h"

#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <QVariant>

#include "engine/io/ImageFile.h"
#include "engine/pixels/QImageBridge.h"

namespace lumo {

namespace {

const QString kPng = QStringLiteral("image/png");

}  // namespace

ClipboardPicture::ClipboardPicture(std::function<Bitmap()> make) : make_(std::move(make)) {}

const Bitmap& ClipboardPicture::picture() const {
  if (make_) {
    picture_ = make_();
    make_ = nullptr;
  }
  return picture_;
}

QStringList ClipboardPicture::formats() const { return {kPng}; }

bool ClipboardPicture::hasFormat(const QString& mimeType) const { return mimeType == kPng; }

QVariant ClipboardPicture::retrieveData(const QString& mimeType, QMetaType) const {
  if (mimeType != kPng) return {};
  return clipboardPng(picture());
}

QByteArray clipboardPng(const Bitmap& picture) {
  IOParams params;
  params.PNG_Compression = 1;
  QByteArray png;
  if (picture.isNull() || !encodeImage(QStringLiteral("png"), picture, params, png, nullptr)) return {};
  return png;
}

bool clipboardPastable(const QMimeData* data) {
  if (!data) return false;
  if (qobject_cast<const ClipboardPicture*>(data) || data->hasImage()) return true;
  for (const QString& format : data->formats())
    if (format.startsWith(QLatin1String("image/"))) return true;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

std::vector<Bitmap> clipboardPictures(const QMimeData* data, QStringList* unreadable, bool* damaged) {
  if (damaged) *damaged = false;
  if (!data) return {};
  if (const auto* own = qobject_cast<const ClipboardPicture*>(data)) return {own->picture()};
  // Another program's picture, PNG first, read as the bytes it offers.
  QStringList types = data->formats().filter(QRegularExpression(QStringLiteral("^image/")));
  if (types.removeAll(kPng)) types.prepend(kPng);
  for (const QString& type : types) {
    const QByteArray bytes = data->data(type);
    Bitmap picture;
    IOParams params;
    if (!bytes.isEmpty() && decodeImage(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                                        QStringLiteral("clipboard.") + type.mid(6), picture, params, nullptr))
      return {picture};
  }
  if (!types.isEmpty()) {
    if (damaged) *damaged = true;
    return {};
  }
  std::vector<Bitmap> pictures;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    Bitmap picture;
    IOParams params;
    if (loadImageFile(url.toLocalFile(), picture, params, nullptr)) pictures.push_back(std::move(picture));
    else if (unreadable) *unreadable << url.toLocalFile();
  }
  if (pictures.empty() && unreadable && unreadable->isEmpty() && data->hasImage())
    // A picture of this process handed over as an image object, never as bytes.
    pictures.push_back(fromQImage(qvariant_cast<QImage>(data->imageData())));
  return pictures;
}

}  // namespace lumo
