// Palette files of the other readers, made here byte by byte (BMP, PCX, icons) or with
// libtiff: each pixel must show its palette entry's red, green and blue in that order,
// and the icon's mask and a PNG's tRNS their transparency. (GIF colour maps are checked
// in NativeCodecsTest.)
#include <gtest/gtest.h>
#include <tiffio.h>

#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "CodecTestImages.h"
#include "PngTestFiles.h"
#include "engine/io/ImageFile.h"

namespace lumo {
namespace {

using testimages::rgba16At;

struct Rgb {
  uint8_t r, g, b;
};

// Red and blue far apart in every entry.
const std::vector<Rgb> kPalette = {{200, 40, 10}, {10, 90, 220}, {250, 240, 0}, {30, 0, 160},
                                   {180, 120, 60}, {0, 200, 100}, {255, 0, 255}, {90, 60, 30}};

constexpr int kW = 6, kH = 5;

int indexAt(int x, int y, int colours) { return (x + 2 * y) % colours; }

void put16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void put32(QByteArray& b, uint32_t v) {
  put16(b, int(v & 0xFFFF));
  put16(b, int(v >> 16));
}

// The 40-byte info header, palette and rows of a bottom-up palette bitmap of `bits` per
// pixel; `heightField` is what the header says (icons count their mask in it).
QByteArray dibOf(int bits, int colours, int heightField) {
  const int stride = (kW * bits + 31) / 32 * 4;
  QByteArray b;
  put32(b, 40);
  put32(b, kW);
  put32(b, uint32_t(heightField));
  put16(b, 1);
  put16(b, bits);
  put32(b, 0);
  put32(b, uint32_t(stride * kH));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, uint32_t(colours));
  put32(b, 0);
  for (int i = 0; i < colours; ++i)
    b.append(char(kPalette[size_t(i)].b)).append(char(kPalette[size_t(i)].g)).append(char(kPalette[size_t(i)].r)).append('\0');
  for (int y = kH - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < kW; ++x) {
      const int v = indexAt(x, y, colours), bit = x * bits;
      row[bit / 8] = char(uint8_t(row[bit / 8]) | uint8_t(v << (8 - bits - bit % 8)));
    }
    b.append(row);
  }
  return b;
}

QByteArray bmp(int bits, int colours) {
  const QByteArray dib = dibOf(bits, colours, kH);
  QByteArray b("BM");
  put32(b, uint32_t(14 + dib.size()));
  put32(b, 0);
  put32(b, uint32_t(14 + 40 + 4 * colours));
  return b + dib;
}

// An icon of one 8-bit image whose mask hides its top left pixel.
QByteArray icon() {
  QByteArray image = dibOf(8, 8, 2 * kH);
  const int maskStride = 4;
  for (int y = kH - 1; y >= 0; --y) {
    QByteArray row(maskStride, '\0');
    if (y == 0) row[0] = char(0x80);
    image.append(row);
  }
  QByteArray b;
  put16(b, 0);
  put16(b, 1);
  put16(b, 1);
  b.append(char(kW)).append(char(kH)).append(char(8)).append('\0');
  put16(b, 1);
  put16(b, 8);
  put32(b, uint32_t(image.size()));
  put32(b, 22);
  return b + image;
}

// An icon holding a PNG.
QByteArray pngIcon(const QByteArray& png, int w, int h) {
  QByteArray b;
  put16(b, 0);
  put16(b, 1);
  put16(b, 1);
  b.append(char(w)).append(char(h)).append('\0').append('\0');
  put16(b, 1);
  put16(b, 32);
  put32(b, uint32_t(png.size()));
  put32(b, 22);
  return b + png;
}

// PCX rows run-length encoded: bytes below 0xC0 stand for themselves.
void pcxByte(QByteArray& out, uint8_t v) {
  if (v >= 0xC0) out.append(char(0xC1));
  out.append(char(v));
}

QByteArray pcxHeader(int bits, int planes, int bytesPerLine) {
  QByteArray h(128, '\0');
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = 1;
  h[3] = char(bits);
  h[8] = char(kW - 1);
  h[10] = char(kH - 1);
  h[12] = 72;
  h[14] = 72;
  h[65] = char(planes);
  h[66] = char(bytesPerLine);
  h[68] = 1;
  return h;
}

// 256 colours: one plane of indices, the palette at the end after 0x0C.
QByteArray pcx8() {
  QByteArray b = pcxHeader(8, 1, kW);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) pcxByte(b, uint8_t(indexAt(x, y, 8)));
  b.append(char(0x0C));
  for (int i = 0; i < 256; ++i) {
    const Rgb c = i < 8 ? kPalette[size_t(i)] : Rgb{0, 0, 0};
    b.append(char(c.r)).append(char(c.g)).append(char(c.b));
  }
  return b;
}

