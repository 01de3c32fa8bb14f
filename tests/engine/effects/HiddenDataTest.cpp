#include "engine/effects/HiddenData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace lumo {
namespace {

// A picture of random pixels, alpha and row padding included.
Bitmap noise(int width, int height, PixelFormat format, uint32_t seed, bool alpha = false) {
  Bitmap b(width, height, format);
  std::mt19937 random(seed);
  uint8_t* bits = b.mutableBits();
  for (size_t i = 0; i < b.byteCount(); ++i) bits[i] = uint8_t(random());
  if (alpha) {
    b.addAlpha();
    uint8_t* a = b.mutableAlphaBits();
    for (int y = 0; y < height; ++y)
      for (size_t x = 0; x < b.alphaRowBytes(); ++x) a[b.alphaRowBytes() * size_t(y) + x] = uint8_t(random());
  }
  return b;
}

QByteArray bytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  QByteArray data(qsizetype(n), '\0');
  for (char& c : data) c = char(random());
  return data;
}

TEST(HiddenData, RoundTripInEveryFormatTouchingOnlyTheLowestColourBits) {
  struct Case {
    PixelFormat format;
    int samples;     // colour samples per pixel
    int pixelBytes;  // of which the bytes that may change: the low byte of each sample
    int sampleBytes;
  } cases[] = {{PixelFormat::ie24RGB, 3, 3, 1}, {PixelFormat::ie32RGB, 3, 4, 1}, {PixelFormat::ie8g, 1, 1, 1},
               {PixelFormat::ie16g, 1, 2, 2},   {PixelFormat::ie48RGB, 3, 6, 2}, {PixelFormat::ieCMYK, 4, 4, 1},
               {PixelFormat::ieCIELab, 3, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(pixelFormatName(c.format));
    const Bitmap original = noise(29, 17, c.format, 7, true);
    EXPECT_EQ(hiddenDataSpace(original), size_t(29 * 17 * c.samples / 8 - 12));
    Bitmap picture = original;
    const QByteArray data = bytes(hiddenDataSpace(original), 3);  // the whole space
    ASSERT_TRUE(writeHiddenData(picture, data));
    EXPECT_EQ(readHiddenData(picture), data);
    EXPECT_EQ(std::memcmp(picture.alphaBits(), original.alphaBits(), original.alphaRowBytes() * 17), 0);
    for (int y = 0; y < 17; ++y)
      for (size_t i = 0; i < picture.rowBytes(); ++i) {
        const uint8_t before = original.scanline(y)[i], after = picture.scanline(y)[i];
        const size_t inPixel = i % size_t(c.pixelBytes);
        const bool lowByte = i < size_t(29 * c.pixelBytes) && inPixel < size_t(c.samples * c.sampleBytes) &&
                             inPixel % size_t(c.sampleBytes) == 0;
        ASSERT_EQ(before & (lowByte ? 0xFE : 0xFF), after & (lowByte ? 0xFE : 0xFF)) << "row " << y << " byte " << i;
      }
  }
}

TEST(HiddenData, PicturesWithoutWholeDataReadNothing) {
  const Bitmap photo = noise(64, 48, PixelFormat::ie24RGB, 11);
  EXPECT_FALSE(readHiddenData(photo));
  Bitmap flat(64, 48, PixelFormat::ie24RGB);
  flat.fill(0x80);
  EXPECT_FALSE(readHiddenData(flat));

  Bitmap written = photo;
  ASSERT_TRUE(writeHiddenData(written, "two\r\nlines\r\n"));
  // One bit of the data flipped: the sum no longer matches.
  Bitmap damaged = written;
  damaged.mutableScanline(0)[3 * 36 + 1] ^= 1;  // bit 13 of the data (sample 96 + 13)
  EXPECT_FALSE(readHiddenData(damaged));
  // Empty data is data too.
  Bitmap empty = photo;
  ASSERT_TRUE(writeHiddenData(empty, {}));
  EXPECT_EQ(readHiddenData(empty), QByteArray());
}

TEST(HiddenData, ALengthBeyondTheSpaceIsRefusedBeforeReading) {
  // A picture whose header claims one byte more than it holds: the signature, then the
  // length space + 1, written with the scheme's own bit order.
  Bitmap picture(8, 8, PixelFormat::ie24RGB);  // 192 samples: 24 bytes, space 12
  ASSERT_EQ(hiddenDataSpace(picture), 12u);
  ASSERT_TRUE(writeHiddenData(picture, QByteArray(12, 'x')));
  ASSERT_TRUE(readHiddenData(picture));
  uint8_t* bits = picture.mutableBits();
  // Byte 4 of the stream (the length's low byte) lives in samples 32 ... 39.
  const uint8_t length = 13;
  for (int bit = 0; bit < 8; ++bit) {
    uint8_t& sample = bits[32 + bit];  // rows of 24 bytes without padding: sample n is byte n
    sample = uint8_t((sample & 0xFE) | ((length >> (7 - bit)) & 1));
  }
  EXPECT_FALSE(readHiddenData(picture));
}

TEST(HiddenData, DataLargerThanTheSpaceIsRefusedAndFormatsWithoutSpaceHoldNothing) {
  Bitmap picture = noise(10, 10, PixelFormat::ie24RGB, 5);
  const Bitmap before = picture;
  EXPECT_FALSE(writeHiddenData(picture, QByteArray(qsizetype(hiddenDataSpace(picture) + 1), 'a')));
  EXPECT_TRUE(picture.samePixels(before));
  EXPECT_TRUE(picture.sharesPixelsWith(before));  // not even detached

  for (const PixelFormat format : {PixelFormat::ie1g, PixelFormat::ie8p, PixelFormat::ie32f}) {
    Bitmap other(40, 40, format);
    EXPECT_EQ(hiddenDataSpace(other), 0u);
    EXPECT_FALSE(writeHiddenData(other, "a"));
    EXPECT_FALSE(readHiddenData(other));
  }
  Bitmap tiny(2, 2, PixelFormat::ie24RGB);  // 12 samples: not even a header
  EXPECT_EQ(hiddenDataSpace(tiny), 0u);
  EXPECT_FALSE(readHiddenData(tiny));
}

}  // namespace
}  // namespace lumo
