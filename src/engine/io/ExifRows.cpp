/*
 * Ties each EXIF field of IOParams to a dialog row through a table giving its label, how it may be
 * written, its range and a pointer to the field. exifRowText turns a field into the text a cell
 * shows: exposure as a fraction of seconds, the subject area as a list, GPS positions as degrees,
 * minutes and seconds, the rest as plain text or numbers. writeExifRows reads the cells back,
 * writes only those that differ from that text, parses numbers in the user's locale or the C
 * locale, and checks ranges. Both count rows from 1 in the table's order.
 */
#include "engine/io/ExifRows.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace lumo {

namespace {

using Member = std::variant<QString IOParams::*, int32_t IOParams::*, double IOParams::*,
                            std::vector<int32_t> IOParams::*>;

// Rows whose text is not the plain field.
enum class Form { Plain, Exposure, SubjectArea, Latitude, Longitude };

// `info` holds the label, the write mode and the range; `member` points at the field; `form` picks
// a text other than the field's own.
struct Row {
  ExifRowInfo info;
  Member member;
  Form form = Form::Plain;
};

// Short names keep each table row on one line.
constexpr auto S = ExifRowWrite::Shown;
constexpr auto T = ExifRowWrite::Text;
constexpr auto I = ExifRowWrite::Integer;
constexpr auto R = ExifRowWrite::Real;
// The largest value a 16-bit tag holds, the upper bound of the short tags.
constexpr double kShort = 65535;

// The fields in their rows. The ranges are what the tags can hold and what makes sense:
// an orientation is one of the eight, a resolution at least one dot per unit (so that
// 72.5 is kept as 145/2), an F-number positive, the short tags 0 ... 65535.
const Row kRows[kExifRowCount] = {
    {{"Image Description", T}, &IOParams::EXIF_ImageDescription},
    {{"Make", T}, &IOParams::EXIF_Make},
    {{"Model", T}, &IOParams::EXIF_Model},
    {{"Orientation", I, 1, 8}, &IOParams::EXIF_Orientation},
    {{"X Resolution", R, 1, 4e9}, &IOParams::EXIF_XResolution},
    {{"Y Resolution", R, 1, 4e9}, &IOParams::EXIF_YResolution},
    {{"Software", T}, &IOParams::EXIF_Software},
    {{"Date/Time", T}, &IOParams::EXIF_DateTime},
    {{"Copyright", T}, &IOParams::EXIF_Copyright},
    {{"Exposure Time", S}, &IOParams::EXIF_ExposureTime, Form::Exposure},
    {{"F-Number", R, 1e-6, 4e9}, &IOParams::EXIF_FNumber},
    {{"Exposure Program", I, 0, kShort}, &IOParams::EXIF_ExposureProgram},
    {{"Exif Version", T}, &IOParams::EXIF_ExifVersion},
    {{"Date/Time Original", T}, &IOParams::EXIF_DateTimeOriginal},
    {{"Date/Time Digitized", T}, &IOParams::EXIF_DateTimeDigitized},
    {{"Compressed Bits Per Pixel", S}, &IOParams::EXIF_CompressedBitsPerPixel},
    {{"Shutter Speed Value", S}, &IOParams::EXIF_ShutterSpeedValue},
    {{"Aperture Value", S}, &IOParams::EXIF_ApertureValue},
    {{"Brightness Value", S}, &IOParams::EXIF_BrightnessValue},
    {{"Exposure Bias Value", S}, &IOParams::EXIF_ExposureBiasValue},
    {{"Max Aperture Value", S}, &IOParams::EXIF_MaxApertureValue},
    {{"Subject Distance", S}, &IOParams::EXIF_SubjectDistance},
    {{"Metering Mode", S}, &IOParams::EXIF_MeteringMode},
    {{"Light Source", S}, &IOParams::EXIF_LightSource},
    {{"Flash", S}, &IOParams::EXIF_Flash},
    {{"Focal Length", S}, &IOParams::EXIF_FocalLength},
    {{"Subsec Time", S}, &IOParams::EXIF_SubsecTime},
    {{"Subsec Time Original", S}, &IOParams::EXIF_SubsecTimeOriginal},
    {{"Subsec Time Digitized", S}, &IOParams::EXIF_SubsecTimeDigitized},
    {{"FlashPix Version", S}, &IOParams::EXIF_FlashPixVersion},
    {{"Color Space", S}, &IOParams::EXIF_ColorSpace},
    {{"Exif Image Width", I, 1, INT32_MAX}, &IOParams::EXIF_ExifImageWidth},
    {{"Exif Image Height", I, 1, INT32_MAX}, &IOParams::EXIF_ExifImageHeight},
    {{"Related Sound File", T}, &IOParams::EXIF_RelatedSoundFile},
    {{"FocalPlane X Resolution", S}, &IOParams::EXIF_FocalPlaneXResolution},
    {{"FocalPlane Y Resolution", S}, &IOParams::EXIF_FocalPlaneYResolution},
    {{"FocalPlane Resolution Unit", S}, &IOParams::EXIF_FocalPlaneResolutionUnit},
    {{"Exposure Index", S}, &IOParams::EXIF_ExposureIndex},
    {{"Sensing Method", S}, &IOParams::EXIF_SensingMethod},
    {{"File Source", S}, &IOParams::EXIF_FileSource},
    {{"Scene Type", S}, &IOParams::EXIF_SceneType},
    {{"User Comment", S}, &IOParams::EXIF_UserComment},
    {{"Camera Owner Name", T}, &IOParams::EXIF_CameraOwnerName},
    {{"Body Serial Number", T}, &IOParams::EXIF_BodySerialNumber},
    {{"Lens Make", T}, &IOParams::EXIF_LensMake},
    {{"Lens Model", T}, &IOParams::EXIF_LensModel},
    {{"Lens Serial Number", T}, &IOParams::EXIF_LensSerialNumber},
    {{"Gamma", S}, &IOParams::EXIF_Gamma},
    {{"Subject Area", S}, &IOParams::EXIF_SubjectArea, Form::SubjectArea},
    {{"Subject Location X", I, 0, kShort}, &IOParams::EXIF_SubjectLocationX},
    {{"Subject Location Y", I, 0, kShort}, &IOParams::EXIF_SubjectLocationY},
    {{"XP Title", T}, &IOParams::EXIF_XPTitle},
    {{"XP Comment", T}, &IOParams::EXIF_XPComment},
    {{"XP Author", T}, &IOParams::EXIF_XPAuthor},
    {{"XP Keywords", T}, &IOParams::EXIF_XPKeywords},
    {{"XP Subject", T}, &IOParams::EXIF_XPSubject},
    {{"GPS Version ID", S}, &IOParams::EXIF_GPSVersionID},
    {{"GPS Datestamp", S}, &IOParams::EXIF_GPSDateStamp},
    {{"GPS Altitude", S}, &IOParams::EXIF_GPSAltitude},
    {{"GPS Latitude", S}, &IOParams::EXIF_GPSLatitudeDegrees, Form::Latitude},
    {{"GPS Longitude", S}, &IOParams::EXIF_GPSLongitudeDegrees, Form::Longitude},
};

// Row numbers, counting from 1, of the subject location rows in kRows, returned to point at the
// cell that needs a value.
constexpr int kSubjectLocationX = 50;
constexpr int kSubjectLocationY = 51;

QLocale withoutGroups(QLocale locale) {
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale;
}

// A NaN field shows as an empty cell; other values use the shortest form that reads back the same,
// without group separators.
QString realText(double value, const QLocale& locale) {
  return std::isnan(value) ? QString() : withoutGroups(locale).toString(value, 'g', QLocale::FloatingPointShortest);
}

// Degrees, minutes and seconds with two decimals each, and the reference letter.
QString positionText(double degrees, double minutes, double seconds, const QString& reference,
                     const QLocale& locale) {
  // Without degrees there is no position; missing minutes or seconds show as 0.00.
  if (std::isnan(degrees)) return {};
  const QLocale numbers = withoutGroups(locale);
  const auto part = [&](double v) { return numbers.toString(std::isnan(v) ? 0.0 : v, 'f', 2); };
  return QStringLiteral("%1° %2' %3'' %4").arg(part(degrees), part(minutes), part(seconds), reference);
}

// Tries the user's locale, then the C locale, so "1,5" under a comma locale and "1.5" both read.
// Integer rows parse with toLongLong, which refuses "2.5"; values that are not finite are refused.
std::optional<double> parsed(const QString& cell, const QLocale& locale, bool whole) {
  const QString text = cell.trimmed();
  for (const QLocale& l : {locale, QLocale::c()}) {
    bool ok = false;
    const double v = whole ? double(l.toLongLong(text, &ok)) : l.toDouble(text, &ok);
    if (ok && std::isfinite(v)) return v;
  }
  return std::nullopt;
}

}  // namespace

