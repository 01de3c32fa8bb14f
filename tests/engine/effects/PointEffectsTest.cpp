// The kinds that change each pixel by itself: tone curves and colour changes.
#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "engine/effects/EffectKernels.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

using namespace test;
using Kernel = Bitmap (*)(const Bitmap&, const ImageEffect&, effects::Cancel);

struct KernelCase {
  const char* text;
  Kernel kernel;
};

// Neutral settings leave every pixel as it was, at 8 and at 16 bits.
TEST(PointEffects, NeutralSettingsAreIdentity) {
  const KernelCase cases[] = {
      {"1/1/0/0", effects::contrastBrightness},
      {"2/1/0/0/0", effects::hsv},
      {"3/1/0/0/0/0/0/359", effects::hsl},
      {"3/1/0/0/0/1/0/359", effects::hsl},
      {"4/1/0/0/0/3", effects::rgbBalance},
      {"12/1/1/1/1/1", effects::gamma},
      {"12/1/3/0/0/0", effects::gamma},
      {"18/1/0/0,0;255,255", effects::colorCurve},
      {"19/1/0/100/255/0/255/0", effects::levels},
      {"22/1/255/0", effects::whiteBlackRange},
      {"21/1/clRed/clBlue/0/0/1", effects::replaceColor},  // a colour the picture does not hold
  };
  const Bitmap shallow = gradients();
  const Bitmap deep = makeRgb48(32, 24, [](int x, int y) { return Rgb{x * 2047 + y, y * 2731 + x, (x * 977 + y * 4001) % 65536}; });
  for (const KernelCase& c : cases) {
    EXPECT_TRUE(c.kernel(shallow, effect(c.text), nullptr).samePixels(shallow)) << c.text;
    EXPECT_TRUE(c.kernel(deep, effect(c.text), nullptr).samePixels(deep)) << c.text << " (16 bits)";
  }
}

struct ToneCase {
  const char* text;
  Rgb in, out;
};

TEST(PointEffects, KnownValues) {
  const ToneCase cases[] = {
      {"1/1/100/0", {127, 128, 0}, {0, 255, 0}},           // contrast 100: black and white at the middle
      {"1/1/-100/0", {0, 90, 255}, {128, 128, 128}},       // contrast -100: flat grey
      {"1/1/0/20", {100, 0, 250}, {151, 51, 255}},         // brightness 20: a fifth of the range
      {"1/1/0/-100", {100, 200, 255}, {0, 0, 0}},
      {"1/1/50/0", {191, 64, 128}, {255, 0, 129}},        // slope 2.41 about the middle
      {"12/1/2/1/0/1", {64, 64, 64}, {128, 64, 128}},      // gamma 2 on red and blue only
      {"12/1/0.5/1/1/1", {128, 255, 0}, {64, 255, 0}},
      {"19/1/50/100/200/0/255/0", {50, 126, 200}, {0, 129, 255}},
      {"19/1/0/100/255/20/220/0", {0, 128, 255}, {20, 120, 220}},
      {"19/1/0/200/255/0/255/0", {128, 0, 255}, {181, 0, 255}},   // midtone gamma 2
      {"19/1/50/100/200/0/255/2", {50, 50, 50}, {50, 0, 50}},     // green only
      {"22/1/200/50", {30, 126, 220}, {0, 129, 255}},
      {"18/1/1/0,0;128,200;255,255", {128, 128, 128}, {200, 128, 128}},
      {"18/1/0/0,255;255,0", {0, 100, 255}, {255, 155, 0}},       // inverted curve on all channels
      {"4/1/50/-50/0/0", {100, 100, 100}, {150, 50, 100}},
      {"4/1/100/0/0/1", {0, 255, 255}, {100, 255, 255}},          // shadows: full at black
      {"4/1/100/0/0/1", {255, 0, 0}, {255, 0, 0}},                //   nothing at white
      {"4/1/100/0/0/3", {255, 0, 0}, {255, 0, 0}},                // highlights: clamped at white
      {"4/1/-100/0/0/3", {255, 0, 0}, {155, 0, 0}},
      {"2/1/120/0/0", {255, 0, 0}, {0, 255, 0}},                  // red turned to green
      {"2/1/0/-100/0", {200, 100, 50}, {200, 200, 200}},          // HSV keeps the value
      {"2/1/0/0/-50", {200, 100, 50}, {100, 50, 25}},
      {"3/1/0/-100/0", {200, 100, 50}, {125, 125, 125}},          // HSL keeps the lightness
      {"3/1/0/0/100", {200, 100, 50}, {255, 255, 255}},
      {"3/1/0/0/-50", {200, 100, 50}, {100, 50, 25}},
      {"3/1/180/0/0/1/90/150", {0, 255, 0}, {255, 0, 255}},      // greens only
      {"3/1/180/0/0/1/90/150", {255, 0, 0}, {255, 0, 0}},
      {"3/1/180/0/0/1/90/150", {128, 128, 128}, {128, 128, 128}},  // grey has no hue
      {"3/1/0/-100/0/1/330/30", {255, 0, 0}, {128, 128, 128}},     // the range wraps through red
      {"11/1/100/0/0/0/0/0", {255, 0, 0}, {255, 255, 255}},
      {"11/1/100/0/0/0/0/0", {0, 255, 0}, {0, 0, 0}},
      {"11/1/0/0/0/100/0/0", {255, 255, 0}, {255, 255, 255}},     // yellow counts as yellow
      {"8/1/clBlue/clYellow/256", {0, 0, 0}, {0, 0, 255}},
      {"8/1/clBlue/clYellow/256", {255, 255, 255}, {255, 255, 0}},
      {"8/1/clBlack/clWhite/2", {100, 100, 100}, {0, 0, 0}},
      {"8/1/clBlack/clWhite/2", {200, 200, 200}, {255, 255, 255}},
      {"21/1/clRed/clBlue/10/0/0", {255, 0, 0}, {0, 0, 255}},
      {"21/1/clRed/clBlue/10/0/0", {0, 255, 0}, {0, 255, 0}},
      {"21/1/clRed/clBlue/30/0/1", {128, 0, 0}, {0, 0, 128}},    // the shading stays
      {"21/1/clRed/$00000000/0/20/0", {255, 0, 0}, {0, 0, 0}},
  };
  for (const ToneCase& c : cases) {
    const Bitmap picture = uniform(2, 2, c.in);
    EXPECT_EQ(pixel(
                  [&] {
                    const ImageEffect e = effect(c.text);
                    switch (e.kind) {
                      case 1: return effects::contrastBrightness(picture, e);
                      case 2: return effects::hsv(picture, e);
                      case 3: return effects::hsl(picture, e);
                      case 4: return effects::rgbBalance(picture, e);
                      case 8: return effects::gradientMap(picture, e);
                      case 11: return effects::grayScaleBalance(picture, e);
                      case 12: return effects::gamma(picture, e);
                      case 18: return effects::colorCurve(picture, e);
                      case 19: return effects::levels(picture, e);
                      case 21: return effects::replaceColor(picture, e);
                      default: return effects::whiteBlackRange(picture, e);
                    }
                  }(),
                  1, 1),
              c.out)
        << c.text << " on " << c.in.r << "," << c.in.g << "," << c.in.b;
  }
}

