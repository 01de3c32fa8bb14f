// Effects applied to pictures of every format, within selections, and in lists.
#include <gtest/gtest.h>

#include "EffectTestImages.h"
#include "engine/effects/ApplyEffect.h"
#include "engine/effects/EffectsList.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

using namespace test;
using F = PixelFormat;

// Grey ramp of 24-bit pixels whose level is (20x + 3y) mod 256, so x = 11, y = 7 gives 241; equal
// channels keep the picture neutral for the formats that stay grey.
Bitmap greyRamp(int w = 12, int h = 8) {
  return makeRgb24(w, h, [&](int x, int y) { const int v = (x * 20 + y * 3) % 256; return Rgb{v, v, v}; });
}

// What becomes of each format: grey stays grey while the result is neutral, palette and
// 1-bit become 24-bit, 48-bit stays 48-bit, the colour models keep their format.
TEST(ApplyEffect, FormatsTable) {
  const char* contrast = "1/1/30/0";            // 16 bits, keeps neutral
  const char* redder = "4/1/60/0/0/0";          // 16 bits, brings colour
  const char* turn = "10/1/90/0/0/clWhite/2/0/0";  // geometry
  const char* blur = "20/1/0/2";                // 8 bits, keeps neutral
  const char* tint = "8/1/clRed/clBlue/256";    // 8 bits, brings colour
  // Each row gives a source format, then the format expected back from each of the five effects,
  // in the order the runs array below pairs them.
  struct Case {
    F format;
    F contrast, redder, turn, blur, tint;
  } cases[] = {
      {F::ie1g, F::ie24RGB, F::ie24RGB, F::ie24RGB, F::ie24RGB, F::ie24RGB},
      {F::ie8p, F::ie24RGB, F::ie24RGB, F::ie24RGB, F::ie24RGB, F::ie24RGB},
      {F::ie8g, F::ie8g, F::ie24RGB, F::ie8g, F::ie8g, F::ie24RGB},
      {F::ie16g, F::ie16g, F::ie48RGB, F::ie16g, F::ie16g, F::ie24RGB},
      {F::ie24RGB, F::ie24RGB, F::ie24RGB, F::ie24RGB, F::ie24RGB, F::ie24RGB},
      {F::ie32f, F::ie32f, F::ie24RGB, F::ie32f, F::ie32f, F::ie24RGB},
      {F::ieCMYK, F::ieCMYK, F::ieCMYK, F::ieCMYK, F::ieCMYK, F::ieCMYK},
      {F::ie48RGB, F::ie48RGB, F::ie48RGB, F::ie48RGB, F::ie48RGB, F::ie48RGB},
      {F::ieCIELab, F::ieCIELab, F::ieCIELab, F::ieCIELab, F::ieCIELab, F::ieCIELab},
      {F::ie32RGB, F::ie32RGB, F::ie32RGB, F::ie32RGB, F::ie32RGB, F::ie32RGB},
  };
  for (const Case& c : cases) {
    // Every format starts from the same ramp and gets a uniform alpha of 200, so alpha can be
    // checked at any pixel.
    Bitmap source = convertFromRGB24(greyRamp(), c.format);
    source.addAlpha(200);
    const std::pair<const char*, F> runs[] = {
        {contrast, c.contrast}, {redder, c.redder}, {turn, c.turn}, {blur, c.blur}, {tint, c.tint}};
    for (const auto& [text, expected] : runs) {
      const Bitmap out = applyEffect(effect(text), source);
      EXPECT_EQ(int(out.format()), int(expected)) << pixelFormatName(c.format) << " " << text;
      // Only the 90-degree turn swaps the sides, taking the 12 x 8 ramp to 8 wide.
      EXPECT_EQ(out.width(), text == turn ? 8 : 12) << pixelFormatName(c.format) << " " << text;
      ASSERT_TRUE(out.hasAlpha()) << pixelFormatName(c.format) << " " << text;
      // The alpha value of 200 itself must come through every effect and format, not only the
      // presence of an alpha plane.
      EXPECT_EQ(out.alphaScanline(1)[2], 200) << pixelFormatName(c.format) << " " << text;
    }
  }
}