const ExifRowInfo& exifRow(int row) { return kRows[row - 1].info; }

// Negative, non-finite or very large values are shown as plain numbers; the 9e12 limit keeps
// seconds × 1e6 within int64.
QString exposureFractionText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 9e12) return QString::number(seconds);
  // A millionth of a microsecond more, so that 0.57 s (569999.99... microseconds in
  // binary) counts as the 570000 it stands for.
  int64_t numerator = int64_t(std::floor(seconds * 1e6 + 1e-6)), denominator = 1000000;
  // Divides by each common factor from 10 down to 2 until a whole pass finds none. Since 1000000
  // has only the prime factors 2 and 5, the result is in lowest terms: 0.57 s gives
  // 570000/1000000, then 57000/100000, 7125/12500, 1425/2500, 285/500, and finally 57/100.
  for (bool divided = true; divided;) {
    divided = false;
    for (int64_t n = 10; n >= 2; --n)
      if (numerator % n == 0 && denominator % n == 0) numerator /= n, denominator /= n, divided = true;
  }
  return QStringLiteral("%1/%2").arg(numerator).arg(denominator);
}

// `row` counts from 1. Rows with a special form are built from their fields; a plain row shows its
// string, its integer (empty for kNoExifInt) or its real.
QString exifRowText(const IOParams& p, int row, const QLocale& locale) {
  const Row& r = kRows[row - 1];
  switch (r.form) {
    case Form::Exposure:
      return std::isnan(p.EXIF_ExposureTime) ? QString() : exposureFractionText(p.EXIF_ExposureTime) + " sec";
    case Form::SubjectArea: {
      QStringList values;
      for (const int32_t v : p.EXIF_SubjectArea) values << QString::number(v);
      return values.join(", ");
    }
    case Form::Latitude:
      return positionText(p.EXIF_GPSLatitudeDegrees, p.EXIF_GPSLatitudeMinutes, p.EXIF_GPSLatitudeSeconds,
                          p.EXIF_GPSLatitudeRef, locale);
    case Form::Longitude:
      return positionText(p.EXIF_GPSLongitudeDegrees, p.EXIF_GPSLongitudeMinutes, p.EXIF_GPSLongitudeSeconds,
                          p.EXIF_GPSLongitudeRef, locale);
    case Form::Plain: break;
  }
  if (auto text = std::get_if<QString IOParams::*>(&r.member)) return p.**text;
  if (auto integer = std::get_if<int32_t IOParams::*>(&r.member))
    return p.**integer == kNoExifInt ? QString() : QString::number(p.**integer);
  return realText(p.*std::get<double IOParams::*>(r.member), locale);
}

