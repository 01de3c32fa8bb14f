/*
 * Tests the metadata dialog over real files in a temporary folder: a 64 × 48 gradient is encoded
 * by extension, optionally given camera metadata, loaded back, and shown through a subject holding
 * the loaded parameters, the file name, a cached colour count and a write callback. The fixture
 * counts how often the cache flattens the image and how often the dialog writes, so tests can
 * check that colours are counted once per pixel revision and that refused edits write nothing.
 * Cases cover the General, EXIF and IPTC tabs, writing and exporting edits, the timed progress
 * feedback, files without metadata and column sizing.
 */
#include "dialogs/ImageInfoForm.h"

#include <gtest/gtest.h>

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "DialogPrompter.h"
#include "dialogs/ImageInfoGeneral.h"
#include "engine/io/ColorCountCache.h"
#include "engine/io/ImageFile.h"
#include "engine/io/ImageInfo.h"
#include "support/CameraMetadata.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

// Sizes stay in KB up to 1024 KB and switch unit only above it: 1048576 bytes is "1024 KB", one
// byte more is "1 MB"; 5000000 / 1048576 ≈ 4.768 rounds to two decimals with the locale's
// separator.
TEST(ImageInfoGeneral, FileSizeText) {
  const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
  const std::tuple<qint64, QLocale, const char*> cases[] = {
      {0, english, "0 KB"},           {512, english, "0.5 KB"},          {1536, english, "1.5 KB"},
      {1048576, english, "1024 KB"},  {1048577, english, "1 MB"},        {5000000, english, "4.77 MB"},
      {5000000, german, "4,77 MB"},   {5 * 1073741824LL, english, "5 GB"}, {1099511627777LL, english, "1 TB"},
      {1023LL << 50, english, "1023 PB"}};
  for (const auto& [bytes, locale, text] : cases) EXPECT_EQ(fileSizeText(bytes, locale), text) << bytes;
}

// A 64 x 48 picture of smooth colours.
Bitmap gradient() {
  // x*4 spans 0..252 and y*5 spans 0..235 with byte 2 fixed at 128, so before encoding each of the
  // 3072 pixels has its own colour.
  Bitmap b(64, 48, PixelFormat::ie24RGB);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = b.mutableScanline(y) + 3 * x;
      p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 5), p[2] = 128;
    }
  return b;
}

class ImageInfoFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed English locale keeps decimal separators and texts such as "300 x 300 DPI"
    // predictable; TearDown restores the system locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  // `name` in the temporary folder: a camera JPEG, or any other type as the extension says.
  QString write(const QString& name, bool camera = true) {
    const QString path = dir_.filePath(name);
    QByteArray bytes;
    QString error;
    IOParams options;
    options.DpiX = options.DpiY = 300;
    EXPECT_TRUE(encodeImage(QFileInfo(name).suffix(), gradient(), options, bytes, &error)) << error.toStdString();
    // Camera metadata sized for the 64 × 48 picture is added to the encoded bytes; camera=false
    // keeps the plain encoder output.
    if (camera) bytes = testing::withCameraMetadata(bytes, 64, 48);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Opens the dialog on the file, as the window does for its active version.
  void open(const QString& path) {
    QString error;
    ASSERT_TRUE(loadImageFile(path, image_, params_, &error)) << error.toStdString();
    show(path);
  }
  void show(const QString& fileName) {
    // Hiding first makes the next show() a fresh showing that reads the new subject.
    form_.hide();
    // The colour count goes through colors_ keyed by revision_; flattened_ rises only when the
    // cache calls its inner lambda for pixels, and each write from the dialog bumps written_.
    form_.setSubject({&params_, fileName, [this] { return colors_.count(revision_, [this] { return ++flattened_, image_; }); },
                      [this] { ++written_; }});
    form_.show();
  }

  // Finds a label in column 0, skipping rows with no label item; returns -1 when absent.
  static int rowOf(const QTableWidget* grid, const QString& label) {
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->item(row, 0) && grid->item(row, 0)->text() == label) return row;
    return -1;
  }
  static QString value(const QTableWidget* grid, const QString& label) {
    const int row = rowOf(grid, label);
    EXPECT_GE(row, 0) << label.toStdString();
    // After recording a failure, a missing row yields an empty string instead of reading a null
    // item.
    return row < 0 ? QString() : grid->item(row, 1)->text();
  }
  static void type(QTableWidget* grid, const QString& label, const QString& text) {
    const int row = rowOf(grid, label);
    ASSERT_GE(row, 0) << label.toStdString();
    // Refuses to type into a read-only cell, since setText would change it anyway.
    ASSERT_TRUE(grid->item(row, 1)->flags() & Qt::ItemIsEditable) << label.toStdString();
    grid->item(row, 1)->setText(text);
  }

  QTemporaryDir dir_;
  DialogPrompter prompter_;
  TFormImageInfo form_;
  Bitmap image_;
  IOParams params_;
  ColorCountCache colors_;
  uint64_t revision_ = 1;
  int flattened_ = 0;
  int written_ = 0;
};

