#pragma once
// The EXIF rows of the image information: 61 rows over the EXIF fields of IOParams,
// each shown as a text, and the rows that "Write" converts back from what was typed.
#include <QLocale>
#include <QString>
#include <QStringList>

#include "engine/io/IOParams.h"

namespace lumo {

constexpr int kExifRowCount = 61;

// How "Write" converts a row's cell.
enum class ExifRowWrite {
  Shown,    // not written back
  Text,     // the text as typed (Unicode for the Windows XP tags)
  Integer,  // a whole number within the row's range
  Real,     // a number in the locale's format within the row's range
};

struct ExifRowInfo {
  const char* label;  // shown as it stands, not translated
  ExifRowWrite write;
  double minimum = 0;  // of the numbers a row takes
  double maximum = 0;
};

// Row `row`, 1 ... kExifRowCount.
const ExifRowInfo& exifRow(int row);

// The text of `row`: texts as they are, integers in decimal, real numbers in the
// locale's shortest form; the exposure time as a fraction with " sec", the subject area
// as its values joined by ", ", the GPS position as degrees, minutes, seconds and the
// reference letter. Empty when the field is not set.
QString exifRowText(const IOParams& params, int row, const QLocale& locale);

// The exposure time as numerator "/" denominator: the time in millionths of a second,
// reduced by the factors 10 down to 2 while one divides both (0.004 gives "1/250").
QString exposureFractionText(double seconds);

// The outcome of "Write": 0 when every cell converted, else the first row whose text
// does not.
struct ExifWriteResult {
  int failedRow = 0;
  bool ok() const { return failedRow == 0; }
};

// Stores the cells of the written-back rows in the EXIF fields of `params` (cells[i]
// belongs to row i + 1; missing cells count as empty). An empty cell removes the tag;
// a number that does not parse, or lies outside its row's range, fails the whole write
// and leaves `params` unchanged. Subject Location X and Y go together: one alone fails.
ExifWriteResult writeExifRows(IOParams& params, const QStringList& cells, const QLocale& locale);

}  // namespace lumo
