#include "rawimport/RawMetadataFields.h"

#include <cmath>

#include <QDateTime>
#include <QLocale>

namespace lumo {

namespace {

// EXIF writes its dates as "YYYY:MM:DD HH:MM:SS"; the time of day is not shown.
QString exifDateText(const QString& exif) {
  const QDate date = QDateTime::fromString(exif.trimmed().left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss")).date();
  return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

}  // namespace

RawMetadataFields rawMetadataFields(const IOParams& p, int width, int height) {
  RawMetadataFields f;
  f.camera = p.RAW_Camera;
  f.dimensions = QString::asprintf("%d x %d", width, height);
  f.date = exifDateText(p.EXIF_DateTimeOriginal.isEmpty() ? p.EXIF_DateTime : p.EXIF_DateTimeOriginal);
  f.lens = QStringLiteral("%1 %2").arg(p.EXIF_LensMake, p.EXIF_LensModel).trimmed();
  // F-numbers have at most three digits (1.4, 5.6, 22); the stored fraction may have more.
  if (std::isfinite(p.EXIF_FNumber)) f.aperture = QLocale().toString(p.EXIF_FNumber, 'g', 3);
  if (std::isfinite(p.EXIF_FocalLength) && p.EXIF_FocalLength >= 1)
    f.focalLength = QString::asprintf("%d mm", int(std::lround(p.EXIF_FocalLength)));
  return f;
}

}  // namespace lumo