// 16-bit pictures keep steps finer than 8 bits can hold through the kinds that work at
// 16 bits, and come back 16-bit from the others.
TEST(ApplyEffect, SixteenBitPrecision) {
  Bitmap grey(4, 1, F::ie16g);
  auto* g = reinterpret_cast<uint16_t*>(grey.mutableScanline(0));
  // Levels 30000 to 30120 in steps of 40 all lie within about one 8-bit level (30000 / 257 is
  // about 116.7, 30120 / 257 about 117.2), so an 8-bit pass would merge them.
  for (int x = 0; x < 4; ++x) g[x] = uint16_t(30000 + 40 * x);
  const Bitmap out = applyEffect(effect("19/1/0/120/255/0/255/0"), grey);
  ASSERT_EQ(out.format(), F::ie16g);
  const auto* o = reinterpret_cast<const uint16_t*>(out.scanline(0));
  // An output step above 20 at each pixel shows the four inputs stayed distinct at 16 bits.
  for (int x = 1; x < 4; ++x) EXPECT_GT(o[x], o[x - 1] + 20);
  const Bitmap deep = makeRgb48(4, 4, [](int x, int) { return Rgb{x * 100, 5000, 60000}; });
  // Kind 20, which FormatsTable treats as an 8-bit kind, still returns 48-bit for a 48-bit source.
  EXPECT_EQ(applyEffect(effect("20/1/0/1"), deep).format(), F::ie48RGB);
}

TEST(ApplyEffect, OnlySelectedPixelsChange) {
  const Bitmap picture = gradients(20, 20);
  SelectionMask mask(20, 20);
  // The rectangle at (5, 5) of 6 x 4 covers x 5 to 10 and y 5 to 8, the bounds used for inside
  // below.
  mask.addRect(QRect(5, 5, 6, 4));
  for (const char* text : {"1/1/60/20", "20/1/0/3", "13/1/200/2/0", "3/1/90/0/0"}) {
    const ImageEffect e = effect(text);
    // Inside the selection, pixels must match the effect on the whole picture, even for
    // neighbourhood kinds such as 20, so pixels outside the selection still feed the result;
    // outside, pixels must match the source.
    const Bitmap whole = applyEffect(e, picture), within = applyEffect(e, picture, &mask);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= 5 && x < 11 && y >= 5 && y < 9;
        ASSERT_EQ(pixel(within, x, y), pixel(inside ? whole : picture, x, y)) << text << " at " << x << "," << y;
      }
  }
}

