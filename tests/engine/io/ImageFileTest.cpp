/*
 * Round-trip tests of saveImageFile and loadImageFile in a fresh temporary directory: JPEG
 * quality, DPI, orientation and reduced decoding, PNG and TIFF formats and compressions, BMP, and
 * the refusal of cut, damaged, oversized and unsupported files. Most tests save a picture,
 * sometimes patch its bytes through readAll and writeAll, then load into a new Bitmap and IOParams
 * and compare pixels and the fields the loader fills in. The TIFF tests also open files with
 * libtiff directly, to see the stored compression tag or to write a layout the saver does not
 * produce. A failed load must give a non-empty error, and in the cut-file test it must also leave
 * the bitmap and params passed in unchanged.
 */
#include "engine/io/ImageFile.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <random>

#include <QFile>
#include <QTemporaryDir>

#include "CodecTestImages.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

using testimages::noise;
using testimages::gradient;
using testimages::psnrOfSamples;

// Each test gets its own QTemporaryDir, which is removed when the test ends; path() joins a file
// name into it.
class ImageFileTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

// EXPECT rather than ASSERT, because a gtest ASSERT cannot return a value; a file that does not
// open gives an empty array.
QByteArray readAll(const QString& p) {
  QFile f(p);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// The ASSERT returns only from this helper, so the calling test goes on after a failed open.
void writeAll(const QString& p, const QByteArray& data) {
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

TEST_F(ImageFileTest, JpegKeepsTheImageCloseAndQualityChangesTheSize) {
  const Bitmap image = gradient(120, 80);
  IOParams params;
  params.JPEG_Quality = 95;
  params.DpiX = 300;
  params.DpiY = 150;
  QString error;
  ASSERT_TRUE(saveImageFile(path("high.jpg"), image, params, &error)) << error.toStdString();
  params.JPEG_Quality = 20;
  ASSERT_TRUE(saveImageFile(path("low.jpg"), image, params, &error));
  // The same picture at quality 20 must give a smaller file than at quality 95.
  EXPECT_LT(QFile(path("low.jpg")).size(), QFile(path("high.jpg")).size());

  Bitmap back;
  IOParams read;
  ASSERT_TRUE(loadImageFile(path("high.jpg"), back, read, &error)) << error.toStdString();
  // A colour JPEG comes back as 24-bit RGB, with the DPI and size stored by the saver read back
  // into the params.
  ASSERT_EQ(back.format(), PixelFormat::ie24RGB);
  ASSERT_EQ(back.width(), 120);
  EXPECT_GT(psnrOfSamples(image, back), 35.0);
  EXPECT_EQ(read.FileType, FileTypeCode::JPEG);
  EXPECT_EQ(read.DpiX, 300);
  EXPECT_EQ(read.DpiY, 150);
  EXPECT_EQ(read.Width, 120);
  EXPECT_EQ(read.Height, 80);

  // A greyscale bitmap must be saved and reloaded as one-sample grey, not widened to RGB.
  const Bitmap grey = convertPixelFormat(image, PixelFormat::ie8g);
  ASSERT_TRUE(saveImageFile(path("grey.jpeg"), grey, IOParams{}, &error));
  ASSERT_TRUE(loadImageFile(path("grey.jpeg"), back, read, &error));
  EXPECT_EQ(back.format(), PixelFormat::ie8g);
  EXPECT_EQ(read.SamplesPerPixel, 1);
  EXPECT_GT(psnrOfSamples(grey, back), 35.0);
}

// A JPEG whose EXIF block says the camera was turned: stored 16 × 8, left half red,
// right half blue; orientation 6 means it is shown turned a quarter clockwise.
QByteArray turnedJpeg(const QString& scratch) {
  Bitmap b(16, 8, PixelFormat::ie24RGB);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = b.mutableScanline(y) + x * 3;
      p[0] = x < 8 ? 0 : 255;
      p[2] = x < 8 ? 255 : 0;
    }
  IOParams params;
  params.JPEG_Quality = 100;
  EXPECT_TRUE(saveImageFile(scratch, b, params, nullptr));
  QByteArray jpeg = readAll(scratch);
  // A minimal little-endian TIFF block carrying the orientation 6 described above, prefixed with
  // the Exif identifier to form the APP1 payload.
  const QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray app1("\xFF\xE1", 2);
  // The APP1 length is big-endian and counts its own two bytes but not the marker: payload size
  // plus 2.
  app1.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
  // Inserted at offset 2, right after the start-of-image marker, so it becomes the first segment
  // the reader sees.
  jpeg.insert(2, app1);
  return jpeg;
}

TEST_F(ImageFileTest, JpegOrientationIsAppliedUnlessSwitchedOff) {
  writeAll(path("turned.jpg"), turnedJpeg(path("plain.jpg")));
  Bitmap back;
  IOParams params;
  QString error;
  ASSERT_TRUE(loadImageFile(path("turned.jpg"), back, params, &error)) << error.toStdString();
  EXPECT_EQ(params.Orientation, 6);
  ASSERT_EQ(back.width(), 8);
  ASSERT_EQ(back.height(), 16);
  // Source columns become rows: the red half is on top.
  EXPECT_GT(back.scanline(2)[2], 200);
  EXPECT_LT(back.scanline(2)[0], 60);
  EXPECT_GT(back.scanline(13)[0], 200);

  // With EnableAdjustOrientation off the tag is still reported, but the pixels keep the stored 16
  // × 8 shape.
  IOParams asStored;
  asStored.EnableAdjustOrientation = false;
  ASSERT_TRUE(loadImageFile(path("turned.jpg"), back, asStored, &error));
  EXPECT_EQ(asStored.Orientation, 6);
  EXPECT_EQ(back.width(), 16);
  EXPECT_EQ(back.height(), 8);
}

// The callback gets the upright full size and returns the size needed. In every JPEG case the
// expected size is the smallest reduction whose sides are both at least 1.5 times the need.
// Example: a need of 530 × 400 means at least 795 × 600; 800 × 600 qualifies but 400 × 300 does
// not, so half size. When even half fails, as for 1000 × 700, the full picture is decoded. PNG is
// never reduced.
TEST_F(ImageFileTest, LoadCoveringDecodesAJpegReducedWhileItStaysWellAboveTheNeed) {
  IOParams turned;
  turned.EXIF_HasEXIFData = true;
  turned.EXIF_Orientation = 6;
  ASSERT_TRUE(saveImageFile(path("big.jpg"), gradient(1600, 1200), IOParams{}, nullptr));
  ASSERT_TRUE(saveImageFile(path("turned.jpg"), gradient(1600, 1200), turned, nullptr));
  ASSERT_TRUE(saveImageFile(path("big.png"), gradient(1600, 1200), IOParams{}, nullptr));
  const struct {
    const char* file;
    QSize needed, loaded;
  } cases[] = {
      {"big.jpg", {1000, 700}, {1600, 1200}},  // half would not be half again as large
      {"big.jpg", {530, 400}, {800, 600}},
      {"big.jpg", {500, 900}, {1600, 1200}},  // the height decides
      {"big.jpg", {140, 90}, {400, 300}},
      {"big.jpg", {100, 100}, {200, 150}},
      {"turned.jpg", {200, 260}, {300, 400}},  // the need is of the upright picture
      {"big.png", {10, 10}, {1600, 1200}},
  };
  for (const auto& c : cases) {
    Bitmap image;
    IOParams params;
    QSize seen;
    ASSERT_TRUE(loadImageFileCovering(
        path(c.file),
        [&](QSize upright) {
          seen = upright;
          return c.needed;
        },
        image, params, nullptr));
    // The turned file's result is upright, so 300 × 400 is a quarter of 1200 × 1600 and is
    // measured against the need as the viewer sees it.
    EXPECT_EQ(QSize(image.width(), image.height()), c.loaded) << c.file << " " << c.needed.width();
    if (QString(c.file).endsWith("jpg"))
      EXPECT_EQ(seen, QString(c.file) == "turned.jpg" ? QSize(1200, 1600) : QSize(1600, 1200));
    // The scale used for this load does not leak into the returned params, which still read 1.
    EXPECT_EQ(params.JPEG_Scale, 1);
  }
}

// Each pixel layout PNG can store, including palette and 1-bit, must come back in the same format
// with the same alpha and identical pixels.
TEST_F(ImageFileTest, PngRoundTripsEveryStoredFormatExactly) {
  struct Case {
    const char* label;
    PixelFormat format;
    bool alpha;
  } cases[] = {
      {"rgb", PixelFormat::ie24RGB, false},   {"rgb+alpha", PixelFormat::ie24RGB, true},
      {"rgb16", PixelFormat::ie48RGB, false}, {"rgb16+alpha", PixelFormat::ie48RGB, true},
      {"grey", PixelFormat::ie8g, false},     {"grey+alpha", PixelFormat::ie8g, true},
      {"grey16", PixelFormat::ie16g, false},  {"palette", PixelFormat::ie8p, false},
      {"bilevel", PixelFormat::ie1g, false},
  };
  for (const Case& c : cases) {
    const Bitmap image = noise(37, 23, c.format, c.alpha);
    QString error;
    ASSERT_TRUE(saveImageFile(path("x.png"), image, IOParams{}, &error)) << c.label << error.toStdString();
    Bitmap back;
    IOParams params;
    ASSERT_TRUE(loadImageFile(path("x.png"), back, params, &error)) << c.label << error.toStdString();
    EXPECT_EQ(back.format(), c.format) << c.label;
    EXPECT_EQ(back.hasAlpha(), c.alpha) << c.label;
    EXPECT_TRUE(back.samePixels(image)) << c.label;
  }
}

TEST_F(ImageFileTest, PngCompressionLevelChangesTheSize) {
  const Bitmap image = gradient(200, 100);
  IOParams params;
  params.PNG_Compression = 0;
  ASSERT_TRUE(saveImageFile(path("none.png"), image, params, nullptr));
  params.PNG_Compression = 9;
  ASSERT_TRUE(saveImageFile(path("max.png"), image, params, nullptr));
  // Level 9 must at least halve the size of level 0 on a smooth gradient.
  EXPECT_LT(QFile(path("max.png")).size() * 2, QFile(path("none.png")).size());
}

TEST_F(ImageFileTest, BmpRoundTripsExactly) {
  const Bitmap image = noise(31, 17, PixelFormat::ie24RGB, false);
  QString error;
  ASSERT_TRUE(saveImageFile(path("x.bmp"), image, IOParams{}, &error)) << error.toStdString();
  Bitmap back;
  IOParams params;
  ASSERT_TRUE(loadImageFile(path("x.bmp"), back, params, &error)) << error.toStdString();
  EXPECT_EQ(params.FileType, FileTypeCode::BMP);
  EXPECT_TRUE(back.samePixels(image));
}

// Reads the Compression tag with libtiff directly, so the file's own tag is checked, not what the
// loader reports; a file that does not open gives 0, which no case expects.
uint16_t compressionTagOf(const QString& file) {
  TIFF* t = TIFFOpen(QFile::encodeName(file).constData(), "r");
  if (!t) return 0;
  uint16_t c = 0;
  TIFFGetField(t, TIFFTAG_COMPRESSION, &c);
  TIFFClose(t);
  return c;
}

// Both G3 fax codes store the same tag, yet the loader must tell them apart in TIFF_Compression;
// the fax codes are tested only with 1-bit pictures, and alpha only without compression and with
// LZW.
TEST_F(ImageFileTest, TiffRoundTripsWithEachCompression) {
  struct Case {
    TiffCompression compression;
    uint16_t tag;
    PixelFormat format;
    bool alpha;
  } cases[] = {
      {TiffCompression::Uncompressed, COMPRESSION_NONE, PixelFormat::ie24RGB, true},
      {TiffCompression::LZW, COMPRESSION_LZW, PixelFormat::ie24RGB, true},
      {TiffCompression::ZIP, COMPRESSION_ADOBE_DEFLATE, PixelFormat::ie24RGB, false},
      {TiffCompression::Deflate, COMPRESSION_DEFLATE, PixelFormat::ie8g, false},
      {TiffCompression::Packbits, COMPRESSION_PACKBITS, PixelFormat::ie24RGB, false},
      {TiffCompression::CCITT1D, COMPRESSION_CCITTRLE, PixelFormat::ie1g, false},
      {TiffCompression::G3FAX1D, COMPRESSION_CCITTFAX3, PixelFormat::ie1g, false},
      {TiffCompression::G3FAX2D, COMPRESSION_CCITTFAX3, PixelFormat::ie1g, false},
      {TiffCompression::G4FAX, COMPRESSION_CCITTFAX4, PixelFormat::ie1g, false},
      {TiffCompression::Uncompressed, COMPRESSION_NONE, PixelFormat::ie1g, false},
  };
  for (const Case& c : cases) {
    const int label = int(c.compression);
    const Bitmap image = noise(45, 29, c.format, c.alpha);
    IOParams params;
    params.TIFF_Compression = c.compression;
    QString error;
    ASSERT_TRUE(saveImageFile(path("x.tif"), image, params, &error)) << label << error.toStdString();
    EXPECT_EQ(compressionTagOf(path("x.tif")), c.tag) << label;
    Bitmap back;
    IOParams read;
    ASSERT_TRUE(loadImageFile(path("x.tif"), back, read, &error)) << label << error.toStdString();
    EXPECT_EQ(read.TIFF_Compression, c.compression) << label;
    EXPECT_EQ(back.format(), c.format) << label;
    EXPECT_TRUE(back.samePixels(image)) << label;
  }
}

// Associated alpha stores colour premultiplied by alpha; the bitmap's alpha plane is
// straight, so the colour is divided back out.
TEST_F(ImageFileTest, TiffAssociatedAlphaComesBackAsStraightColour) {
  struct Pixel {
    uint8_t r, g, b, a;
  };
  const Pixel straight[] = {{200, 100, 50, 255}, {200, 100, 50, 128}, {240, 16, 128, 64}, {10, 250, 90, 200}};
  // Written through libtiff directly, with the extra sample marked as associated alpha, because
  // the test needs premultiplied colour in the file.
  TIFF* t = TIFFOpen(QFile::encodeName(path("assoc.tif")).constData(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(4));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(1));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  const uint16_t kind = EXTRASAMPLE_ASSOCALPHA;
  TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &kind);
  uint8_t row[16];
  for (int x = 0; x < 4; ++x) {
    const Pixel& p = straight[x];
    // Premultiply with rounding: red 200 at alpha 128 gives (25600 + 127) / 255 = 100, which
    // divides back to about 199.
    row[x * 4] = uint8_t((p.r * p.a + 127) / 255);
    row[x * 4 + 1] = uint8_t((p.g * p.a + 127) / 255);
    row[x * 4 + 2] = uint8_t((p.b * p.a + 127) / 255);
    row[x * 4 + 3] = p.a;
  }
  ASSERT_GE(TIFFWriteScanline(t, row, 0, 0), 0);
  TIFFClose(t);

  Bitmap back;
  IOParams params;
  QString error;
  ASSERT_TRUE(loadImageFile(path("assoc.tif"), back, params, &error)) << error.toStdString();
  ASSERT_EQ(back.format(), PixelFormat::ie24RGB);
  ASSERT_TRUE(back.hasAlpha());
  for (int x = 0; x < 4; ++x) {
    const Pixel& p = straight[x];
    const uint8_t* c = back.scanline(0) + x * 3;
    EXPECT_EQ(back.alphaScanline(0)[x], p.a) << x;
    // Premultiplying loses up to 255 / a of precision: 2 at alpha 255, 3 at 128 and 5 at 64.
    const int slack = 255 / p.a + 1;  // what premultiplying rounded away
    // The bitmap stores blue, green, red, so c[2] is compared with red and c[0] with blue.
    EXPECT_NEAR(c[2], p.r, slack) << x;
    EXPECT_NEAR(c[1], p.g, slack) << x;
    EXPECT_NEAR(c[0], p.b, slack) << x;
  }
}