// Works on a copy, so a refused cell leaves `params` as it was. It returns the row of the first
// refused cell, or an empty result once every cell is written. Cells past the end of `cells` count
// as empty, so they clear any row that shows text.
ExifWriteResult writeExifRows(IOParams& params, const QStringList& cells, const QLocale& locale) {
  IOParams edited = params;
  for (int row = 1; row <= kExifRowCount; ++row) {
    const Row& r = kRows[row - 1];
    const QString cell = row - 1 < cells.size() ? cells[row - 1] : QString();
    // What was shown and not changed stays as it was, even a value this dialog would not take.
    if (r.info.write == ExifRowWrite::Shown || cell == exifRowText(params, row, locale)) continue;
    switch (r.info.write) {
      case ExifRowWrite::Shown: continue;
      case ExifRowWrite::Text: edited.*std::get<QString IOParams::*>(r.member) = cell; continue;
      case ExifRowWrite::Integer:
      case ExifRowWrite::Real: break;
    }
    // An empty cell means no value: kNoExifReal for real rows, and kNoExifInt for integer rows.
    const bool whole = r.info.write == ExifRowWrite::Integer;
    double value = kNoExifReal;
    if (!cell.trimmed().isEmpty()) {
      const auto v = parsed(cell, locale, whole);
      // Out of range or unreadable returns that row: an orientation of 9 returns row 4.
      if (!v || *v < r.info.minimum || *v > r.info.maximum) return {row};
      value = *v;
    }
    // The range check above keeps every integer row within 0 … INT32_MAX, so the conversion keeps
    // the value.
    if (whole) edited.*std::get<int32_t IOParams::*>(r.member) = std::isnan(value) ? kNoExifInt : int32_t(value);
    else edited.*std::get<double IOParams::*>(r.member) = value;
  }
  // One tag holds both coordinates of the subject's location.
  const bool hasX = edited.EXIF_SubjectLocationX != kNoExifInt, hasY = edited.EXIF_SubjectLocationY != kNoExifInt;
  // Only one coordinate set points at the missing one: X without Y returns row 51.
  if (hasX != hasY) return {hasX ? kSubjectLocationY : kSubjectLocationX};
  params = std::move(edited);
  return {};
}

}  // namespace lumo
