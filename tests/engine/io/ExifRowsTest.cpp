/*
 * Tests the EXIF row table, whose rows are numbered from 1 to kExifRowCount and each have a label.
 * exifRowText turns one row of an IOParams into locale-formatted text, and writeExifRows parses a
 * whole list of cells back into the IOParams. Each test finds rows by label with rowOf, builds the
 * cell list from the current params with cellsOf, changes a few cells and checks which fields
 * moved. A failing write names the failing row, and the Make and X Resolution checks show it
 * stored none of the other cells either.
 */
#include "engine/io/ExifRows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumo {
namespace {

// Two locales, so that both the decimal point and the decimal comma are checked in shown texts and
// in parsed cells.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Linear search over the 1-based rows by label; an unknown label records a test failure and
// returns row 1, so the caller still indexes a valid cell.
int rowOf(const char* label) {
  for (int row = 1; row <= kExifRowCount; ++row)
    if (QString(exifRow(row).label) == label) return row;
  ADD_FAILURE() << "no row " << label;
  return 1;
}

TEST(ExifRows, ExposureTimeAsAFraction) {
  // 0.004 reduces to 1/250 and 30 to 30/1, but 1/60 comes back as 8333/500000, so the fraction
  // follows the decimal value rather than a nearby simple fraction; 0 gives 0/1.
  const std::pair<double, const char*> cases[] = {
      {0.004, "1/250"}, {2.5, "5/2"}, {1.0 / 60, "8333/500000"}, {0.57, "57/100"}, {30, "30/1"}, {0, "0/1"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(exposureFractionText(seconds), text) << seconds;
}

TEST(ExifRows, TextsOfTheRows) {
  IOParams p;
  p.EXIF_Make = "Lumo Optics";
  p.EXIF_Orientation = 6;
  p.EXIF_XResolution = 72.5;
  p.EXIF_ExposureTime = 0.004;
  p.EXIF_FNumber = 2.8;
  p.EXIF_SubjectArea = {10, 20, 4, 6};
  p.EXIF_GPSLatitudeDegrees = 48, p.EXIF_GPSLatitudeMinutes = 51, p.EXIF_GPSLatitudeSeconds = 24.5;
  p.EXIF_GPSLatitudeRef = "N";
  p.EXIF_FocalPlaneXResolution = 12345.75;
  // Fields left unset show as empty text, a German locale swaps the point for a comma, and the GPS
  // parts are each shown with two decimals.
  const std::tuple<const char*, QLocale, const char*> cases[] = {
      {"Make", kEnglish, "Lumo Optics"},
      {"Orientation", kEnglish, "6"},
      {"X Resolution", kEnglish, "72.5"},
      {"X Resolution", kGerman, "72,5"},
      {"Y Resolution", kEnglish, ""},
      {"Exposure Time", kEnglish, "1/250 sec"},
      {"F-Number", kGerman, "2,8"},
      {"Exposure Program", kEnglish, ""},
      {"Subject Area", kEnglish, "10, 20, 4, 6"},
      {"GPS Latitude", kEnglish, "48.00° 51.00' 24.50'' N"},
      {"GPS Latitude", kGerman, "48,00° 51,00' 24,50'' N"},
      {"GPS Longitude", kEnglish, ""},
      {"FocalPlane X Resolution", kEnglish, "12345.75"},  // no thousands separator
  };
  for (const auto& [label, locale, text] : cases)
    EXPECT_EQ(exifRowText(p, rowOf(label), locale), QString::fromUtf8(text)) << label;
  // Fixed row numbers guard the order of the table: row 1 and row 61 must not move.
  EXPECT_EQ(exifRow(1).label, QString("Image Description"));
  EXPECT_EQ(exifRow(61).label, QString("GPS Longitude"));
}

// One cell per row, row N at index N - 1, which is why the tests write cells[rowOf(label) - 1].
QStringList cellsOf(const IOParams& p, const QLocale& locale) {
  QStringList cells;
  for (int row = 1; row <= kExifRowCount; ++row) cells << exifRowText(p, row, locale);
  return cells;
}

// The cells start as the German rendering of an empty IOParams; the numeric cells accept the comma
// and the C format alike, with spaces trimmed, while text cells such as Model keep what was typed.
TEST(ExifRows, WriteConvertsTheEditableRows) {
  IOParams p;
  QStringList cells = cellsOf(p, kGerman);
  cells[rowOf("X Resolution") - 1] = "72,5";
  cells[rowOf("Y Resolution") - 1] = "300.25";  // the C format is taken too
  cells[rowOf("F-Number") - 1] = " 2,8 ";
  cells[rowOf("Orientation") - 1] = "8";
  cells[rowOf("Exposure Program") - 1] = "0";
  cells[rowOf("Subject Location X") - 1] = "100";
  cells[rowOf("Subject Location Y") - 1] = "65535";
  cells[rowOf("XP Title") - 1] = QString::fromUtf8("Заголовок");
  cells[rowOf("Model") - 1] = " LX-1 ";                 // texts as typed
  // Exposure Time is display-only, so a typed value is ignored and the field stays NaN.
  cells[rowOf("Exposure Time") - 1] = "1/8000 sec";     // shown only
  ASSERT_TRUE(writeExifRows(p, cells, kGerman).ok());
  EXPECT_EQ(p.EXIF_XResolution, 72.5);
  EXPECT_EQ(p.EXIF_YResolution, 300.25);
  EXPECT_EQ(p.EXIF_FNumber, 2.8);
  EXPECT_EQ(p.EXIF_Orientation, 8);
  EXPECT_EQ(p.EXIF_ExposureProgram, 0);
  EXPECT_EQ(p.EXIF_SubjectLocationX, 100);
  EXPECT_EQ(p.EXIF_SubjectLocationY, 65535);
  EXPECT_EQ(p.EXIF_XPTitle, QString::fromUtf8("Заголовок"));
  EXPECT_EQ(p.EXIF_Model, " LX-1 ");
  EXPECT_TRUE(std::isnan(p.EXIF_ExposureTime));

  // An empty cell removes the tag.
  cells = cellsOf(p, kGerman);
  for (const char* label : {"X Resolution", "Orientation", "Model", "Subject Location X", "Subject Location Y"})
    cells[rowOf(label) - 1] = "";
  ASSERT_TRUE(writeExifRows(p, cells, kGerman).ok());
  EXPECT_TRUE(std::isnan(p.EXIF_XResolution));
  EXPECT_EQ(p.EXIF_Orientation, kNoExifInt);
  EXPECT_EQ(p.EXIF_SubjectLocationX, kNoExifInt);
  EXPECT_TRUE(p.EXIF_Model.isEmpty());
  EXPECT_EQ(p.EXIF_YResolution, 300.25);  // untouched
}

TEST(ExifRows, TextThatDoesNotConvertFailsNamingTheRowAndChangesNothing) {
  IOParams p;
  p.EXIF_Make = "Kept";
  p.EXIF_XResolution = 300;
  // Each text is refused in its row: words, a value too large for a double (1e400), orientation 9
  // or 1.5, where 8 was taken above, and a subject location X given without Y, which is reported
  // on the Y row.
  const std::pair<const char*, const char*> cases[] = {
      {"X Resolution", "seventy-two"}, {"X Resolution", "0.5"},   {"X Resolution", "1e400"},
      {"Orientation", "9"},            {"Orientation", "1.5"},    {"F-Number", "0"},
      {"Exposure Program", "-1"},      {"Exposure Program", "70000"}, {"Exif Image Width", "0"},
      {"Subject Location X", "12"},  // without Y
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    SCOPED_TRACE(text);
    // Each case edits a copy and also changes Make in the same cells, so a write that stored some
    // cells before failing would show Make as "Changed".
    IOParams edited = p;
    QStringList cells = cellsOf(p, kEnglish);
    cells[rowOf("Make") - 1] = "Changed";
    cells[rowOf(label) - 1] = text;
    const ExifWriteResult result = writeExifRows(edited, cells, kEnglish);
    EXPECT_EQ(result.failedRow, QString(label) == "Subject Location X" ? rowOf("Subject Location Y") : rowOf(label));
    EXPECT_EQ(edited.EXIF_Make, "Kept");
    EXPECT_EQ(edited.EXIF_XResolution, 300);
  }
}

// Cells left as rendered are kept even when typing the same text would be refused (orientation 0
// here); only the changed Make is new.
TEST(ExifRows, ValuesShownAndLeftAsTheyWereStayEvenWhereTheDialogWouldRefuseThem) {
  IOParams p;
  p.EXIF_Orientation = 0;  // as a careless writer left it
  p.EXIF_FNumber = 1.0 / 3.0;
  QStringList cells = cellsOf(p, kEnglish);
  cells[rowOf("Make") - 1] = "New";
  ASSERT_TRUE(writeExifRows(p, cells, kEnglish).ok());
  EXPECT_EQ(p.EXIF_Orientation, 0);
  EXPECT_EQ(p.EXIF_FNumber, 1.0 / 3.0);  // the shortest text reads back exactly either way
  EXPECT_EQ(p.EXIF_Make, "New");
}

}  // namespace
}  // namespace lumo
