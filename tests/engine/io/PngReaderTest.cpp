// The PNG reader against libpng's own decoding, over every colour type, bit depth,
// interlace method and kind of transparency the format has. The files are written here
// with libpng; the reference expands each of them to 16-bit RGBA with libpng's transforms.
#include <gtest/gtest.h>

#include "CodecTestImages.h"
#include "PngTestFiles.h"
#include "engine/io/ImageFile.h"

namespace lumo {
namespace {

using testimages::rgba16At;
using testpng::libpngRgba16;
using testpng::PngCase;
using testpng::writePng;

// Every valid combination.
std::vector<PngCase> everyPngKind() {
  struct Type {
    int colour;
    std::vector<int> depths;
    bool trnsAllowed;
  };
  const Type types[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true}, {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
      {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},  {PNG_COLOR_TYPE_RGB, {8, 16}, true},
      {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
  };
  std::vector<PngCase> cases;
  for (const Type& t : types)
    for (int depth : t.depths)
      for (bool trns : {false, true})
        for (bool interlaced : {false, true})
          if (!trns || t.trnsAllowed) cases.push_back({t.colour, depth, trns, interlaced});
  return cases;
}

TEST(PngReader, EveryKindOfFileDecodesAsLibpngDecodesIt) {
  const int w = 19, h = 13;  // odd sizes leave every interlace pass a partial block
  unsigned seed = 1;
  for (const PngCase& c : everyPngKind()) {
    SCOPED_TRACE(c.label());
    const QByteArray file = writePng(c, w, h, seed++);
    int rw = 0, rh = 0;
    const auto expected = libpngRgba16(file, rw, rh);
    ASSERT_EQ(expected.size(), size_t(w) * h);

    Bitmap image, takingDamage;
    IOParams params, damageParams;
    damageParams.AcceptDamaged = true;  // reads interlaced files another way
    QString error;
    ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), "x.png", image,
                            params, &error))
        << error.toStdString();
    ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), "x.png",
                            takingDamage, damageParams, &error))
        << error.toStdString();
    EXPECT_TRUE(takingDamage.samePixels(image));
    EXPECT_TRUE(damageParams.DamageReason.isEmpty());
    ASSERT_EQ(image.width(), w);
    ASSERT_EQ(image.height(), h);
    EXPECT_EQ(image.hasAlpha(), c.trns || (c.colour & PNG_COLOR_MASK_ALPHA) != 0);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto got = rgba16At(image, x, y);
        const auto& want = expected[size_t(y) * w + size_t(x)];
        // Colour to the last bit; the alpha plane holds 8 bits, the high byte of 16.
        const bool same = got[0] == want[0] && got[1] == want[1] && got[2] == want[2] && got[3] >> 8 == want[3] >> 8;
        if (!same && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y << ": got " << got[0] << " " << got[1] << " " << got[2] << " "
                        << got[3] << ", libpng " << want[0] << " " << want[1] << " " << want[2] << " " << want[3];
      }
    EXPECT_EQ(wrong, 0);
  }
}

// An interlaced file cut short: in its last pass the whole picture is there, the finest
// pixels drawn from the passes before; in its first pass the rows it did not reach are
// transparent.
TEST(PngReader, AnInterlacedFileCutShortGivesTheBlocksOfThePassesRead) {
  const QByteArray file = writePng({PNG_COLOR_TYPE_RGB, 8, false, true}, 64, 64, 3);
  const qsizetype idat = file.indexOf("IDAT");
  ASSERT_GT(idat, 0);
  struct Cut {
    qsizetype keep;
    bool whole;
  } cuts[] = {{file.size() * 95 / 100, true}, {idat + 4 + 60, false}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.keep);
    Bitmap image;
    IOParams params;
    params.AcceptDamaged = true;
    QString error;
    ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(file.constData()), size_t(cut.keep), "x.png", image,
                            params, &error))
        << error.toStdString();
    ASSERT_EQ(image.height(), 64);
    EXPECT_EQ(image.hasAlpha(), !cut.whole);
    EXPECT_EQ(params.DamageReason.contains("interlace pass"), cut.whole) << params.DamageReason.toStdString();
    if (!cut.whole) {
      EXPECT_EQ(image.alphaScanline(0)[0], 255);
      EXPECT_EQ(image.alphaScanline(63)[63], 0);
    }
  }
}

}  // namespace
}  // namespace lumo
