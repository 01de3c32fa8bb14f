// Files whose picture data breaks off: a JPEG cut short, a PNG whose last data chunk is
// cut or garbled, a TIFF whose last strips are missing. Refused unless the caller takes
// a damaged picture; then what was read comes back, whole size, with the reason.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestImages.h"
#include "JpegTestFiles.h"
#include "engine/io/ImageFile.h"

namespace lumo {
namespace {

using testimages::gradient;
using testimages::noise;

uint32_t be32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + at);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

QByteArray encoded(const QString& extension, const Bitmap& image, const IOParams& params = {}) {
  QByteArray bytes;
  QString error;
  EXPECT_TRUE(encodeImage(extension, image, params, bytes, &error)) << error.toStdString();
  return bytes;
}

// Where each IDAT chunk of a PNG starts (its length field).
std::vector<qsizetype> idatChunks(const QByteArray& png) {
  std::vector<qsizetype> found;
  for (qsizetype at = 8; at + 12 <= png.size(); at += 12 + qsizetype(be32(png, at)))
    if (png.mid(at + 4, 4) == "IDAT") found.push_back(at);
  return found;
}

// The offsets of the last `count` strips of a little-endian TIFF's first directory
// moved past the end of the file, as when the file was cut before them.
QByteArray withoutLastStrips(QByteArray tiff, int count) {
  const auto u16 = [&](qsizetype at) { return uint32_t(testimages::le32At(tiff, at) & 0xFFFF); };
  const qsizetype ifd = qsizetype(testimages::le32At(tiff, 4));
  const uint32_t entries = u16(ifd);
  for (uint32_t i = 0; i < entries; ++i) {
    const qsizetype e = ifd + 2 + qsizetype(i) * 12;
    if (u16(e) != 273) continue;  // StripOffsets
    const uint32_t n = testimages::le32At(tiff, e + 4);
    EXPECT_GT(n, uint32_t(count));
    const bool shortType = u16(e + 2) == 3;
    const qsizetype values = n * (shortType ? 2 : 4) <= 4 ? e + 8 : qsizetype(testimages::le32At(tiff, e + 8));
    for (uint32_t k = n - uint32_t(count); k < n; ++k) {
      const uint32_t beyond = uint32_t(tiff.size()) + 4096 * (k + 1);
      EXPECT_FALSE(shortType);
      for (int b = 0; b < 4; ++b) tiff[values + qsizetype(k) * 4 + b] = char(beyond >> (8 * b));
    }
    return tiff;
  }
  ADD_FAILURE() << "no strip offsets";
  return tiff;
}

struct Damaged {
  const char* label;
  const char* name;
  QByteArray bytes;
  Bitmap original;
  int wholeRows;  // rows at the top that must come back as they were
  // What the rows the data did not reach hold: transparent, or the decoder's grey.
  enum Fill { Transparent, Grey, Coarse } fill;
};

std::vector<Damaged> damagedFiles() {
  std::vector<Damaged> files;
  const Bitmap photo = gradient(64, 200);
  const Bitmap grain = noise(64, 200, PixelFormat::ie24RGB, false, 5);
  {
    const QByteArray jpeg = encoded("jpg", photo);
    files.push_back({"JPEG cut in half", "cut.jpg", jpeg.left(jpeg.size() / 2), photo, 40, Damaged::Grey});
    const QByteArray progressive = testjpeg::progressiveJpeg(photo);
    files.push_back(
        {"progressive JPEG cut", "cut.jpg", progressive.left(progressive.size() * 3 / 4), photo, 0, Damaged::Coarse});
  }
  {
    const QByteArray png = encoded("png", grain);
    const std::vector<qsizetype> idat = idatChunks(png);
    EXPECT_GE(idat.size(), size_t(3));
    const qsizetype last = idat.back();
    files.push_back({"PNG cut inside its last data chunk", "cut.png", png.left(last + 8 + be32(png, last) / 2), grain,
                     100, Damaged::Transparent});
    QByteArray garbled = png;
    for (qsizetype i = last + 8 + 16; i < last + 8 + be32(png, last); i += 7) garbled[i] = char(garbled[i] ^ 0x5A);
    files.push_back({"PNG with its last data chunk garbled", "bad.png", garbled, grain, 100, Damaged::Transparent});
  }
  {
    IOParams params;
    for (TiffCompression compression : {TiffCompression::Uncompressed, TiffCompression::LZW}) {
      params.TIFF_Compression = compression;
      files.push_back({"TIFF missing its last two strips", "cut.tif", withoutLastStrips(encoded("tif", grain, params), 2),
                       grain, 100, Damaged::Transparent});
    }
    params.TIFF_Compression = TiffCompression::JPEG;  // read through libtiff's RGBA interface
    params.JPEG_Quality = 95;
    files.push_back({"JPEG-compressed TIFF missing its last two strips", "cut.tif",
                     withoutLastStrips(encoded("tif", photo, params), 2), photo, 100, Damaged::Transparent});
  }
  return files;
}

bool load(const QByteArray& bytes, const QString& name, bool acceptDamaged, Bitmap& out, IOParams& params,
          QString& error) {
  params.AcceptDamaged = acceptDamaged;
  return decodeImage(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), name, out, params,
                     &error);
}