TEST_F(ImageInfoFormTest, GeneralTabOfAJpegAndOfAPng) {
  const QString jpeg = write("Photo.JPG");
  open(jpeg);
  EXPECT_EQ(form_.windowTitle(), "General/EXIF/IPTC Info");
  EXPECT_EQ(form_.PageControl1->tabText(0), "General");
  const QTableWidget* grid = form_.StringGridGeneral;
  // JPEG rows include "Estimated Quality:", which PNG lacks: 12 rows against 11.
  ASSERT_EQ(grid->rowCount(), 12);
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Name");
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Value");
  EXPECT_EQ(value(grid, "File Name:"), "Photo.JPG");
  EXPECT_EQ(value(grid, "Directory:"), QDir::toNativeSeparators(dir_.path()));
  EXPECT_EQ(value(grid, "Full Path:"), jpeg);
  EXPECT_EQ(value(grid, "File Size:"), fileSizeText(QFileInfo(jpeg).size(), QLocale()));
  EXPECT_FALSE(value(grid, "Creation Time:").isEmpty());
  EXPECT_FALSE(value(grid, "Last Modification Time:").isEmpty());
  EXPECT_EQ(value(grid, "Resolution:"), "300 x 300 DPI");
  EXPECT_EQ(value(grid, "Original Size:"), "64 x 48 pixels");
  EXPECT_EQ(value(grid, "Current Size:"), "64 x 48 pixels");
  EXPECT_EQ(value(grid, "Color Depth:"), "24 bits");
  EXPECT_EQ(value(grid, "Number of Unique Colors:"), QString::number(countDistinctColors(image_)));
  const QString quality = value(grid, "Estimated Quality:");
  EXPECT_TRUE(quality.endsWith('%')) << quality.toStdString();
  EXPECT_EQ(quality.chopped(1).toInt(), estimateJpegQualityOfFile(jpeg));
  EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);

  open(write("plain.png", false));
  EXPECT_EQ(form_.StringGridGeneral->rowCount(), 11);
  EXPECT_EQ(rowOf(form_.StringGridGeneral, "Estimated Quality:"), -1);
}

TEST_F(ImageInfoFormTest, TheColourCountIsMadeOnceWhileThePixelsStayTheSame) {
  open(write("a.jpg"));
  show(params_.FileName);
  // Two showings at revision 1 flatten once; raising revision_ makes the next showing count again.
  EXPECT_EQ(flattened_, 1);
  revision_ = 2;  // the pixels changed
  show(params_.FileName);
  EXPECT_EQ(flattened_, 2);
}