TEST_F(ImageFileTest, TiffJpegIsCloseAndCodesThatCannotApplyAreRefused) {
  const Bitmap image = gradient(64, 48);
  IOParams params;
  params.TIFF_Compression = TiffCompression::JPEG;
  params.JPEG_Quality = 95;
  QString error;
  ASSERT_TRUE(saveImageFile(path("j.tif"), image, params, &error)) << error.toStdString();
  EXPECT_EQ(compressionTagOf(path("j.tif")), COMPRESSION_JPEG);
  Bitmap back;
  IOParams read;
  ASSERT_TRUE(loadImageFile(path("j.tif"), back, read, &error)) << error.toStdString();
  EXPECT_GT(psnrOfSamples(image, back), 35.0);

  // A failed save leaves the previous file as it was.
  const QByteArray before = readAll(path("j.tif"));
  // G4 fax and the old JPEG code cannot be used for this 24-bit picture and must be refused with a
  // reason; the check after the loop shows a refused save leaves the existing file byte for byte.
  for (TiffCompression c : {TiffCompression::G4FAX, TiffCompression::OldJPEG}) {
    params.TIFF_Compression = c;
    error.clear();
    EXPECT_FALSE(saveImageFile(path("j.tif"), image, params, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_EQ(readAll(path("j.tif")), before);
}

TEST_F(ImageFileTest, TruncatedFilesFailCleanly) {
  const Bitmap image = noise(64, 64, PixelFormat::ie24RGB, false);
  struct Case {
    const char* name;
    TiffCompression compression;
  } cases[] = {{"t.jpg", {}}, {"t.png", {}}, {"t.bmp", {}}, {"t.tif", TiffCompression::LZW},
               {"u.tif", TiffCompression::Uncompressed}};
  for (const auto& [name, compression] : cases) {
    IOParams params;
    params.TIFF_Compression = compression;
    ASSERT_TRUE(saveImageFile(path(name), image, params, nullptr)) << name;
    const QByteArray whole = readAll(path(name));
    // Each file is cut to half its size, to 40 bytes and to 3 bytes.
    for (qsizetype keep : {whole.size() / 2, qsizetype(40), qsizetype(3)}) {
      writeAll(path(name), whole.left(keep));
      Bitmap back = noise(2, 2, PixelFormat::ie8g, false);
      const Bitmap untouched = back;
      IOParams read;
      // A value the loader would overwrite on success, so an unchanged 1234 shows the params were
      // left alone by the failed load.
      read.DpiX = 1234;
      QString error;
      EXPECT_FALSE(loadImageFile(path(name), back, read, &error)) << name << " " << keep;
      EXPECT_FALSE(error.isEmpty()) << name;
      EXPECT_TRUE(back.samePixels(untouched)) << name;
      EXPECT_EQ(read.DpiX, 1234) << name;
    }
  }
}

// Damaged files may load or fail, but must never crash or read out of bounds (the
// sanitizer build watches this).
TEST_F(ImageFileTest, DamagedFilesLoadOrFailWithoutHarm) {
  // The fixed seed makes the same byte changes in every run, so a failure can be repeated.
  const Bitmap image = noise(24, 16, PixelFormat::ie24RGB, true);
  std::mt19937 rng(11);
  for (const char* name : {"d.jpg", "d.png", "d.bmp", "d.tif"}) {
    IOParams params;
    params.TIFF_Compression = TiffCompression::LZW;
    ASSERT_TRUE(saveImageFile(path(name), image, params, nullptr)) << name;
    const QByteArray whole = readAll(path(name));
    for (int round = 0; round < 150; ++round) {
      QByteArray damaged = whole;
      // Round r overwrites 1 + r % 4 random bytes of the whole file, so between 1 and 4 per round.
      for (int k = 0; k < 1 + round % 4; ++k) damaged[qsizetype(rng() % damaged.size())] = char(rng());
      writeAll(path(name), damaged);
      Bitmap back;
      IOParams read;
      QString error;
      // A failure must give a reason, and a success must give a real bitmap.
      if (!loadImageFile(path(name), back, read, &error)) EXPECT_FALSE(error.isEmpty()) << name;
      else EXPECT_FALSE(back.isNull()) << name;
    }
  }
}

TEST_F(ImageFileTest, DeclaredSizesBeyondWhatTheFileHoldsAreRefused) {
  const Bitmap image = noise(8, 8, PixelFormat::ie24RGB, false);
  QString error;
  // JPEG: 30000 × 30000 in the frame header of a file of a few hundred bytes.
  ASSERT_TRUE(saveImageFile(path("big.jpg"), image, IOParams{}, nullptr));
  QByteArray jpeg = readAll(path("big.jpg"));
  // Marker of the baseline frame header, which every case here assumes the saver writes.
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  ASSERT_GT(sof, 0);
  // After the two marker bytes, the length and the precision byte, the height sits at offset 5 and
  // the width at 7, both big-endian.
  for (int i : {5, 7}) {
    jpeg[sof + i] = char(30000 >> 8);
    jpeg[sof + i + 1] = char(30000 & 0xFF);
  }
  writeAll(path("big.jpg"), jpeg);
  Bitmap back;
  IOParams params;
  EXPECT_FALSE(loadImageFile(path("big.jpg"), back, params, &error));
  EXPECT_TRUE(error.contains("too short")) << error.toStdString();

  // BMP: the same lie in the info header.
  ASSERT_TRUE(saveImageFile(path("big.bmp"), image, IOParams{}, nullptr));
  QByteArray bmp = readAll(path("big.bmp"));
  // The info header's width and height are little-endian 32-bit values at offsets 18 and 22; only
  // their low two bytes are written, and the upper bytes of an 8-pixel size are already zero.
  for (int at : {18, 22}) {
    bmp[at] = char(30000 & 0xFF);
    bmp[at + 1] = char(30000 >> 8);
  }
  writeAll(path("big.bmp"), bmp);
  EXPECT_FALSE(loadImageFile(path("big.bmp"), back, params, &error));
  // The bitmap was left null by the failed JPEG load, and the failed BMP load must keep it so.
  EXPECT_TRUE(back.isNull());
}

// A PNG renamed to .jpg must be read as PNG from its signature, with its pixels unchanged.
TEST_F(ImageFileTest, SignatureWinsOverAMisleadingExtension) {
  const Bitmap image = noise(9, 9, PixelFormat::ie24RGB, true);
  ASSERT_TRUE(saveImageFile(path("real.png"), image, IOParams{}, nullptr));
  ASSERT_TRUE(QFile::rename(path("real.png"), path("renamed.jpg")));
  Bitmap back;
  IOParams params;
  QString error;
  ASSERT_TRUE(loadImageFile(path("renamed.jpg"), back, params, &error)) << error.toStdString();
  EXPECT_EQ(params.FileType, FileTypeCode::PNG);
  EXPECT_TRUE(back.samePixels(image));
}

TEST_F(ImageFileTest, TypesWithoutACodecSayWhy) {
  const Bitmap image = noise(4, 4, PixelFormat::ie24RGB, false);
  QString error;
  // HEIF is read only.
  EXPECT_FALSE(saveImageFile(path("x.heic"), image, IOParams{}, &error));
  EXPECT_TRUE(error.contains("not supported")) << error.toStdString();
  EXPECT_FALSE(QFile::exists(path("x.heic")));
  // Unknown extensions, and the .lmrd extension, are refused for saving too.
  EXPECT_FALSE(saveImageFile(path("x.unknown"), image, IOParams{}, &error));
  EXPECT_FALSE(saveImageFile(path("x.lmrd"), image, IOParams{}, &error));

  Bitmap back;
  IOParams params;
  EXPECT_FALSE(loadImageFile(path("missing.png"), back, params, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace lumo