// Largest difference of the colour of rows [top, bottom) of two pictures.
int rowsDifference(const Bitmap& a, const Bitmap& b, int top, int bottom) {
  int worst = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < a.width(); ++x) {
      const auto p = testimages::rgba16At(a, x, y), q = testimages::rgba16At(b, x, y);
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(p[k] / 257 - q[k] / 257));
    }
  return worst;
}

TEST(DamagedFiles, AreRefusedWithTheReasonUnlessTheCallerTakesThem) {
  for (const Damaged& f : damagedFiles()) {
    SCOPED_TRACE(f.label);
    Bitmap untouched = noise(3, 3, PixelFormat::ie8g, false), out = untouched;
    IOParams params;
    QString error;
    EXPECT_FALSE(load(f.bytes, f.name, false, out, params, error));
    EXPECT_TRUE(error.startsWith(QString(f.name) + ": ")) << error.toStdString();
    EXPECT_TRUE(out.samePixels(untouched));
    EXPECT_TRUE(params.DamageReason.isEmpty());
  }
}

TEST(DamagedFiles, GiveWhatWasReadAtTheWholeSizeWithTheReason) {
  for (const Damaged& f : damagedFiles()) {
    SCOPED_TRACE(f.label);
    Bitmap out;
    IOParams params;
    QString error;
    ASSERT_TRUE(load(f.bytes, f.name, true, out, params, error)) << error.toStdString();
    EXPECT_FALSE(params.DamageReason.isEmpty());
    ASSERT_EQ(out.width(), f.original.width());
    ASSERT_EQ(out.height(), f.original.height());
    const bool lossy = QString(f.label).contains("JPEG");
    if (f.wholeRows > 0) {
      EXPECT_LE(rowsDifference(out, f.original, 0, f.wholeRows), lossy ? 24 : 0);
    }
    const int last = out.height() - 1;
    switch (f.fill) {
      case Damaged::Transparent:
        ASSERT_TRUE(out.hasAlpha());
        EXPECT_EQ(out.alphaScanline(0)[0], 255);
        for (int x = 0; x < out.width(); ++x) EXPECT_EQ(out.alphaScanline(last)[x], 0) << x;
        EXPECT_TRUE(params.DamageReason.contains("transparent")) << params.DamageReason.toStdString();
        break;
      case Damaged::Grey:
        EXPECT_FALSE(out.hasAlpha());
        for (int x = 0; x < out.width(); ++x) {
          const auto p = testimages::rgba16At(out, x, last);
          EXPECT_EQ(p[0] / 257, 128);
          EXPECT_EQ(p[2] / 257, 128);
        }
        EXPECT_TRUE(params.DamageReason.contains("grey")) << params.DamageReason.toStdString();
        break;
      case Damaged::Coarse:  // every block has its first scans: the whole picture, less exact
        EXPECT_FALSE(out.hasAlpha());
        EXPECT_GT(testimages::psnr(out, f.original), 22.0);
        EXPECT_TRUE(params.DamageReason.contains("detail")) << params.DamageReason.toStdString();
        break;
    }
  }
}

TEST(DamagedFiles, WholeFilesAndDamagedHeadersAreWhatTheyWere) {
  const Bitmap grain = noise(40, 30, PixelFormat::ie24RGB, true, 9);
  for (const char* extension : {"jpg", "png", "tif"}) {
    SCOPED_TRACE(extension);
    const QByteArray whole = encoded(extension, grain);
    Bitmap out;
    IOParams params;
    QString error;
    ASSERT_TRUE(load(whole, QString("x.") + extension, true, out, params, error)) << error.toStdString();
    EXPECT_TRUE(params.DamageReason.isEmpty());
    // Nothing of the picture: no header, or the data ends where the picture's would start.
    const QString type(extension);
    const qsizetype sos = whole.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype dataStart = type == "jpg"   ? sos + 2 + qsizetype(be32(whole, sos + 2) >> 16)
                                : type == "png" ? idatChunks(whole).front() + 10
                                                : whole.size() / 2;  // the directory is at the end
    for (qsizetype keep : {qsizetype(20), dataStart}) {
      EXPECT_FALSE(load(whole.left(keep), QString("x.") + extension, true, out, params, error)) << keep;
      EXPECT_FALSE(error.isEmpty());
    }
  }
}

// libpng takes a chunk's data whole or not at all; the reader still gives the rows in
// the part of the last chunk that is there.
TEST(DamagedFiles, APngCutInsideItsLastChunkGivesTheRowsOfThePartThere) {
  const Bitmap grain = noise(64, 200, PixelFormat::ie24RGB, false, 5);
  const QByteArray png = encoded("png", grain);
  const qsizetype last = idatChunks(png).back();
  auto rowsRead = [&](qsizetype keep) {
    Bitmap out;
    IOParams params;
    QString error;
    EXPECT_TRUE(load(png.left(keep), "cut.png", true, out, params, error)) << error.toStdString();
    int rows = 0;
    while (rows < out.height() && out.alphaScanline(rows)[0] == 255) ++rows;
    EXPECT_EQ(rowsDifference(out, grain, 0, rows), 0);
    return rows;
  };
  const int beforeTheChunk = rowsRead(last), halfOfIt = rowsRead(last + 8 + be32(png, last) / 2);
  EXPECT_GT(beforeTheChunk, 0);
  EXPECT_GE(halfOfIt, beforeTheChunk + 10);
}

}  // namespace
}  // namespace lumo
