/*
 * Checks the image-information helpers: the wording and translation of colour depths, the count of
 * distinct colours across pixel formats, the JPEG quality estimate read from a file's tables,
 * which file types take IPTC, the mapping of IPTC fields onto records, and the reuse of a cached
 * colour count. Each test builds its own bitmaps or files, with saveImageFile and
 * convertPixelFormat producing the inputs. The only shared helper is gradient, a 24-bit picture
 * with enough detail for the JPEG encoder. The cache test counts the calls to its producer to see
 * when a count is recomputed.
 */
#include "engine/io/ImageInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QTemporaryDir>

#include "engine/io/ColorCountCache.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

TEST(ImageInfoTest, ColorDepthWording) {
  struct Case {
    int bits;
    const char* text;
  } cases[] = {{0, ""},           {1, "Black and white (2 colors)"}, {4, "16 colors"},    {8, "256 colors"},
               {12, "4096 colors"}, {15, "65536 colors"},            {16, "65536 colors"}, {24, "24 bits"},
               {32, "32 bits"},     {48, "48 bits"}};
  // text() with no argument gives the untranslated wording; 15 and 16 bits both read "65536
  // colors", and 0 bits gives an empty text.
  for (const Case& c : cases) EXPECT_EQ(colorDepthText(c.bits).text(), c.text) << c.bits;
  // The key is what gets translated; the number goes in afterwards.
  const ColorDepthText depth = colorDepthText(8);
  EXPECT_EQ(depth.key, "%1 colors");
  EXPECT_EQ(depth.number, 256);
  // The translator gets the key "%1 colors" before the number is put in, so replacing the word
  // still leaves 256 in place of %1.
  EXPECT_EQ(depth.text([](const QString& key) { return QString(key).replace("colors", "Farben"); }), "256 Farben");
}

TEST(ImageInfoTest, DistinctColoursIgnoreAlphaAndRepeatedPaletteEntries) {
  // 256 × 256 pixels with 4096 colours, each four times, with varied alpha.
  Bitmap rgb(256, 256, PixelFormat::ie24RGB);
  rgb.addAlpha();
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // c takes each value 0 to 4095 sixteen times over the 65536 pixels; pixels sixteen rows
      // apart at the same x get the same c.
      const int c = (y * 256 + x) % 4096;
      uint8_t* p = rgb.mutableScanline(y) + x * 3;
      // The first two channels alone encode c as p[1] * 256 + p[0], so there are exactly 4096
      // colours, and the third channel, derived from c, adds none.
      p[0] = uint8_t(c & 0xFF);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c % 3 * 100);
      // Alpha follows x only, so it differs between pixels; the expected 4096 holds only if alpha
      // is left out of the count.
      rgb.mutableAlphaScanline(y)[x] = uint8_t(x);
    }
  EXPECT_EQ(countDistinctColors(rgb), 4096u);
  // Converting to 32 bits per pixel must not change the count.
  EXPECT_EQ(countDistinctColors(convertPixelFormat(rgb, PixelFormat::ie32RGB)), 4096u);

  Bitmap palette(10, 10, PixelFormat::ie8p);
  // Every entry but index 7 is the same colour, so indices 0 to 9 in row 0 and the rest of the
  // picture yield 2 colours, not 10.
  std::vector<PaletteEntry> entries(256, PaletteEntry{1, 2, 3});
  entries[7] = {9, 9, 9};
  palette.setPalette(entries);
  for (int x = 0; x < 10; ++x) palette.mutableScanline(0)[x] = uint8_t(x);  // 0 ... 9, one of them 7
  EXPECT_EQ(countDistinctColors(palette), 2u);

  Bitmap grey(20, 3, PixelFormat::ie8g);
  for (int x = 0; x < 20; ++x) grey.mutableScanline(1)[x] = uint8_t(x * 10);  // 0 repeats the fill
  // Row 1 holds 0, 10, ..., 190, twenty values, and the other rows add nothing beyond the 0 that
  // row 1 already has.
  EXPECT_EQ(countDistinctColors(grey), 20u);
  Bitmap bilevel(9, 2, PixelFormat::ie1g);
  EXPECT_EQ(countDistinctColors(bilevel), 1u);
  // Bits run from the top of each byte, so 0x80 in the second byte of row 1 is pixel 8, the last
  // of the 9.
  bilevel.mutableScanline(1)[1] = 0x80;  // x = 8
  EXPECT_EQ(countDistinctColors(bilevel), 2u);
  EXPECT_EQ(countDistinctColors(Bitmap()), 0u);
}

// 24-bit picture: the first channel rises with x, the second with y, and the third follows a sine
// of x in 28 to 228; for w = 40, x = 39 gives 39 * 255 / 40 = 248.
Bitmap gradient(int w, int h) {
  Bitmap b(w, h, PixelFormat::ie24RGB);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.mutableScanline(y) + x * 3;
      p[0] = uint8_t(x * 255 / w);
      p[1] = uint8_t(y * 255 / h);
      p[2] = uint8_t(128 + 100 * std::sin(x * 0.1));
    }
  return b;
}

