/*
 * Checks how a brush stroke lands on image layers that are not 24-bit colour, using the fixture's
 * paintStack, paint, hardBrush and imageAt helpers. Grey and 48-bit layers keep their own depth,
 * palette layers take an entry of their palette, and 1-bit layers threshold. Other formats go
 * through 24 bits while their unpainted pixels keep their exact bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PaintFixture.h"

namespace lumo {
namespace {

TEST(PaintFormats, GreyLayersStayGreyAndColoursPassTheHandOverInGreyMode) {
  LayerStack stack = paintStack(10, 10, PixelFormat::ie8g, 0);
  paint(stack, hardBrush(3, rgbColor(255, 0, 0)), {{5.5, 5.5}}, nullptr, PixelFormat::ie8g);
  // Red 255 becomes a grey weighted like luminance: 255 * 30 / 100 is 76 in integer arithmetic.
  EXPECT_EQ(imageAt(stack).bitmap.scanline(5)[5], 255 * 30 / 100);
  // Outside the grey mode a colour on a grey layer becomes its luminance.
  LayerStack other = paintStack(10, 10, PixelFormat::ie8g, 0);
  paint(other, hardBrush(3, rgbColor(0, 255, 0)), {{5.5, 5.5}});
  EXPECT_EQ(other.at(0).isImage(), true);
  // Green 255 weighted by 0.59 gives about 150; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(imageAt(other).bitmap.scanline(5)[5], 150, 1);
}

TEST(PaintFormats, FortyEightBitLayersArePaintedInSixteenBitPrecision) {
  LayerStack stack = paintStack(10, 10, PixelFormat::ie48RGB, 0);
  Bitmap& b = imageAt(stack).bitmap;
  for (int x = 0; x < 10; ++x) {
    // A 48-bit pixel is three 16-bit channels, so pixel x starts 3 * x values into the row.
    uint16_t* p = reinterpret_cast<uint16_t*>(b.mutableScanline(5)) + 3 * x;
    p[0] = p[1] = p[2] = 1001;
  }
  BrushOptions brush = hardBrush(1, clWhite);
  brush.transparency = 100;
  paint(stack, brush, {{5.5, 5.5}});
  const uint16_t* p = reinterpret_cast<const uint16_t*>(b.scanline(5)) + 15;
  // Transparency 100 mixes 100/255 of white with 155/255 of the old 1001, rounded: (155155 +
  // 6553500 + 127) / 255 = 26308.
  const int expected = (1001 * 155 + 65535 * 100 + 127) / 255;
  EXPECT_NEAR(p[0], expected, 1);
  // The check relies on a value widened from 8 bits being a multiple of 257; 26308 leaves 94.
  EXPECT_NE(p[0] % 257, 0) << "not brought down to 8 bits";
  // A width-1 dab at 5.5 covers pixel 5 only, so pixel 0 keeps 1001.
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(b.scanline(5))[0], 1001);
}

TEST(PaintFormats, PaletteLayersTakeTheNearestEntryOfTheirOwnPalette) {
  LayerStack stack = paintStack(10, 10, PixelFormat::ie8p, 0);
  Bitmap& b = imageAt(stack).bitmap;
  b.setPalette({{0, 0, 0}, {255, 255, 255}, {0, 0, 250}});
  paint(stack, hardBrush(3, rgbColor(230, 20, 10)), {{5.5, 5.5}});
  EXPECT_EQ(b.scanline(5)[5], 2);
  EXPECT_EQ(b.scanline(0)[0], 0);
  EXPECT_EQ(b.palette().size(), 3u) << "the palette stays";
}

TEST(PaintFormats, OneBitLayersTakeAThresholdAtHalfBrightness) {
  for (const auto& [grey, set] : {std::pair{200, true}, std::pair{60, false}}) {
    LayerStack stack = paintStack(16, 4, PixelFormat::ie1g, 0);
    paint(stack, hardBrush(1, rgbColor(uint8_t(grey), uint8_t(grey), uint8_t(grey))), {{9.5, 1.5}});
    const Bitmap& b = imageAt(stack).bitmap;
    // Pixel 9 lies in byte 1, most significant bit first, so its bit is 7 - 1 = 6, mask 0x40.
    EXPECT_EQ(bool(b.scanline(1)[1] & 0x40), set) << grey;
    EXPECT_EQ(b.scanline(1)[0], 0);
  }
}

TEST(PaintFormats, OtherFormatsArePaintedThroughTwentyFourBitsAndUntouchedPixelsStay) {
  for (const PixelFormat f : {PixelFormat::ie32RGB, PixelFormat::ieCMYK, PixelFormat::ie16g, PixelFormat::ieCIELab}) {
    LayerStack stack = paintStack(12, 6, f, 37);
    const Bitmap before = imageAt(stack).bitmap;
    paint(stack, hardBrush(1, clWhite), {{3.5, 2.5}});
    const Bitmap& b = imageAt(stack).bitmap;
    const size_t bytes = size_t(bitsPerPixel(f)) / 8;
    // Pixel 3 of row 2 must change, while the next eight pixels and all of row 0 keep the bytes
    // that the fill of 37 gave them.
    EXPECT_NE(std::memcmp(b.scanline(2) + 3 * bytes, before.scanline(2) + 3 * bytes, bytes), 0) << pixelFormatName(f);
    EXPECT_EQ(std::memcmp(b.scanline(2) + 4 * bytes, before.scanline(2) + 4 * bytes, bytes * 8), 0) << pixelFormatName(f);
    EXPECT_EQ(std::memcmp(b.scanline(0), before.scanline(0), b.rowBytes()), 0) << pixelFormatName(f);
  }
}

}  // namespace
}  // namespace lumo
