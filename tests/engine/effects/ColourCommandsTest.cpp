// The colour commands' pixel work: each keeps the picture's pixel format.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "EffectTestImages.h"
#include "engine/effects/BlackWhite.h"
#include "engine/effects/ChannelSwap.h"
#include "engine/effects/Channels.h"
#include "engine/effects/ColourHandOver.h"
#include "engine/effects/ColourModes.h"
#include "engine/effects/LayerColours.h"
#include "engine/effects/ReduceColours.h"
#include "engine/layers/LayerKinds.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/pixels/Quantize.h"

namespace lumo {
namespace {

using F = PixelFormat;
using test::Rgb;
using test::makeRgb24;
using test::pixel;

// The formats a layer may have, each made from the same colourful picture.
constexpr F kFormats[] = {F::ie1g,  F::ie8p,    F::ie8g,     F::ie16g,   F::ie24RGB,
                          F::ie32f, F::ieCMYK,  F::ie48RGB,  F::ieCIELab, F::ie32RGB};

// A 19 x 7 picture whose three channels vary differently with x and y, so each format conversion
// has real colour to keep or lose.
Bitmap colourful(int width = 19, int height = 7) {
  return makeRgb24(width, height, [](int x, int y) { return Rgb{(x * 37 + 10) % 256, (y * 53 + x * 5) % 256, (x * y * 11 + 30) % 256}; });
}

// Converts the colourful picture, or the one given, into the format under test.
Bitmap inFormat(F format, const Bitmap& rgb = colourful()) { return convertPixelFormat(rgb, format); }

// Collects the distinct colours after conversion to 24-bit, each packed as red << 16 | green << 8
// | blue, so (255, 0, 0) becomes 0xFF0000.
std::set<uint32_t> coloursOf(const Bitmap& picture) {
  const Bitmap rgb = convertToRGB24(picture);
  std::set<uint32_t> colours;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const Rgb c = pixel(rgb, x, y);
      colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b));
    }
  return colours;
}

// Each code letter names the source channel for one stored byte, in memory order blue, green, red:
// "RGB" puts red in the blue byte and blue in the red byte, so (10, 20, 30) reads (30, 20, 10),
// and "BGR" changes nothing.
TEST(ChannelSwapTest, CodesRearrangeAsTheCaptionsSay) {
  // (R 10, G 20, B 30) under each code of the swap commands, by the caption's order.
  const struct {
    const char* caption;
    const char* code;
    Rgb expected;
  } cases[] = {{"RGB->RBG", "GBR", {10, 30, 20}}, {"RGB->BGR", "RGB", {30, 20, 10}}, {"RGB->BRG", "RBG", {20, 30, 10}},
               {"RGB->GRB", "BRG", {20, 10, 30}}, {"RGB->GBR", "GRB", {30, 10, 20}}, {"unchanged", "BGR", {10, 20, 30}}};
  // Rows long enough for the pixels to go by groups, and a few past the last group.
  const Bitmap source = test::uniform(23, 3, {10, 20, 30});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // Palette and CMYK pictures are swapped too, and each must come back in its own format.
    for (const F format : {F::ie24RGB, F::ie32RGB, F::ie48RGB, F::ie8p, F::ieCMYK}) {
      SCOPED_TRACE(pixelFormatName(format));
      const Bitmap swapped = swapChannels(convertPixelFormat(source, format), c.code);
      EXPECT_EQ(swapped.format(), format);
      const Bitmap shown = convertToRGB24(swapped);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 23; ++x) ASSERT_EQ(pixel(shown, x, y), c.expected) << x << "," << y;
    }
  }
}

