#include "document/ProjectThumbnail.h"

#include <algorithm>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "document/ByteStream.h"
#include "document/ProjectError.h"
#include "document/VersionBlock.h"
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

// Where the stored picture lies: the head is read once without its thumbnail part, which
// leaves the reader at the has-thumbnail byte, and once with it, which leaves the reader
// after the picture. Streams after 7002 keep a length field between byte and picture.
bool findStoredPicture(ByteReader& in, BlockHead& head, size_t& start, size_t& end) {
  if (!readBlockHead(in, head, false, false)) return false;
  const size_t flag = in.pos();
  in.seek(0);
  readBlockHead(in, head, true, false);
  start = flag + 1 + (head.version > 7002 ? 4 : 0);
  end = in.pos();
  return true;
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

  // The stream's own format only (PNG in early streams): no guessing from the bytes.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + start), qsizetype(end - start));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, head.version < 9030 ? "png" : "jpeg");
  reader.setAutoDetectImageFormat(false);
  const QSize stored = reader.size();
  if (stored.isEmpty()) return failure(error, QStringLiteral("the stored thumbnail is damaged"));
  if (int64_t(stored.width()) * stored.height() > kMaxStoredThumbnailPixels)
    return failure(error, QStringLiteral("the stored thumbnail is too large"));
  const QImage picture = reader.read();
  if (picture.isNull() || picture.size() != stored) return failure(error, QStringLiteral("the stored thumbnail is damaged"));

  const QSize fitted = fittedSize(stored, edge);
  const QImage thumbnail = fitted == stored ? picture : resampleImage(picture, fitted.width(), fitted.height());
  return thumbnail.convertToFormat(QImage::Format_RGB32);
}

QImage projectThumbnailOfFile(const QString& fileName, int edge, QString* error) {
  // A pipe or a device would block or never end.
  if (!QFileInfo(fileName).isFile()) return failure(error, QStringLiteral("not a regular file"));
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return failure(error, file.errorString());
  const qint64 length = std::min<qint64>(file.size(), qint64(kThumbnailReadWindow));
  if (length <= 0) return failure(error, QStringLiteral("not a project file"));
  // Mapped, so that only the pages of the head and the picture are read from disk.
  if (const uchar* mapped = file.map(0, length)) return projectThumbnail(mapped, size_t(length), edge, error);
  const QByteArray bytes = file.read(length);
  return projectThumbnail(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), edge, error);
}

}  // namespace lumo