// 16 colours: four planes of one bit, the palette in the header.
QByteArray pcx4Planes() {
  QByteArray b = pcxHeader(1, 4, 2);
  for (int i = 0; i < 8; ++i) {
    b[16 + 3 * i] = char(kPalette[size_t(i)].r);
    b[17 + 3 * i] = char(kPalette[size_t(i)].g);
    b[18 + 3 * i] = char(kPalette[size_t(i)].b);
  }
  for (int y = 0; y < kH; ++y)
    for (int plane = 0; plane < 4; ++plane) {
      uint16_t bits = 0;
      for (int x = 0; x < kW; ++x)
        if (indexAt(x, y, 8) >> plane & 1) bits |= uint16_t(0x8000 >> x);
      pcxByte(b, uint8_t(bits >> 8));
      pcxByte(b, uint8_t(bits));
    }
  return b;
}

// A palette TIFF of `bits` per pixel written by libtiff.
QByteArray paletteTiff(int bits) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.tif");
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kW));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kH));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  std::vector<uint16_t> r(size_t(1) << bits), g(r.size()), b(r.size());
  for (size_t i = 0; i < kPalette.size() && i < r.size(); ++i) {
    r[i] = uint16_t(kPalette[i].r * 257);
    g[i] = uint16_t(kPalette[i].g * 257);
    b[i] = uint16_t(kPalette[i].b * 257);
  }
  TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
  for (int y = 0; y < kH; ++y) {
    std::vector<uint8_t> row(size_t((kW * bits + 7) / 8), 0);
    for (int x = 0; x < kW; ++x) {
      const int bit = x * bits;
      row[size_t(bit / 8)] |= uint8_t(indexAt(x, y, 8) << (8 - bits - bit % 8));
    }
    TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
  }
  TIFFClose(t);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

TEST(PaletteReaders, EveryPixelShowsItsEntrysColoursInOrder) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int colours;
    bool maskedCorner;  // the icon's mask hides pixel 0,0
  } cases[] = {
      {"eight.bmp", bmp(8, 8), 8, false},     {"four.bmp", bmp(4, 8), 8, false},
      {"one.bmp", bmp(1, 2), 2, false},       {"eight.tif", paletteTiff(8), 8, false},
      {"four.tif", paletteTiff(4), 8, false}, {"eight.pcx", pcx8(), 8, false},
      {"planes.pcx", pcx4Planes(), 8, false}, {"eight.ico", icon(), 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap image;
    IOParams params;
    QString error;
    ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(c.bytes.constData()), size_t(c.bytes.size()), c.name,
                            image, params, &error))
        << error.toStdString();
    ASSERT_EQ(image.width(), kW);
    ASSERT_EQ(image.height(), kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const auto p = rgba16At(image, x, y);
        const Rgb want = kPalette[size_t(indexAt(x, y, c.colours))];
        const bool hidden = c.maskedCorner && x == 0 && y == 0;
        EXPECT_EQ(p[3] / 257, hidden ? 0 : 255) << x << "," << y;
        if (hidden) continue;
        EXPECT_EQ(p[0] / 257, want.r) << x << "," << y;
        EXPECT_EQ(p[1] / 257, want.g) << x << "," << y;
        EXPECT_EQ(p[2] / 257, want.b) << x << "," << y;
      }
  }
}

TEST(PaletteReaders, AnIconHoldingAPalettePngWithTransparencyReadsAsLibpngDoes) {
  for (int depth : {4, 8}) {
    SCOPED_TRACE(depth);
    const QByteArray png = testpng::writePng({PNG_COLOR_TYPE_PALETTE, depth, true, false}, 16, 16, 11);
    int w = 0, h = 0;
    const auto expected = testpng::libpngRgba16(png, w, h);
    const QByteArray ico = pngIcon(png, 16, 16);
    Bitmap image;
    IOParams params;
    QString error;
    ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(ico.constData()), size_t(ico.size()), "x.ico", image,
                            params, &error))
        << error.toStdString();
    ASSERT_EQ(image.width(), 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const auto p = rgba16At(image, x, y);
        const auto& q = expected[size_t(y * 16 + x)];
        EXPECT_EQ(p[0], q[0]) << x << "," << y;
        EXPECT_EQ(p[2], q[2]) << x << "," << y;
        EXPECT_EQ(p[3] >> 8, q[3] >> 8) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace lumo