TEST(ApplyEffect, PartlySelectedPixelsBlend) {
  const Bitmap picture = uniform(4, 4, {100, 100, 100});
  SelectionMask mask(4, 4);
  // Mask values weight the effect: 128 is about half selected, 255 fully, and the zero of every
  // other cell leaves that pixel as it was.
  mask.mutableRow(1)[1] = 128;
  mask.mutableRow(2)[2] = 255;
  const Bitmap out = applyEffect(effect("1/1/0/-100"), picture, &mask);  // to black
  // 100 blended toward 0 by 128 / 255 gives 100 - 100 x 128 / 255, about 49.8, which rounds to 50.
  EXPECT_EQ(pixel(out, 1, 1), (Rgb{50, 50, 50}));
  EXPECT_EQ(pixel(out, 2, 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(out, 0, 0), (Rgb{100, 100, 100}));
  // Nothing selected: nothing changes. Size changes take the whole picture.
  const SelectionMask none(4, 4);
  EXPECT_TRUE(applyEffect(effect("1/1/0/-100"), picture, &none).samePixels(picture));
  // The crop ignores the mask and trims one column from the 4-wide picture, giving 3.
  const Bitmap cropped = applyEffect(effect("17/1/1/0/0/0/clWhite"), picture, &mask);
  EXPECT_EQ(cropped.width(), 3);
}

TEST(ApplyEffect, KindsWithoutOperationAndCancel) {
  const Bitmap picture = gradients();
  // Kinds 0 and 57 do nothing, so the result shares the source's pixel buffer rather than holding
  // new pixels.
  EXPECT_TRUE(applyEffect(effect("0/1"), picture).sharesPixelsWith(picture));
  EXPECT_TRUE(applyEffect(effect("57/1"), picture).sharesPixelsWith(picture));
  // Cancel is set before the call, so both the whole-picture path and the masked path must stop
  // and return a null bitmap.
  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(applyEffect(effect("20/1/3/5"), picture, nullptr, &cancel).isNull());
  SelectionMask mask(picture.width(), picture.height());
  mask.addRect(QRect(0, 0, 5, 5));
  EXPECT_TRUE(applyEffect(effect("20/1/3/5"), picture, &mask, &cancel).isNull());
}

// A point kind gives each pixel the same value whatever surrounds it: a part of the
// picture changed alone equals that part of the whole picture changed. The previews
// dialog relies on it to preview these kinds on a reduced copy.
TEST(ApplyEffect, PointKindsChangeEachPixelByItself) {
  const char* points[] = {"1/1/40/-10", "2/1/60/30/-20", "3/1/30/20/10/1/20/200", "4/1/40/-20/10/2",
                          "8/1/$00203040/$00F0E0D0/16", "11/1/80/20/10/60/30/90", "12/1/2.2/1/0/1",
                          "18/1/0/0,0;64,100;255,255", "19/1/20/150/230/10/240/2", "21/1/$00336699/clRed/40/20/1",
                          "22/1/200/40"};
  const Bitmap picture = gradients(48, 32);
  // Copies the 20 x 14 block starting at (10, 6), well inside the 48 x 32 picture, as a 24-bit
  // image.
  const auto partOf = [](const Bitmap& b) { return makeRgb24(20, 14, [&](int x, int y) { return pixel(b, x + 10, y + 6); }); };
  const Bitmap part = partOf(picture);
  for (const char* text : points) {
    const ImageEffect e = effect(text);
    EXPECT_TRUE(isPointEffect(e.kind)) << text;
    const Bitmap whole = applyEffect(e, picture);
    // Each listed effect must visibly change the gradients, so an effect that does nothing cannot
    // pass the equality below.
    EXPECT_FALSE(whole.samePixels(picture)) << text;
    // Applying the effect to the block alone must equal the same block cut from the whole result.
    EXPECT_TRUE(applyEffect(e, part).samePixels(partOf(whole))) << text;
  }
  // Neighbourhood, geometry, no-op and other kinds must not report themselves as point kinds.
  for (int kind : {0, 5, 6, 7, 9, 10, 13, 14, 15, 16, 17, 20, 23, 24}) EXPECT_FALSE(isPointEffect(kind)) << kind;
}

TEST(EffectsList, RunsEnabledEntriesInOrder) {
  const Bitmap picture = gradients(40, 20);
  EffectsList list;
  // The second field is the enabled flag: the crop with 0 there is skipped, and the crop with
  // negative sides adds a red margin.
  list.entries = {effect("14/1/50/50/1/18/1"), effect("17/0/5/0/0/0/clWhite"), effect("17/1/-2/-2/-2/-2/clRed")};
  const Bitmap out = list.apply(picture);
  EXPECT_EQ(out.width(), 24);  // halved, the disabled crop left out, then 2 added on each side
  EXPECT_EQ(out.height(), 14);
  // Pixel (0, 0) lies in the added margin, so it takes the clRed background.
  EXPECT_EQ(pixel(out, 0, 0), (Rgb{255, 0, 0}));
  list.entries[1].enabled = true;
  // Once enabled, the crop takes 5 columns from the left of the 20-wide picture, leaving 15,
  // before the margin brings it to 19.
  EXPECT_EQ(list.apply(picture).width(), 19);
  const std::atomic<bool> cancel{true};
  // A set cancel flag makes the whole list return a null bitmap.
  EXPECT_TRUE(list.apply(picture, nullptr, &cancel).isNull());
}

TEST(EffectsList, Descriptions) {
  struct Case {
    const char* text;
    const char* description;
  } cases[] = {
      {"1/1/20/-5", "Contrast/Brightness: contrast 20, brightness -5"},
      {"14/1/50/50/1/9/1", "Resize: width 50, height 50, keep aspect ratio, filter Fast Linear, by percent"},
      {"10/1/90/0/0/clBlack/1/0/1", "Rotate: angle 90, crop to same proportions, background clBlack, anti-aliasing bilinear, vertical flip"},
      {"17/1/-10/-10/-10/-10/clNavy/1", "Crop: left -10, top -10, right -10, bottom -10, background clNavy"},
      {"20/1/3/6", "Smoothing: method denoise, strength 6"},
      {"12/1/2.2/1/0/1", "Gamma: gamma 2.2, red, blue"},
      {"18/1/2/0,0;128,140;255,255", "Color Curve: channel green, points 0,0;128,140;255,255"},
      {"6/1/10, 20, 30/255, 255, 255/0, 0, 0/255, 255, 255/0/1/1/1/1",
       "Equalization: lower threshold (10, 20, 30), upper threshold (255, 255, 255), lower output (0, 0, 0), upper output (255, 255, 255), by luminance, blue, green, red"},
      {"0/1", "Effect 0"},
      {"99/1", "Effect 99"},
  };
  // Kinds with no known name, such as 0 and 99, fall back to "Effect" followed by their number.
  for (const Case& c : cases) EXPECT_EQ(describeEffect(effect(c.text)).toStdString(), c.description) << c.text;
}

}  // namespace
}  // namespace lumo
