#include "document/ProjectThumbnail.h"

#include <sys/mman.h>

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "document/ByteStream.h"
#include "document/ProjectError.h"
#include "document/VersionBlock.h"
#include "engine/io/ImageCodecs.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Resample.h"

namespace lumo {

namespace {

QImage failure(QString* error, const QString& why) {
  if (error) *error = why;
  return {};
}

QSize fittedSize(QSize stored, int edge) {
  if (stored.width() <= edge && stored.height() <= edge) return stored;
  const QSize fitted = stored.scaled(edge, edge, Qt::KeepAspectRatio);
  return {std::max(1, fitted.width()), std::max(1, fitted.height())};
}

// Where the stored picture lies. Streams after 7002 keep its length before it; early
// ones store a PNG without a length, and the head reader walks its chunks to find the end.
bool findStoredPicture(ByteReader& in, BlockHead& head, size_t& start, size_t& end) {
  if (!readBlockHead(in, head, false, false)) return false;
  head.hasThumbnail = in.boolean();
  if (!head.hasThumbnail) return true;
  if (head.version > 7002) {
    const int32_t length = in.i32();  // counts its own four bytes
    if (length < 4) throw ProjectError(ProjectErrorText::kCorrupt);
    in.require(int64_t(length) - 4);
    start = in.pos();
    end = start + size_t(length) - 4;
    return true;
  }
  start = in.pos();
  in.seek(0);
  readBlockHead(in, head, true, false);
  end = in.pos();
  return true;
}

// The stored size from the picture's header, before anything is decoded.
QSize storedSize(const uint8_t* data, size_t size, bool png) {
  if (!png) {
    int width = 0, height = 0, orientation = 1;
    return readJpegHeader(data, size, width, height, orientation) ? QSize(width, height) : QSize();
  }
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size < 24 || !std::equal(signature, signature + 8, data)) return {};
  const auto be32 = [&](size_t at) { return int64_t(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]; };
  if (be32(16) > INT32_MAX || be32(20) > INT32_MAX) return {};
  return {int(be32(16)), int(be32(20))};
}

}  // namespace

QImage projectThumbnail(const uint8_t* data, size_t size, int edge, QString* error) {
  if (edge < 1) return failure(error, QStringLiteral("the thumbnail size must be at least 1"));
  ByteReader in(data, std::min(size, kThumbnailReadWindow));
  BlockHead head;
  size_t start = 0, end = 0;
  try {
    if (!findStoredPicture(in, head, start, end)) return failure(error, QStringLiteral("not a project file"));
  } catch (const ProjectError&) {
    return failure(error, ProjectErrorText::kCorrupt);
  }
  if (!head.hasThumbnail) return failure(error, QStringLiteral("the project stores no thumbnail"));

  // The stream's own format only (PNG in early streams), read by the program's codecs:
  // nothing is guessed from the bytes, and no image plug-in is loaded.
  const uint8_t* picture = data + start;
  const size_t length = end - start;
  const bool png = head.version < 9030;
  const QSize stored = storedSize(picture, length, png);
  if (stored.isEmpty()) return failure(error, QStringLiteral("the stored thumbnail is damaged"));
  if (int64_t(stored.width()) * stored.height() > kMaxStoredThumbnailPixels)
    return failure(error, QStringLiteral("the stored thumbnail is too large"));
  const QSize fitted = fittedSize(stored, edge);
  IOParams params;
  params.JPEG_Scale = png ? 1 : jpegScaleCovering(stored.width(), stored.height(), fitted);  // JPEG reduces as it decodes
  Bitmap decoded;
  QString why;
  if (!(png ? readPng(picture, length, decoded, params, why) : readJpeg(picture, length, decoded, params, why)))
    return failure(error, QStringLiteral("the stored thumbnail is damaged"));

  const QImage image = toQImage(convertToRGB24(decoded));
  const QImage thumbnail = image.size() == fitted ? image : resampleImage(image, fitted.width(), fitted.height());
  return thumbnail.convertToFormat(QImage::Format_RGB32);
}

QImage projectThumbnailOfFile(const QString& fileName, int edge, QString* error) {
  // A pipe or a device would block or never end.
  if (!QFileInfo(fileName).isFile()) return failure(error, QStringLiteral("not a regular file"));
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return failure(error, file.errorString());
  const qint64 length = std::min<qint64>(file.size(), qint64(kThumbnailReadWindow));
  if (length <= 0) return failure(error, QStringLiteral("not a project file"));
  // Mapped, so that only the pages of the head and the picture are read from disk; no
  // read-ahead either, which would read megabytes of layers nobody looks at.
  if (uchar* mapped = file.map(0, length)) {
    posix_madvise(mapped, size_t(length), POSIX_MADV_RANDOM);
    return projectThumbnail(mapped, size_t(length), edge, error);
  }
  const QByteArray bytes = file.read(length);
  return projectThumbnail(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), edge, error);
}

}  // namespace lumo