// The default balance gives plain luminance, for pure, mixed and neutral colours alike.
TEST(PointEffects, DefaultGreyBalanceIsLuminance) {
  const Bitmap picture = gradients(64, 48);
  const Bitmap grey = effects::grayScaleBalance(picture, ImageEffect(PreviewEffect::peGrayScaleBalance));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb in = pixel(picture, x, y), out = pixel(grey, x, y);
      ASSERT_EQ(out.r, out.g);
      ASSERT_EQ(out.g, out.b);
      ASSERT_NEAR(out.r, luminance(uint8_t(in.b), uint8_t(in.g), uint8_t(in.r)), 1) << x << "," << y;
    }
}

// Between the tolerance and the softness the new colour mixes in partly.
TEST(PointEffects, ReplaceColorSoftEdge) {
  // (255, 0, 0) against (153, 0, 0): distance 0.4 / sqrt(3) = 23 %, half way through 10 % + 26 %.
  const Bitmap out = effects::replaceColor(uniform(1, 1, {153, 0, 0}), effect("21/1/clRed/clBlack/10/26/0"));
  EXPECT_NEAR(pixel(out, 0, 0).r, 76, 2);
}

// Colour kinds leave the alpha plane as it was, at 8 and 16 bits.
TEST(PointEffects, AlphaIsKept) {
  Bitmap picture = gradients(8, 8);
  picture.addAlpha(0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.mutableAlphaScanline(y)[x] = uint8_t(x * 30);
  for (const char* text : {"1/1/40/10", "3/1/30/20/10", "11/1/30/59/11/89/70/41", "8/1/clRed/clBlue/8"}) {
    const ImageEffect e = effect(text);
    const Bitmap out = e.kind == 1 ? effects::contrastBrightness(picture, e)
                       : e.kind == 3 ? effects::hsl(picture, e)
                       : e.kind == 11 ? effects::grayScaleBalance(picture, e)
                                      : effects::gradientMap(picture, e);
    ASSERT_TRUE(out.hasAlpha()) << text;
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out.alphaScanline(3)[x], x * 30) << text;
  }
}

// At 16 bits, levels that 8 bits cannot tell apart stay apart.
TEST(PointEffects, SixteenBitsKeepFineSteps) {
  const Bitmap deep = makeRgb48(4, 1, [](int x, int) { return Rgb{30000 + x * 40, 30000 + x * 40, 30000 + x * 40}; });
  const Bitmap out = effects::contrastBrightness(deep, effect("1/1/30/5"));
  for (int x = 1; x < 4; ++x) EXPECT_GT(pixel(out, x, 0).r, pixel(out, x - 1, 0).r + 40);
  const Bitmap hsl = effects::hsl(deep, effect("3/1/0/0/10"));
  for (int x = 1; x < 4; ++x) EXPECT_GT(pixel(hsl, x, 0).g, pixel(hsl, x - 1, 0).g);
}

}  // namespace
}  // namespace lumo
