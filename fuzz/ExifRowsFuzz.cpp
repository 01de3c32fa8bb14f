/*
 * Fuzzes the EXIF row editor. The first byte picks English or German, the remaining lines are
 * typed into a camera's parameters through writeExifRows, and the outcome is checked with rowsOf,
 * which reads every row back as displayed text. A refused write must name a valid row and change
 * no displayed text. An accepted write must round-trip through blank parameters and must still
 * encode as a JPEG or report why not. makeSeedExifRows builds inputs in the same layout: a locale
 * byte, then lines.
 */
#include "ExifRowsFuzz.h"

#include <cstdlib>

#include "engine/io/ExifRows.h"
#include "engine/io/ImageFile.h"

namespace lumo {
namespace {

// What a camera photo's parameters hold, as the reader fills them.
IOParams cameraParams() {
  // Fixed starting parameters, so every input edits the same photo.
  IOParams p;
  p.EXIF_HasEXIFData = true;
  p.EXIF_Make = "Lumo Optics";
  p.EXIF_Model = "LX-1";
  p.EXIF_Orientation = 1;
  p.EXIF_XResolution = p.EXIF_YResolution = 300;
  p.EXIF_ExposureTime = 0.004;
  p.EXIF_FNumber = 2.8;
  p.EXIF_ExposureProgram = 2;
  p.EXIF_ExifVersion = "0232";
  p.EXIF_DateTimeOriginal = "2024:05:06 07:08:09";
  p.EXIF_ExifImageWidth = 8;
  p.EXIF_ExifImageHeight = 8;
  p.EXIF_SubjectArea = {4, 4, 2, 2};
  p.EXIF_SubjectLocationX = p.EXIF_SubjectLocationY = 4;
  p.EXIF_XPTitle = "Harbour";
  p.EXIF_GPSLatitudeDegrees = 48, p.EXIF_GPSLatitudeMinutes = 51, p.EXIF_GPSLatitudeSeconds = 24;
  p.EXIF_GPSLatitudeRef = "N";
  return p;
}

QLocale localeOf(uint8_t choice) {
  // Odd bytes pick German and even ones US English, so numbers are read with both decimal
  // separators.
  return choice % 2 ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QStringList rowsOf(const IOParams& p, const QLocale& locale) {
  QStringList cells;
  // Rows are numbered from 1, so row r lands at list index r - 1.
  for (int row = 1; row <= kExifRowCount; ++row) cells << exifRowText(p, row, locale);
  return cells;
}

}  // namespace

void fuzzExifRows(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const QLocale locale = localeOf(data[0]);
  // Lines are split on newline only; having fewer or more lines than rows is left to
  // writeExifRows.
  const QStringList typed = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split('\n');
  const IOParams before = cameraParams();
  IOParams params = before;
  const ExifWriteResult result = writeExifRows(params, typed, locale);
  if (!result.ok()) {
    // The check compares displayed texts rather than fields, so a refused write that leaves any
    // visible change aborts.
    if (result.failedRow < 1 || result.failedRow > kExifRowCount || rowsOf(params, locale) != rowsOf(before, locale))
      std::abort();
    return;
  }
  // What was stored shows as texts that, typed into parameters without EXIF, store the
  // same values again.
  const QStringList shown = rowsOf(params, locale);
  IOParams blank;
  if (!writeExifRows(blank, shown, locale).ok()) std::abort();
  for (int row = 1; row <= kExifRowCount; ++row)
    if (exifRow(row).write != ExifRowWrite::Shown && exifRowText(blank, row, locale) != shown[row - 1]) std::abort();
  Bitmap picture(8, 8, PixelFormat::ie24RGB);
  QByteArray file;
  QString error;
  // An encoding failure is allowed only when it comes with a nonempty message.
  if (!encodeImage("jpg", picture, params, file, &error) && error.isEmpty()) std::abort();
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedExifRows() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  const auto seed = [&](const std::string& name, uint8_t locale, const QStringList& cells) {
    const QByteArray text = cells.join('\n').toUtf8();
    std::vector<uint8_t> bytes{locale};
    bytes.insert(bytes.end(), text.begin(), text.end());
    seeds.emplace_back(name, std::move(bytes));
  };
  for (const uint8_t locale : {uint8_t(0), uint8_t(1)}) {
    const std::string tag = locale ? "-de" : "-en";
    const QStringList shown = rowsOf(cameraParams(), localeOf(locale));
    seed("shown" + tag, locale, shown);
    QStringList edited = shown;
    edited[4] = locale ? "72,5" : "72.5";              // X Resolution
    edited[10] = locale ? "1,8" : "1.8";              // F-Number
    edited[2] = "";                                   // Model
    edited[51] = QString::fromUtf8("Гавань");         // XP Title
    edited[3] = "6";                                  // Orientation
    seed("edited" + tag, locale, edited);
    // These seeds carry a non-number and an out-of-range value, so they drive the refused branch.
    QStringList refused = shown;
    refused[4] = "seventy-two";
    refused[11] = "70000";  // Exposure Program
    seed("refused" + tag, locale, refused);
    QStringList emptied = shown;
    for (QString& cell : emptied) cell.clear();
    seed("emptied" + tag, locale, emptied);
  }
  return seeds;
}

}  // namespace lumo