TEST(ChannelSwapTest, KeepsAlphaTheUnusedByteAndGreyAndRefusesBadCodes) {
  Bitmap source = inFormat(F::ie32RGB);
  source.addAlpha(77);
  // Byte 3 of the first 32-bit pixel is the unused byte; setting it to 9 checks that the swap
  // leaves it alone.
  source.mutableScanline(0)[3] = 9;
  const Bitmap swapped = swapChannels(source, "RGB");
  EXPECT_TRUE(swapped.sharesAlphaWith(source));
  EXPECT_EQ(swapped.scanline(0)[3], 9);
  // With "RGB", stored byte 0 takes red, which sits at byte 2 of the source pixel.
  EXPECT_EQ(swapped.scanline(0)[0], source.scanline(0)[2]);
  const Bitmap grey = inFormat(F::ie8g);
  // Grey has no colour channels to swap, so the pixels come back unchanged.
  EXPECT_TRUE(swapChannels(grey, "GBR").samePixels(grey));
  // A code must be exactly three distinct uppercase letters from R, G and B; empty, short,
  // repeated, lowercase and four-letter codes throw.
  for (const char* bad : {"", "RG", "RGG", "rgb", "RGBA"}) EXPECT_THROW(swapChannels(grey, bad), std::invalid_argument) << bad;
}

TEST(LayerColoursTest, GreyScaleKeepsEveryFormatAndLeavesNeutralLuminance) {
  for (const F format : kFormats) {
    SCOPED_TRACE(pixelFormatName(format));
    const Bitmap source = inFormat(format);
    const Bitmap grey = greyScale(source);
    ASSERT_EQ(grey.format(), format);
    const Bitmap before = convertToRGB24(source), after = convertToRGB24(grey);
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) {
        const Rgb a = pixel(after, x, y), b = pixel(before, x, y);
        // Every output pixel must be neutral and within 1 of the source pixel's luminance, which
        // takes blue, green, red in that order.
        ASSERT_EQ(a.r, a.g);
        ASSERT_EQ(a.g, a.b);
        // CIELab and 48-bit pass through other precisions on the way.
        ASSERT_NEAR(a.r, luminance(uint8_t(b.b), uint8_t(b.g), uint8_t(b.r)), 1) << x << "," << y;
      }
  }
}

TEST(LayerColoursTest, NegativeInvertsInEveryFormatAndTwiceRestores) {
  const Bitmap rgb = test::uniform(3, 2, {10, 20, 30});
  // Each channel becomes 255 minus its value, so (10, 20, 30) becomes (245, 235, 225), also by way
  // of CMYK.
  EXPECT_EQ(pixel(negative(rgb), 2, 1), (Rgb{245, 235, 225}));
  EXPECT_EQ(pixel(convertToRGB24(negative(convertPixelFormat(rgb, F::ieCMYK))), 0, 0), (Rgb{245, 235, 225}));
  for (const F format : kFormats) {
    SCOPED_TRACE(pixelFormatName(format));
    Bitmap source = inFormat(format);
    source.addAlpha(100);
    const Bitmap inverted = negative(source);
    ASSERT_EQ(inverted.format(), format);
    // The negative keeps the alpha plane shared with the source instead of inverting it.
    EXPECT_TRUE(inverted.sharesAlphaWith(source));
    EXPECT_FALSE(inverted.samePixels(source));
    // Float grey may round in its last bit; CIELab passes through RGB both times.
    if (format != F::ieCIELab) {
      // Inverting twice must give back the source's 24-bit pixels.
      EXPECT_TRUE(convertToRGB24(negative(inverted)).samePixels(convertToRGB24(source)));
    }
  }
}

TEST(LayerColoursTest, NegativeOfOneBitRowsLeavesThePaddingClear) {
  Bitmap bits(10, 1, F::ie1g, 8);
  // Ten 1-bit pixels fill the first byte and two bits of the second; inverting gives 0xFF and
  // 0xC0, leaving the six padding bits of the second byte at zero.
  const Bitmap inverted = negative(bits);
  EXPECT_EQ(inverted.scanline(0)[0], 0xFF);
  EXPECT_EQ(inverted.scanline(0)[1], 0xC0);
}

Bitmap bimodal() {
  // Dark and light greys with some spread, as a scanned page or a silhouette has.
  return makeRgb24(40, 30, [](int x, int y) {
    // spread runs from -10 to 10, so the 25 left columns lie in 40 to 60 and the rest in 190 to
    // 210.
    const int spread = (x * 7 + y * 3) % 21 - 10;
    const int v = (x < 25 ? 50 : 200) + spread;
    return Rgb{v, v, v};
  });
}

