/*
 * Builds the labelled rows of the General tab from a file name and an IOParams. The file name,
 * folder, path, size and times come from the file system. Resolution, original and current sizes,
 * colour depth and colour count come from the parameters and the callback. JPEG files get a
 * quality estimate. Sizes and dates use the given locale, and the file-based values stay empty
 * when the name is empty or no file exists.
 */
#include "dialogs/ImageInfoGeneral.h"

#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "engine/io/ImageInfo.h"
#include "settings/Translation.h"

namespace lumo {

namespace {

QString dateTimeText(const QDateTime& time, const QLocale& locale) {
  // An invalid time, for example one the file system does not keep, gives an empty text.
  if (!time.isValid()) return {};
  const QDateTime local = time.toLocalTime();
  // The locale's long time without the time zone.
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  // Every 't' is removed, since that is the time-zone letter in a Qt time format; trimming
  // afterwards drops the space left before it.
  timeFormat.remove('t');
  return locale.toString(local.date(), QLocale::ShortFormat) + ' ' + locale.toString(local.time(), timeFormat.trimmed());
}

}  // namespace

QString fileSizeText(qint64 bytes, const QLocale& locale) {
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  const double size = double(bytes);
  // e starts at 1, meaning KB, and grows while the size exceeds 1024^(e+1), up to 8 for YB. For
  // 5,000,000 bytes, e becomes 2 and the value is 5,000,000/1,048,576 = 4.768, shown as "4.77 MB".
  // For 512 bytes, "0.50" is cut to "0.5 KB". Exactly 1 MiB is not greater than 1024^2, so it
  // shows as "1024 KB".
  int e = 1;
  while (e < 8 && size > std::pow(1024.0, e + 1)) ++e;
  QLocale numbers = locale;
  numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
  QString text = numbers.toString(size / std::pow(1024.0, e), 'f', 2);
  // "###0.##": no trailing zeros, and no separator without decimals.
  const QString point = numbers.decimalPoint();
  // The trimming runs only on a decimal part, so a value such as "1024.00" loses its zeros and
  // point but its integer digits stay.
  if (text.contains(point)) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text + ' ' + kUnits[e - 1];
}

std::vector<ImageInfoRow> generalRows(const QString& fileName, const IOParams& p,
                                      const std::function<uint32_t()>& colorCount, const QLocale& locale) {
  const QFileInfo file(fileName);
  // An empty name counts as no file, so no file-system values are filled.
  const bool exists = !fileName.isEmpty() && file.exists();
  QString created;
  if (exists) {
    const QDateTime birth = file.birthTime();
    // When the file system keeps no birth time, the last status change is shown instead, with a
    // translated note.
    created = birth.isValid() ? dateTimeText(birth, locale)
                              : dateTimeText(file.metadataChangeTime(), locale) + " (" +
                                    TranslateText("last status change") + ")";
  }
  std::vector<ImageInfoRow> rows = {
      {"File Name:", file.fileName()},
      {"Directory:", fileName.isEmpty() ? QString() : QDir::toNativeSeparators(file.absolutePath())},
      {"Full Path:", QDir::toNativeSeparators(fileName)},
      {"File Size:", exists ? fileSizeText(file.size(), locale) : QString()},
      {"Creation Time:", created},
      {"Last Modification Time:", exists ? dateTimeText(file.lastModified(), locale) : QString()},
      {"Resolution:", QStringLiteral("%1 x %2 DPI").arg(p.DpiX).arg(p.DpiY)},
      {"Original Size:", QStringLiteral("%1 x %2 pixels").arg(p.OriginalWidth).arg(p.OriginalHeight)},
      {"Current Size:", QStringLiteral("%1 x %2 pixels").arg(p.Width).arg(p.Height)},
      {"Color Depth:", colorDepthText(p.BitsPerSample * p.SamplesPerPixel).text(TranslateText)},
      {"Number of Unique Colors:", QString::number(colorCount())},
  };
  const QString extension = file.suffix().toLower();
  if (extension == "jpg" || extension == "jpeg") {
    // Without a file the quality is -1, and any value of 0 or less is shown as an empty value.
    const int quality = exists ? estimateJpegQualityOfFile(fileName) : -1;
    rows.push_back({"Estimated Quality:", quality > 0 ? QString::number(quality) + '%' : QString()});
  }
  return rows;
}

}  // namespace lumo
