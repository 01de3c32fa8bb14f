/*
 * Tests the TEA-based scrambling of pixel colour bytes. teaEncryptBlock is checked against a fixed
 * vector, and teaKeyStream must equal TEA of consecutive 64-bit counters, each counter split into
 * a low word and a high word. teaKeyOfPassword must take its key from the SHA-256 of the password
 * exactly as typed. encryptPixels XORs only colour bytes with that stream, counted continuously
 * across rows, and must leave padding and alpha alone. decryptPixels must undo it. Unsuited
 * formats are refused, and a statistical check shows that no shapes survive.
 */
#include "engine/effects/PixelEncryption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace lumo {
namespace {

TEST(PixelEncryption, TeaMatchesItsPublishedVectorAndTheFastPathMatchesTea) {
  uint32_t v0 = 0, v1 = 0;
  teaEncryptBlock(v0, v1, {0, 0, 0, 0});
  EXPECT_EQ(v0, 0x41EA3A0Au);
  EXPECT_EQ(v1, 0x94BAA940u);

  const TeaKey key = {0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210};
  // Counters across the 32-bit boundary, in runs that are not a multiple of 8.
  for (const uint64_t first : {uint64_t(0), uint64_t(5), (uint64_t(1) << 32) - 7}) {
    std::vector<uint8_t> stream(8 * 21);
    teaKeyStream(key, first, 21, stream.data());
    for (uint64_t b = 0; b < 21; ++b) {
      uint32_t w0 = uint32_t(first + b), w1 = uint32_t((first + b) >> 32);
      teaEncryptBlock(w0, w1, key);
      for (int i = 0; i < 4; ++i) {
        // Each block yields 8 stream bytes: the low word first, then the high word, each least
        // significant byte first.
        ASSERT_EQ(stream[8 * b + size_t(i)], uint8_t(w0 >> (8 * i))) << first << " " << b;
        ASSERT_EQ(stream[8 * b + 4 + size_t(i)], uint8_t(w1 >> (8 * i)));
      }
    }
  }
}

TEST(PixelEncryption, TheKeyIsTheHashOfThePasswordAsTyped) {
  // SHA-256("abc") begins ba7816bf 8f01cfea 414140de 5dae2223.
  EXPECT_EQ(teaKeyOfPassword("abc"), (TeaKey{0xBF1678BA, 0xEACF018F, 0xDE404141, 0x2322AE5D}));
  EXPECT_NE(teaKeyOfPassword(" abc "), teaKeyOfPassword("abc"));  // spaces are part of it
  EXPECT_NE(teaKeyOfPassword(QString::fromUtf8("ключ")), teaKeyOfPassword(QString::fromUtf8("клюя")));
  // Non-Latin characters must not collapse to question marks before hashing.
  EXPECT_NE(teaKeyOfPassword(QString::fromUtf8("ключ")), teaKeyOfPassword("????"));
}

Bitmap noise(int width, int height, PixelFormat format, uint32_t seed) {
  Bitmap b(width, height, format);
  std::mt19937 random(seed);
  // Every byte is filled, row padding included, from a fixed seed so each run sees the same
  // picture.
  for (size_t i = 0; i < b.byteCount(); ++i) b.mutableBits()[i] = uint8_t(random());
  return b;
}

// The scheme as stated, byte by byte: colour byte i of the stream meets byte i mod 8 of
// the block of counter i / 8.
uint8_t keyByte(const TeaKey& key, uint64_t i) {
  uint32_t v0 = uint32_t(i / 8), v1 = uint32_t((i / 8) >> 32);
  teaEncryptBlock(v0, v1, key);
  // Byte i uses counter i / 8, taking bytes 0..3 from v0 and 4..7 from v1; for example, i = 13
  // gives counter 1 and v1 >> 8.
  return uint8_t((i % 8 < 4 ? v0 : v1) >> (8 * (i % 4)));
}

TEST(PixelEncryption, ColourBytesMeetTheKeyStreamOfTheirPlaceAndNothingElseChanges) {
  const TeaKey key = teaKeyOfPassword("secret");
  struct Case {
    PixelFormat format;
    int pixelBytes, colourBytes;
  } cases[] = {{PixelFormat::ie24RGB, 3, 3}, {PixelFormat::ie32RGB, 4, 3}, {PixelFormat::ie8g, 1, 1},
               {PixelFormat::ie48RGB, 6, 6}, {PixelFormat::ieCMYK, 4, 4},  {PixelFormat::ie16g, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(pixelFormatName(c.format));
    // Tall enough for several bands of rows on several threads; rows padded.
    const int width = 37, height = 301;
    Bitmap original = noise(width, height, c.format, 9);
    // An alpha plane of 77 is added so the test can show that encryption leaves alpha alone.
    original.addAlpha(77);
    Bitmap picture = original;
    ASSERT_TRUE(encryptPixels(picture, key));
    // The stream position advances only on colour bytes and runs on from row to row, so row
    // padding and threading do not shift it.
    uint64_t stream = 0;
    for (int y = 0; y < height; ++y)
      for (size_t i = 0; i < picture.rowBytes(); ++i) {
        const uint8_t before = original.scanline(y)[i], after = picture.scanline(y)[i];
        const bool colour = i < size_t(width * c.pixelBytes) && int(i % size_t(c.pixelBytes)) < c.colourBytes;
        ASSERT_EQ(after, colour ? uint8_t(before ^ keyByte(key, stream++)) : before) << y << " " << i;
      }
    EXPECT_EQ(std::memcmp(picture.alphaBits(), original.alphaBits(), original.alphaRowBytes() * height), 0);
    ASSERT_TRUE(decryptPixels(picture, key));
    EXPECT_TRUE(picture.samePixels(original));
  }
}

TEST(PixelEncryption, OneBitRowsKeepTheirPaddingBits) {
  Bitmap original = noise(13, 5, PixelFormat::ie1g, 4);
  Bitmap picture = original;
  const TeaKey key = teaKeyOfPassword("p");
  ASSERT_TRUE(encryptPixels(picture, key));
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(picture.scanline(y)[1] & 0x07, original.scanline(y)[1] & 0x07);  // 3 bits past the 13 pixels
    // Each 13-pixel row holds two stream bytes, so byte 0 of row y meets stream byte 2y.
    EXPECT_EQ(picture.scanline(y)[0], uint8_t(original.scanline(y)[0] ^ keyByte(key, 2 * uint64_t(y))));
  }
  ASSERT_TRUE(decryptPixels(picture, key));
  // Compares the whole buffer, padding bits included.
  EXPECT_EQ(std::memcmp(picture.bits(), original.bits(), original.byteCount()), 0);
}

TEST(PixelEncryption, AnotherPasswordDoesNotRestoreAndUnsuitedFormatsAreRefused) {
  const Bitmap original = noise(50, 40, PixelFormat::ie24RGB, 2);
  Bitmap picture = original;
  ASSERT_TRUE(encryptPixels(picture, teaKeyOfPassword("right")));
  ASSERT_TRUE(decryptPixels(picture, teaKeyOfPassword("wrong")));
  EXPECT_FALSE(picture.samePixels(original));
  // XOR undoes itself, so a second decryption with the wrong key cancels the first, and the right
  // key then restores the original.
  ASSERT_TRUE(decryptPixels(picture, teaKeyOfPassword("wrong")));
  ASSERT_TRUE(decryptPixels(picture, teaKeyOfPassword("right")));
  EXPECT_TRUE(picture.samePixels(original));

  for (const PixelFormat format : {PixelFormat::ie8p, PixelFormat::ie32f}) {
    Bitmap other = noise(8, 8, format, 1);
    const Bitmap before = other;
    EXPECT_FALSE(canEncryptPixels(format));
    EXPECT_FALSE(encryptPixels(other, teaKeyOfPassword("x")));
    // The refused bitmap still shares its pixels with the copy, so nothing was written.
    EXPECT_TRUE(other.sharesPixelsWith(before));
  }
}

// Pearson's correlation of two equally long byte sequences.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= double(a.size()), mb /= double(b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

TEST(PixelEncryption, NoOutlineShowsThroughTheScrambledPicture) {
  // Large flat areas, the worst case for a cipher that repeats: a dark disc on white.
  const int size = 256;
  Bitmap picture(size, size, PixelFormat::ie24RGB);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // A disc of radius 80 around the centre (128, 128).
      const bool disc = (x - 128) * (x - 128) + (y - 128) * (y - 128) < 80 * 80;
      std::memset(picture.mutableScanline(y) + 3 * x, disc ? 30 : 240, 3);
    }
  const Bitmap original = picture;
  ASSERT_TRUE(encryptPixels(picture, teaKeyOfPassword("outline")));
  std::vector<double> before, after, neighbours;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size * 3; ++x) {
      before.push_back(original.scanline(y)[x]);
      after.push_back(picture.scanline(y)[x]);
    }
  EXPECT_LT(std::fabs(correlation(before, after)), 0.02);
  // Neither do equal neighbouring blocks give equal scrambled blocks.
  std::vector<double> shifted(after.begin() + 8, after.end());
  after.resize(after.size() - 8);
  EXPECT_LT(std::fabs(correlation(after, shifted)), 0.02);
}

}  // namespace
}  // namespace lumo