TEST(BlackWhiteTest, OtsuPartsABimodalPictureBetweenItsTwoModes) {
  const int t = otsuThreshold(bimodal());
  // The threshold must fall between the dark mode's top of 60 and the light mode's bottom of 190.
  EXPECT_GE(t, 60);
  EXPECT_LT(t, 190);
  // -1 asks for the Otsu threshold: (3, 3) has level 49 and goes black, while (30, 20) has 208 and
  // goes white.
  const Bitmap bw = thresholdBlackWhite(bimodal(), -1);
  EXPECT_EQ(pixel(bw, 3, 3), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(bw, 30, 20), (Rgb{255, 255, 255}));
  // An empty picture gives a threshold of 0.
  EXPECT_EQ(otsuThreshold(Bitmap()), 0);
}

TEST(BlackWhiteTest, ATypedThresholdIsTakenAsItIs) {
  const Bitmap grey = test::uniform(4, 4, {100, 100, 100});
  // A pixel turns white only when its level exceeds the threshold: 100 over 99 is white and 100 at
  // 100 is black; -5 is used as typed, unlike -1, and 300 turns even 255 black.
  EXPECT_EQ(pixel(thresholdBlackWhite(grey, 99), 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(thresholdBlackWhite(grey, 100), 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(thresholdBlackWhite(grey, -5), 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(thresholdBlackWhite(test::uniform(2, 2, {255, 255, 255}), 300), 0, 0), (Rgb{0, 0, 0}));
}

TEST(BlackWhiteTest, EveryFormatIsKeptWithOnlyBlackAndWhite) {
  for (const F format : kFormats) {
    SCOPED_TRACE(pixelFormatName(format));
    Bitmap source = inFormat(format);
    source.addAlpha(50);
    // Both the fixed threshold and ordered dithering must keep the format and the alpha plane and,
    // seen as 24-bit, leave only pure black and white.
    for (const Bitmap& bw : {thresholdBlackWhite(source, 100), orderedBlackWhite(source)}) {
      ASSERT_EQ(bw.format(), format);
      EXPECT_TRUE(bw.sharesAlphaWith(source));
      for (const uint32_t c : coloursOf(bw)) EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << std::hex << c;
      if (format == F::ie8p) {
        // A palette result may use at most two entries.
        EXPECT_LE(bw.info().paletteUsed, 2);
      }
    }
  }
}

TEST(BlackWhiteTest, OrderedDitheringGivesEachTileTheGreysShareOfWhite) {
  // Each 8 x 8 tile has 64 cells: grey 64 makes a quarter of them white, 128 half and 255 all.
  const struct {
    int grey, whitePerTile;
  } cases[] = {{0, 0}, {128, 32}, {64, 16}, {255, 64}};
  for (const auto& c : cases) {
    const Bitmap bw = orderedBlackWhite(test::uniform(16, 16, {c.grey, c.grey, c.grey}));
    for (int tile = 0; tile < 4; ++tile) {
      int white = 0;
      // tile % 2 picks the left or right half and tile / 2 the top or bottom half of the 16 x 16
      // picture.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) white += pixel(bw, (tile % 2) * 8 + x, (tile / 2) * 8 + y).r == 255;
      EXPECT_EQ(white, c.whitePerTile) << "grey " << c.grey;
    }
  }
}

TEST(ReduceColoursTest, LeavesAtMostNColoursInEveryFormat) {
  const Bitmap source = test::gradients(64, 48);
  for (const F format : kFormats) {
    SCOPED_TRACE(pixelFormatName(format));
    const Bitmap picture = convertPixelFormat(source, format);
    for (const int n : {1, 2, 16, 1000}) {
      const Bitmap reduced = reduceColours(picture, n);
      ASSERT_EQ(reduced.format(), format);
      EXPECT_LE(coloursOf(reduced).size(), size_t(n)) << n;
    }
  }
}

TEST(ReduceColoursTest, APictureWithNoMoreColoursStaysAsItIs) {
  // Red takes five levels, 0, 40, 80, 120 and 160, so the picture has exactly five colours.
  const Bitmap few = makeRgb24(30, 10, [](int x, int) { return Rgb{x % 5 * 40, 0, 0}; });
  // Any limit of five or more, up to INT_MAX, returns the same pixels; four forces new pixels, and
  // zero throws.
  for (const int n : {5, 6, 299, INT_MAX}) EXPECT_TRUE(reduceColours(few, n).sharesPixelsWith(few)) << n;
  EXPECT_FALSE(reduceColours(few, 4).sharesPixelsWith(few));
  EXPECT_THROW(reduceColours(few, 0), std::invalid_argument);
}

TEST(ReduceColoursTest, DitheringKeepsTheToneOfAGradientThatTheNearestColourLoses) {
  // A slow grey ramp down to four colours: plain nearest colours leave wide bands, the
  // dithered result mixes neighbours so that each 8 x 8 tile keeps about its mean.
  const Bitmap ramp = makeRgb24(256, 16, [](int x, int) { return Rgb{x, x, x}; });
  const Bitmap dithered = reduceColours(ramp, 4);
  const Bitmap banded = convertToRGB24(quantizeToPalette(ramp, 4));
  auto tileError = [&](const Bitmap& result) {
    double error = 0;
    // The 256 x 16 ramp splits into 64 tiles of 8 x 8: tile / 2 picks one of 32 column bands and
    // tile % 2 the upper or lower half.
    for (int tile = 0; tile < 64; ++tile) {
      double original = 0, reduced = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = tile / 2 * 8; x < tile / 2 * 8 + 8; ++x) original += pixel(ramp, x, y + tile % 2 * 8).r, reduced += pixel(result, x, y + tile % 2 * 8).r;
      // The summed difference over 64 pixels is the gap between the tile's mean in the ramp and in
      // the result; the mean of these gaps over the tiles is returned.
      error += std::abs(original - reduced) / 64;
    }
    return error / 64;
  };
  EXPECT_LE(coloursOf(dithered).size(), 4u);
  EXPECT_LT(tileError(dithered), 10);
  // Dithering must at least halve the banded result's tile error.
  EXPECT_LT(tileError(dithered) * 2, tileError(banded));
}

TEST(ColourHandOverTest, GreyModeTurnsEveryColourGrey) {
  // Grey mode weights red, green and blue by 30, 59 and 11 and truncates, so (100, 150, 200) gives
  // 14050 / 100 = 140 and pure red 7650 / 100 = 76; other modes and clNone pass unchanged.
  const struct {
    TColor colour;
    PixelFormat mode;
    TColor expected;
  } cases[] = {
      {rgbColor(100, 150, 200), F::ie8g, rgbColor(140, 140, 140)},  // (3000 + 8850 + 2200) / 100
      {rgbColor(255, 255, 255), F::ie8g, clWhite},
      {rgbColor(255, 0, 0), F::ie8g, rgbColor(76, 76, 76)},
      {rgbColor(100, 150, 200), F::ie24RGB, rgbColor(100, 150, 200)},
      {rgbColor(100, 150, 200), F::ie8p, rgbColor(100, 150, 200)},
      {clNone, F::ie8g, clNone},
  };
  for (const auto& c : cases) EXPECT_EQ(colourEnteringImage(c.colour, c.mode), c.expected) << std::hex << c.colour;
}

TEST(ColourModesTest, EveryImageLayerTakesTheModeAndOtherKindsKeepTheirs) {
  LayerStack layers;
  auto image = [](const Bitmap& b) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = b;
    return layer;
  };
  layers.add(image(colourful()));
  layers.add(std::make_unique<TextLayer>());
  layers.add(image(inFormat(F::ie8p)));
  layers.add(image(inFormat(F::ie8g)));
  // Only the layers that were converted are reported, 0 and 2: layer 3 was already 8-bit grey and
  // layer 1 is text.
  EXPECT_EQ(convertImageLayers(layers, F::ie8g), (std::vector<int>{0, 2}));
  for (const int i : {0, 2, 3}) EXPECT_EQ(static_cast<ImageLayer&>(layers.at(i)).bitmap.format(), F::ie8g);
  EXPECT_EQ(layers.at(1).kind(), LayerKind::ielkText);

  static_cast<ImageLayer&>(layers.at(3)).bitmap = colourful();
  // Layer 3 is made colourful again; matching converts it back to the 8-bit grey that layer 0 has
  // and returns true, a second call has nothing to do, and the text layer gives false.
  EXPECT_TRUE(matchBackgroundFormat(layers, 3));
  EXPECT_EQ(static_cast<ImageLayer&>(layers.at(3)).bitmap.format(), F::ie8g);
  EXPECT_FALSE(matchBackgroundFormat(layers, 3));
  EXPECT_FALSE(matchBackgroundFormat(layers, 1));
}

TEST(ChannelsTest, ChannelsOfEachModelAsGrey) {
  // Pure cyan, a dark red and mid grey.
  const Bitmap picture = makeRgb24(3, 1, [](int x, int) { return x == 0 ? Rgb{0, 255, 255} : x == 1 ? Rgb{128, 0, 0} : Rgb{100, 100, 100}; });
  auto values = [&](ChannelModel model, int channel) {
    const Bitmap grey = channelAsGrey(picture, model, channel);
    EXPECT_EQ(grey.format(), F::ie8g);
    // Reads the three grey levels of the one-row result, one for each source pixel.
    return std::vector<int>{grey.scanline(0)[0], grey.scanline(0)[1], grey.scanline(0)[2]};
  };
  // Channel 0 is red, 1 green and 2 blue.
  EXPECT_EQ(values(ChannelModel::RGB, 0), (std::vector<int>{0, 128, 100}));
  EXPECT_EQ(values(ChannelModel::RGB, 1), (std::vector<int>{255, 0, 100}));
  EXPECT_EQ(values(ChannelModel::RGB, 2), (std::vector<int>{255, 0, 100}));
  // Full ink shows black: cyan is all cyan ink, grey all black ink.
  EXPECT_EQ(values(ChannelModel::CMYK, 0), (std::vector<int>{0, 255, 255}));
  // Dark red reads 127 in magenta and 128 in black, and grey reads 255 in cyan and magenta.
  EXPECT_EQ(values(ChannelModel::CMYK, 1), (std::vector<int>{255, 127, 255}));
  EXPECT_EQ(values(ChannelModel::CMYK, 3), (std::vector<int>{255, 128, 100}));
  EXPECT_EQ(values(ChannelModel::HSV, 0), (std::vector<int>{128, 0, 0}));  // cyan is half way round
  // Cyan and dark red are fully saturated and grey not at all; channel 2 is the largest of the
  // three components.
  EXPECT_EQ(values(ChannelModel::HSV, 1), (std::vector<int>{255, 255, 0}));
  EXPECT_EQ(values(ChannelModel::HSV, 2), (std::vector<int>{255, 128, 100}));
  // HSV has only channels 0 to 2, and a negative channel throws as well.
  EXPECT_THROW(channelAsGrey(picture, ChannelModel::HSV, 3), std::invalid_argument);
  EXPECT_THROW(channelAsGrey(picture, ChannelModel::RGB, -1), std::invalid_argument);
}

TEST(ChannelsTest, KeepChannelsClearsTheOthers) {
  const Bitmap picture = test::uniform(2, 2, {10, 20, 30});
  // Each false flag zeroes that channel and leaves the others as they were.
  EXPECT_EQ(pixel(keepChannels(picture, true, true, false), 1, 1), (Rgb{10, 20, 0}));
  EXPECT_EQ(pixel(keepChannels(picture, true, false, true), 1, 1), (Rgb{10, 0, 30}));
  EXPECT_EQ(pixel(keepChannels(picture, false, true, true), 1, 1), (Rgb{0, 20, 30}));
  // Keeping all three channels returns the source pixels without making new ones.
  EXPECT_TRUE(keepChannels(picture, true, true, true).sharesPixelsWith(picture));
}

}  // namespace
}  // namespace lumo