TEST(ImageInfoTest, JpegQualityIsEstimatedFromTheTables) {
  QTemporaryDir dir;
  // Each quality is saved and estimated in colour and in grey, so the estimate must work from one
  // table as well as from several.
  for (bool grey : {false, true}) {
    for (int quality : {10, 50, 75, 90, 100}) {
      IOParams params;
      params.JPEG_Quality = quality;
      const Bitmap image = grey ? convertPixelFormat(gradient(40, 30), PixelFormat::ie8g) : gradient(40, 30);
      const QString path = dir.filePath("q.jpg");
      ASSERT_TRUE(saveImageFile(path, image, params, nullptr));
      // The estimate may be off by 2 either way from the quality the file was saved with.
      EXPECT_NEAR(estimateJpegQualityOfFile(path), quality, 2) << quality << " grey " << grey;
    }
  }
  // No tables: another type, a file cut before them, a missing file.
  ASSERT_TRUE(saveImageFile(dir.filePath("x.png"), gradient(8, 8), IOParams{}, nullptr));
  EXPECT_EQ(estimateJpegQualityOfFile(dir.filePath("x.png")), -1);
  QFile jpeg(dir.filePath("q.jpg"));
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  const QByteArray bytes = jpeg.readAll();
  // The offset of the first FF DB marker, where the tables begin; cutting the file there keeps
  // none of them, and 30 bytes further keeps only part of one.
  const qsizetype tables = bytes.indexOf(QByteArray("\xFF\xDB", 2));
  ASSERT_GT(tables, 0);
  for (qsizetype keep : {tables, tables + 30})
    EXPECT_EQ(estimateJpegQuality(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(keep)), -1) << keep;
  EXPECT_EQ(estimateJpegQualityOfFile(dir.filePath("missing.jpg")), -1);
}

TEST(ImageInfoTest, TypesThatCarryIptc) {
  for (int32_t type : {FileTypeCode::JPEG, FileTypeCode::TIFF, FileTypeCode::PSD, FileTypeCode::PNG, FileTypeCode::JP2})
    EXPECT_TRUE(canCarryIptc(type)) << type;
  for (int32_t type : {FileTypeCode::BMP, FileTypeCode::GIF, FileTypeCode::WEBP, FileTypeCode::PCX, FileTypeCode::LMRD})
    EXPECT_FALSE(canCarryIptc(type)) << type;
}

TEST(ImageInfoTest, IptcFieldsReadAndWriteTheirDataSets) {
  const auto& fields = iptcFields();
  const auto byName = [&](const char* name) -> const IptcField& {
    // Looks a field up by its name in the table that iptcFields returns.
    return *std::find_if(fields.begin(), fields.end(), [&](const IptcField& f) { return QString(f.name) == name; });
  };
  EXPECT_EQ(byName("Caption/Abstract").dataset, 120);
  EXPECT_EQ(byName("Object Name").dataset, 5);
  EXPECT_EQ(byName("Copyright Notice").dataset, 116);
  EXPECT_TRUE(byName("Keywords").repeatable);
  EXPECT_FALSE(byName("Headline").repeatable);

  std::vector<IptcRecord> records = {
      {1, 90, "\x1b%G"}, {2, 25, "sea"}, {2, 120, "old"}, {2, 25, "boats"}, {2, 105, "H"}};
  const IptcField& keywords = byName("Keywords");
  // The texts of a repeatable field are joined in record order with "; ".
  EXPECT_EQ(iptcFieldText(records, keywords), "sea; boats");
  setIptcFieldText(records, keywords, " gulls ;; harbour ");
  // The text is split at semicolons, each piece trimmed and the empty one dropped; the new
  // keywords take the place of the first old one, ahead of the caption, and record 1 is left
  // alone.
  const std::vector<IptcRecord> expected = {{1, 90, "\x1b%G"}, {2, 25, "gulls"}, {2, 25, "harbour"}, {2, 120, "old"},
                                            {2, 105, "H"}};
  EXPECT_EQ(records, expected);
  // A single field keeps its semicolons; an empty text removes the field.
  setIptcFieldText(records, byName("Caption/Abstract"), "a; b");
  EXPECT_EQ(iptcFieldText(records, byName("Caption/Abstract")), "a; b");
  setIptcFieldText(records, byName("Headline"), "");
  setIptcFieldText(records, byName("City"), "Kiel");
  // Five records: the headline is removed, leaving four, and City is added.
  EXPECT_EQ(records.size(), 5u);
  // A field not yet present is appended at the end, as record 2 dataset 90.
  EXPECT_EQ(records.back(), (IptcRecord{2, 90, "Kiel"}));
}

TEST(ImageInfoTest, TheColourCountIsKeptUntilTheRevisionChanges) {
  Bitmap picture(4, 1, PixelFormat::ie24RGB);
  // Byte 3 is the first channel of pixel 1, so pixel 1 differs from the other three, which match
  // one another.
  picture.mutableScanline(0)[3] = 9;  // two colours
  int made = 0;
  const auto make = [&] {
    ++made;
    return picture;
  };
  ColorCountCache cache;
  // The producer runs only when the revision differs from the cached one; the second call with
  // revision 1 reuses the count, so made stays at 1.
  EXPECT_EQ(cache.count(1, make), 2u);
  EXPECT_EQ(cache.count(1, make), 2u);
  EXPECT_EQ(made, 1);
  picture.mutableScanline(0)[6] = 7;
  // Byte 6 is the first channel of pixel 2, giving a third colour; the new revision makes the
  // cache call the producer again.
  EXPECT_EQ(cache.count(2, make), 3u);
  cache.invalidate();
  // After invalidate the same revision is recomputed too, which brings made to 3.
  EXPECT_EQ(cache.count(2, make), 3u);
  EXPECT_EQ(made, 3);
}

}  // namespace
}  // namespace lumo