TEST_F(ImageInfoFormTest, ExifTabOfACameraPhotoAndOfAFileWithoutExif) {
  open(write("camera.jpg"));
  EXPECT_TRUE(form_.chEXIF->isChecked());
  EXPECT_TRUE(form_.StringGridEXIF->isEnabled());
  const QTableWidget* grid = form_.StringGridEXIF;
  // All 61 EXIF rows exist whatever the file holds; without EXIF their values are blank.
  ASSERT_EQ(grid->rowCount(), 61);
  EXPECT_EQ(value(grid, "Make"), "Lumo Optics");
  EXPECT_EQ(value(grid, "Exposure Time"), "1/250 sec");
  EXPECT_EQ(value(grid, "F-Number"), "2.8");
  EXPECT_EQ(value(grid, "Subject Area"), "2000, 1500, 400, 300");
  EXPECT_EQ(value(grid, "GPS Latitude"), QString::fromUtf8("48.00° 51.00' 24.00'' N"));
  EXPECT_EQ(value(grid, "XP Title"), "Harbour");
  // Make is editable but Exposure Time is not, and the label column never is.
  EXPECT_TRUE(grid->item(rowOf(grid, "Make"), 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid->item(rowOf(grid, "Exposure Time"), 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);

  form_.chEXIF->click();
  EXPECT_FALSE(form_.StringGridEXIF->isEnabled());

  open(write("plain.png", false));
  EXPECT_FALSE(form_.chEXIF->isChecked());
  EXPECT_FALSE(form_.StringGridEXIF->isEnabled());
  ASSERT_EQ(grid->rowCount(), 61);
  for (int row = 0; row < 61; ++row) EXPECT_TRUE(grid->item(row, 1)->text().isEmpty()) << row;
}

TEST_F(ImageInfoFormTest, UncheckingAndWritingRemovesAllExifAndItsXmpMirrors) {
  open(write("camera.jpg"));
  ASSERT_TRUE(params_.XMP_Packet.contains("GPSLatitude"));
  form_.PageControl1->setCurrentWidget(form_.TabSheet2);
  form_.chEXIF->click();
  form_.Button1->click();
  EXPECT_EQ(written_, 1);
  EXPECT_FALSE(params_.EXIF_HasEXIFData);
  EXPECT_TRUE(params_.EXIF_Make.isEmpty());
  // Removing EXIF strips the GPS mirrors from XMP but leaves other XMP, such as the title, in
  // place.
  EXPECT_FALSE(params_.XMP_Packet.contains("GPS"));
  EXPECT_TRUE(params_.XMP_Packet.contains("Harbour"));
  // The short feedback: the bar from 1 to 5, "Write" disabled meanwhile.
  EXPECT_TRUE(form_.ProgressBar1->isVisible());
  EXPECT_EQ(form_.ProgressBar1->value(), 1);
  EXPECT_EQ(form_.ProgressBar1->maximum(), 5);
  EXPECT_FALSE(form_.Button1->isEnabled());
  EXPECT_TRUE(form_.Timer1->isActive());
  EXPECT_EQ(form_.Timer1->interval(), 300);
  // Three ticks leave "Write" disabled; the fourth ends the run from 1 to 5, hiding the bar,
  // resetting it to 1 and stopping the timer.
  for (int tick = 0; tick < 3; ++tick) form_.Timer1Timer();
  EXPECT_FALSE(form_.Button1->isEnabled());
  form_.Timer1Timer();
  EXPECT_FALSE(form_.ProgressBar1->isVisible());
  EXPECT_EQ(form_.ProgressBar1->value(), 1);
  EXPECT_TRUE(form_.Button1->isEnabled());
  EXPECT_FALSE(form_.Timer1->isActive());

  QByteArray exported;
  QString error;
  ASSERT_TRUE(encodeImage("jpg", image_, params_, exported, &error)) << error.toStdString();
  // The export encodes from params_, so the removal must hold beyond the dialog.
  EXPECT_FALSE(exported.contains("GPS"));
}

TEST_F(ImageInfoFormTest, ANumberThatDoesNotParseIsRefusedNamingTheRow) {
  open(write("camera.jpg"));
  type(form_.StringGridEXIF, "Model", "LX-2");
  type(form_.StringGridEXIF, "X Resolution", "72,5 dpi");
  form_.Button1->click();
  ASSERT_EQ(prompter_.messages.size(), 1);
  EXPECT_EQ(prompter_.messages[0], "The value \"72,5 dpi\" of \"X Resolution\" is not a valid number.");
  // One bad number rejects the whole write: the valid Model edit is not applied either, and
  // nothing is written.
  EXPECT_EQ(params_.EXIF_Model, "LX-1");
  EXPECT_EQ(params_.EXIF_XResolution, 300);
  EXPECT_EQ(written_, 0);
  EXPECT_FALSE(form_.ProgressBar1->isVisible());
  // The grid moves to the offending row so it can be corrected.
  EXPECT_EQ(form_.StringGridEXIF->currentRow(), rowOf(form_.StringGridEXIF, "X Resolution"));

  type(form_.StringGridEXIF, "X Resolution", "72.5");
  form_.Button1->click();
  // With the value fixed, both edits land in one write.
  EXPECT_EQ(params_.EXIF_XResolution, 72.5);
  EXPECT_EQ(params_.EXIF_Model, "LX-2");
  EXPECT_EQ(written_, 1);
}

TEST_F(ImageInfoFormTest, ExifAndIptcEditsSurviveAnExportAndAReload) {
  for (const char* type : {"jpg", "tif"}) {
    SCOPED_TRACE(type);
    written_ = 0;
    open(write(QString("camera.") + type));
    ImageInfoFormTest::type(form_.StringGridEXIF, "Model", "LX-2");
    ImageInfoFormTest::type(form_.StringGridEXIF, "XP Title", QString::fromUtf8("Гавань"));
    // An emptied cell clears the field; the JPEG reread below shows it as kNoExifInt.
    ImageInfoFormTest::type(form_.StringGridEXIF, "Orientation", "");
    form_.Button1->click();
    form_.PageControl1->setCurrentWidget(form_.TabSheet3);
    ImageInfoFormTest::type(form_.StringGridIPTC, "Caption/Abstract", QString::fromUtf8("Гавань на рассвете"));
    ImageInfoFormTest::type(form_.StringGridIPTC, "Keywords", "sea; gulls");
    form_.btnSaveChanges->click();
    // The EXIF write and the IPTC save each call the write callback once.
    EXPECT_EQ(written_, 2);
    EXPECT_TRUE(form_.ProgressBar2->isVisible());

    const QString exported = dir_.filePath(QString("exported.") + type);
    QString error;
    ASSERT_TRUE(saveImageFile(exported, image_, params_, &error)) << error.toStdString();
    Bitmap back;
    IOParams reread;
    ASSERT_TRUE(loadImageFile(exported, back, reread, &error)) << error.toStdString();
    EXPECT_EQ(reread.EXIF_Model, "LX-2");
    EXPECT_EQ(reread.EXIF_Make, "Lumo Optics");
    EXPECT_EQ(reread.EXIF_XPTitle, QString::fromUtf8("Гавань"));
    if (QString(type) == "jpg") {
      EXPECT_EQ(reread.EXIF_Orientation, kNoExifInt);  // TIFF keeps its own
    }
    EXPECT_EQ(reread.EXIF_GPSLatitudeRef, "N");
    // Looks up the IPTC field with the given dataset number, or a default field when none matches.
    const auto field = [](int32_t dataset) {
      for (const IptcField& f : iptcFields())
        if (f.dataset == dataset) return f;
      return IptcField{};
    };
    EXPECT_EQ(iptcFieldText(reread.IPTC_Info, field(120)), QString::fromUtf8("Гавань на рассвете"));
    EXPECT_EQ(iptcFieldText(reread.IPTC_Info, field(25)), "sea; gulls");
    // Dataset 90 was not edited and must survive unchanged.
    EXPECT_EQ(iptcFieldText(reread.IPTC_Info, field(90)), "Saint-Malo");
    // Four ticks of both timers end the progress runs before the next file type starts.
    for (int tick = 0; tick < 4; ++tick) form_.Timer1Timer(), form_.Timer2Timer();
  }
}

TEST_F(ImageInfoFormTest, TheRawIptcViewIsReadOnlyAndReopeningShowsTheFields) {
  open(write("camera.jpg"));
  EXPECT_EQ(form_.cmbIPTC->count(), 2);
  EXPECT_EQ(form_.cmbIPTC->itemText(0), "Show Photoshop IPTC Fields");
  EXPECT_EQ(form_.cmbIPTC->itemText(1), "Show Raw IPTC Fields");
  EXPECT_EQ(value(form_.StringGridIPTC, "Caption/Abstract"), "Harbour at dawn");
  EXPECT_EQ(value(form_.StringGridIPTC, "Keywords"), "sea; boats");

  form_.cmbIPTC->setCurrentIndex(1);
  form_.cmbIPTCChange();
  EXPECT_FALSE(form_.btnSaveChanges->isEnabled());
  // The raw view turns editing off and disables saving; it lists one row per stored IPTC entry,
  // labelled by record and dataset.
  EXPECT_EQ(form_.StringGridIPTC->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(value(form_.StringGridIPTC, "(2, 120)"), "Harbour at dawn");
  EXPECT_EQ(form_.StringGridIPTC->rowCount(), int(params_.IPTC_Info.size()));

  show(params_.FileName);
  // Showing again returns to the field view with editing and saving back on.
  EXPECT_EQ(form_.cmbIPTC->currentIndex(), 0);
  EXPECT_TRUE(form_.btnSaveChanges->isEnabled());
  EXPECT_NE(form_.StringGridIPTC->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ImageInfoFormTest, AProjectOrANewPictureHasNoIptcAndANewOneNoExifToWrite) {
  open(write("camera.jpg"));
  // A project file keeps no metadata, but what the version holds still reaches exports:
  // its EXIF shows; IPTC, which the type cannot carry, does not.
  show(dir_.filePath("document.lmrd"));
  // A project name still shows the 61 EXIF rows and allows writing, but IPTC collapses to one row
  // with saving off.
  EXPECT_EQ(form_.StringGridEXIF->rowCount(), 61);
  EXPECT_TRUE(form_.Button1->isEnabled());
  EXPECT_EQ(form_.StringGridIPTC->rowCount(), 1);
  EXPECT_FALSE(form_.btnSaveChanges->isEnabled());
  EXPECT_FALSE(form_.lblEXIFNote->text().isEmpty());

  // A picture made in the program has no file whose format could say anything.
  const IOParams before = params_;
  show(QString());
  // With no file name EXIF also shrinks to one row; calling the click handlers directly still
  // writes nothing and leaves params_ as it was.
  EXPECT_EQ(form_.StringGridEXIF->rowCount(), 1);
  EXPECT_FALSE(form_.Button1->isEnabled());
  EXPECT_FALSE(form_.btnSaveChanges->isEnabled());
  form_.Button1Click();
  form_.btnSaveChangesClick();
  EXPECT_EQ(written_, 0);
  EXPECT_EQ(params_.EXIF_Make, before.EXIF_Make);
}

TEST_F(ImageInfoFormTest, TheValueColumnTakesTheRestOfTheGrid) {
  open(write("camera.jpg"));
  form_.resize(900, 600);
  for (int tab = 0; tab < 3; ++tab) {
    form_.PageControl1->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const QTableWidget* grid = std::array{form_.StringGridGeneral, form_.StringGridEXIF, form_.StringGridIPTC}[tab];
    EXPECT_GT(grid->width(), 700);
    // Checked after processEvents so each tab's layout has run: the value column gets whatever
    // width the label column and 50 pixels leave.
    EXPECT_EQ(grid->columnWidth(1), grid->width() - grid->columnWidth(0) - 50) << grid->objectName().toStdString();
  }
  EXPECT_EQ(form_.StringGridEXIF->verticalHeader()->defaultSectionSize(), 18);
}

}  // namespace
}  // namespace lumo
