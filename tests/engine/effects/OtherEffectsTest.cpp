/*
 * Exercises the table of numbered "other" effects and applyOtherEffect, which takes a method
 * number, three numeric values, a colour and a source bitmap, plus an optional cancel flag. The
 * helpers build test pictures and read pixels, and methodOf turns a name into the method number
 * the calls need. A value-parameterised suite runs every entry of otherEffects() through the same
 * checks: output size and format, repeatability, an untouched source, alpha handling, cancellation
 * and clamping of values. Single tests then pin exact results for chosen effects by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "engine/effects/OtherEffects.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

// A small picture with what photos have: smooth gradients, a bright sky, hard edges, a
// round shape and fine grain.
Bitmap photoLike(int w, int h, bool withAlpha = false) {
  Bitmap b(w, h, PixelFormat::ie24RGB);
  if (withAlpha) b.addAlpha();
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.mutableScanline(y);
    for (int x = 0; x < w; ++x, p += 3) {
      const bool sky = y < h / 3;
      const bool disc = std::hypot(x - w * 0.65, y - h * 0.6) < h * 0.22;
      // The sum is never negative, so the remainder is 0..12 and the grain runs from -6 to +6.
      const int grain = int((x * 7919 + y * 104729) % 13) - 6;
      int r = sky ? 235 : 60 + 120 * x / w, g = sky ? 240 : 110 + 60 * y / h, bl = sky ? 250 : 70;
      if (disc) r = 200, g = 40, bl = 50;
      if (x > w / 5 && x < w / 5 + 4 && !sky) r = g = bl = 20;  // a dark post
      // Bytes are stored blue, green, red, so p[0] takes blue and p[2] takes red.
      p[0] = uint8_t(std::clamp(bl + grain, 0, 255)), p[1] = uint8_t(std::clamp(g + grain, 0, 255));
      p[2] = uint8_t(std::clamp(r + grain, 0, 255));
    }
    if (withAlpha)
      for (int x = 0; x < w; ++x) b.mutableAlphaScanline(y)[x] = uint8_t(100 + (x * 155) / std::max(1, w - 1));
  }
  if (withAlpha) b.setAlphaFull(false);
  return b;
}

Bitmap filled(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap out(w, h, PixelFormat::ie24RGB);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = out.mutableScanline(y);
    for (int x = 0; x < w; ++x, p += 3) p[0] = b, p[1] = g, p[2] = r;
  }
  return out;
}

// Assumes three bytes per pixel, so it only reads 24-bit pictures.
const uint8_t* pixel(const Bitmap& b, int x, int y) { return b.scanline(y) + size_t(x) * 3; }

// Looks for an exact name match; a miss records a non-fatal failure and returns -1, which
// applyOtherEffect treats as an unknown method.
int methodOf(const char* name) {
  for (const OtherEffectInfo& e : otherEffects())
    if (std::strcmp(e.name, name) == 0) return e.method;
  ADD_FAILURE() << "no effect " << name;
  return -1;
}

// All three value slots are passed, including unused ones whose defaults the effect ignores.
Bitmap applyDefaults(int method, const Bitmap& source, const std::atomic<bool>* cancel = nullptr) {
  const OtherEffectInfo& e = *otherEffect(method);
  return applyOtherEffect(method, e.values[0].def, e.values[1].def, e.values[2].def, e.defaultColor, source, cancel);
}

TEST(OtherEffectsTable, NumbersNamesFamiliesAndRangesAreSound) {
  const auto effects = otherEffects();
  std::set<int> methods;
  std::set<std::string> names;
  // Index 0 stays unused, since families run from 1 to 8.
  int perFamily[9] = {};
  for (const OtherEffectInfo& e : effects) {
    SCOPED_TRACE(e.name ? e.name : "(no name)");
    EXPECT_TRUE(methods.insert(e.method).second) << "number used twice: " << e.method;
    ASSERT_NE(e.name, nullptr);
    EXPECT_TRUE(names.insert(e.name).second);
    EXPECT_EQ(otherEffect(e.method), &e);
    // These are ASSERTs rather than EXPECTs so that a bad family stops the test before it indexes
    // perFamily out of range.
    ASSERT_GE(int(e.family), 1);
    ASSERT_LE(int(e.family), 8);
    ++perFamily[int(e.family)];
    // Once an unnamed slot is seen, any later named slot is an error.
    bool unusedSeen = false;
    for (const OtherEffectValue& v : e.values) {
      if (!v.name) {
        unusedSeen = true;
        continue;
      }
      EXPECT_FALSE(unusedSeen) << "values are used from the first on";
      EXPECT_LT(v.min, v.max) << v.name;
      EXPECT_GE(v.def, v.min) << v.name;
      EXPECT_LE(v.def, v.max) << v.name;
    }
    // Only the low 24 bits may be set in a default colour.
    EXPECT_EQ(e.defaultColor & 0xFF000000U, 0U);
  }
  for (int family = 1; family <= 8; ++family) EXPECT_GE(perFamily[family], 4) << "family " << family;
  EXPECT_EQ(otherEffect(-1), nullptr);
  // One past the last index has no entry.
  EXPECT_EQ(otherEffect(int(effects.size())), nullptr);
  EXPECT_EQ(methodOf("EdgeDetect_Sobel (and Negative)"), 15);  // stored in presets
  // The families by the Filters menu's words.
  EXPECT_STREQ(otherEffectFamilyName(OtherEffectFamily::All), "All");
  EXPECT_STREQ(otherEffectFamilyName(OtherEffectFamily::DilationErosion), "Dilation / Erosion");
  EXPECT_STREQ(otherEffectFamilyName(OtherEffectFamily::Decoration), "Decoration");
  // A family number outside the enum falls back to the "All" name.
  EXPECT_STREQ(otherEffectFamilyName(OtherEffectFamily(9)), "All");
}

TEST(OtherEffectsTable, UnknownMethodsAndEmptyPicturesComeBackUnchanged) {
  const Bitmap photo = photoLike(16, 12);
  for (int method : {-1, int(otherEffects().size()), 100000})
    EXPECT_TRUE(applyOtherEffect(method, 1, 2, 3, clWhite, photo).sharesPixelsWith(photo));
  EXPECT_TRUE(applyOtherEffect(0, 90, 50, 0, clWhite, Bitmap()).isNull());
}

// Every effect, by number.
class EachOtherEffect : public testing::TestWithParam<int> {
 protected:
  // The parameter always comes from the range instantiated below, so otherEffect finds an entry
  // for it.
  const OtherEffectInfo& info() const { return *otherEffect(GetParam()); }
};

// gtest names allow only letters, digits and underscores, so for example "Pinch / Bulge" becomes
// "PinchBulge" after the "m<number>_" prefix; the cast to unsigned char keeps isalnum defined for
// bytes above 127.
std::string effectTestName(const testing::TestParamInfo<int>& param) {
  std::string name = "m" + std::to_string(param.param) + "_";
  for (const char* c = otherEffect(param.param)->name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

TEST_P(EachOtherEffect, ChangesAPhotoTheSameWayEveryTimeAndLeavesTheSourceAlone) {
  const Bitmap photo = photoLike(64, 48);
  const Bitmap before = photo;
  const Bitmap copyOfSource = convertPixelFormat(photo, PixelFormat::ie8g);  // an unshared witness
  const Bitmap once = applyDefaults(GetParam(), photo);
  const Bitmap again = applyDefaults(GetParam(), photo);
  ASSERT_EQ(once.width(), 64);
  ASSERT_EQ(once.height(), 48);
  EXPECT_EQ(once.format(), PixelFormat::ie24RGB);
  // Every effect must visibly change a photo at its default values.
  EXPECT_FALSE(once.samePixels(photo)) << "the effect did nothing at its defaults";
  // Effects that look random must still give the same pixels for the same values.
  EXPECT_TRUE(once.samePixels(again)) << "two runs differ";
  EXPECT_TRUE(photo.samePixels(before));
  EXPECT_TRUE(convertPixelFormat(photo, PixelFormat::ie8g).samePixels(copyOfSource));
}

TEST_P(EachOtherEffect, TinyPicturesKeepTheirSize) {
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    for (bool alpha : {false, true}) {
      const Bitmap result = applyDefaults(GetParam(), photoLike(w, h, alpha));
      EXPECT_EQ(result.width(), w);
      EXPECT_EQ(result.height(), h);
      EXPECT_EQ(result.format(), PixelFormat::ie24RGB);
      // Fading to transparent gives a picture without alpha a plane.
      EXPECT_EQ(result.hasAlpha(), alpha || std::strcmp(info().name, "Soft Edges") == 0);
    }
  }
  // The largest values on a tiny picture too.
  const OtherEffectInfo& e = info();
  // All three values are at their maximum and the colour is black, on a picture smaller than most
  // radii.
  const Bitmap result = applyOtherEffect(GetParam(), e.values[0].max, e.values[1].max, e.values[2].max, clBlack, photoLike(2, 3));
  EXPECT_EQ(result.width(), 2);
  EXPECT_EQ(result.height(), 3);
}

TEST_P(EachOtherEffect, KeepsTheAlphaUnlessItMovesOrFramesThePicture) {
  const Bitmap photo = photoLike(40, 30, true);
  const Bitmap result = applyDefaults(GetParam(), photo);
  ASSERT_TRUE(result.hasAlpha());
  // Distortions move the alpha with the pixels; these frames cover or fade the edges.
  static const std::set<std::string> framing = {"Simple Border", "Rounded Frame", "Soft Edges", "Drop Shadow Frame",
                                                "Bevel Frame"};
  // For these entries the alpha may legitimately change, so the row comparison is skipped.
  if (info().family == OtherEffectFamily::Distortion || framing.count(info().name)) return;
  for (int y = 0; y < photo.height(); ++y)
    ASSERT_EQ(std::memcmp(result.alphaScanline(y), photo.alphaScanline(y), size_t(photo.width())), 0) << "row " << y;
}

TEST_P(EachOtherEffect, ACancelledRunGivesBackTheSource) {
  const Bitmap photo = photoLike(64, 48);
  // The flag is set before the call, so the effect must give back the source's pixels.
  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(applyDefaults(GetParam(), photo, &cancel).samePixels(photo));
}

TEST_P(EachOtherEffect, ValuesOutsideTheirRangesAreTakenAtTheNearerBound) {
  const OtherEffectInfo& e = info();
  const Bitmap photo = photoLike(32, 24);
  // The middle value goes to its minimum because the call below passes -1e12 in that slot.
  const Bitmap atBounds = applyOtherEffect(GetParam(), e.values[0].max, e.values[1].min, e.values[2].max, e.defaultColor, photo);
  EXPECT_TRUE(applyOtherEffect(GetParam(), 1e12, -1e12, 1e12, e.defaultColor, photo).samePixels(atBounds));
  const Bitmap defaults = applyDefaults(GetParam(), photo);
  // A NaN value must behave as that value's default.
  EXPECT_TRUE(applyOtherEffect(GetParam(), NAN, NAN, NAN, e.defaultColor, photo).samePixels(defaults));
  if (e.usesColor) {  // no colour (or a system colour) takes the effect's own
    EXPECT_TRUE(applyOtherEffect(GetParam(), e.values[0].def, e.values[1].def, e.values[2].def, clNone, photo).samePixels(defaults));
  }
}

INSTANTIATE_TEST_SUITE_P(All, EachOtherEffect, testing::Range(0, int(otherEffects().size())), effectTestName);

TEST(OtherEffects, SobelNegativeDrawsDarkLinesOnWhite) {
  const int sobel = methodOf("EdgeDetect_Sobel (and Negative)");
  // A flat picture has no edges: all white.
  const Bitmap flat = applyOtherEffect(sobel, 100, 0, 0, 0, filled(12, 10, 90, 120, 150));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(pixel(flat, x, y)[0] + pixel(flat, x, y)[1] + pixel(flat, x, y)[2], 765);
  // Black left half, white right half: a dark line along the step, white elsewhere.
  Bitmap step = filled(12, 10, 0, 0, 0);
  // Starts at byte 18 (pixel 6) and writes 18 bytes, so pixels 6..11 become white.
  for (int y = 0; y < 10; ++y) std::memset(step.mutableScanline(y) + 6 * 3, 255, 6 * 3);
  const Bitmap lines = applyOtherEffect(sobel, 100, 0, 0, 0, step);
  for (int y = 0; y < 10; ++y) {
    // Columns 5 and 6 lie on either side of the step, and both must come out black.
    EXPECT_EQ(pixel(lines, 5, y)[1], 0) << y;
    EXPECT_EQ(pixel(lines, 6, y)[1], 0) << y;
    EXPECT_EQ(pixel(lines, 2, y)[1], 255) << y;
    EXPECT_EQ(pixel(lines, 10, y)[1], 255) << y;
  }
}

TEST(OtherEffects, DistortionsAtRestLeaveEveryPixelInPlace) {
  // Swirl without a turn, waves and ripples without height, neither pinch nor bulge:
  // the sampling itself must not shift or blur the picture.
  const Bitmap photo = photoLike(33, 20);
  struct Case {
    const char* name;
    double v1, v2, v3;
  } cases[] = {{"Swirl", 0, 60, 0}, {"Wave", 0, 60, 30}, {"Ripple", 0, 30, 0}, {"Pinch / Bulge", 0, 70, 0}};
  for (const Case& c : cases)
    EXPECT_TRUE(applyOtherEffect(methodOf(c.name), c.v1, c.v2, c.v3, 0, photo).samePixels(photo)) << c.name;
}

TEST(OtherEffects, ColourEffectsGiveTheirExactValues) {
  const Bitmap photo = photoLike(20, 16);
  const Bitmap negative = applyOtherEffect(methodOf("Negative"), 0, 0, 0, 0, photo);
  const Bitmap poster = applyOtherEffect(methodOf("Posterize"), 2, 0, 0, 0, photo);
  const Bitmap bw = applyOtherEffect(methodOf("Threshold"), 128, 0, 0, 0, photo);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      const uint8_t* s = pixel(photo, x, y);
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(pixel(negative, x, y)[k], 255 - s[k]);
        ASSERT_EQ(pixel(poster, x, y)[k], s[k] < 128 ? 0 : 255);
        // luminance is called in stored byte order, blue first.
        ASSERT_EQ(pixel(bw, x, y)[k], luminance(s[0], s[1], s[2]) >= 128 ? 255 : 0) << x << "," << y;
      }
    }
}

TEST(OtherEffects, PixelateFillsEachCellWithItsMeanColour) {
  Bitmap source = filled(6, 4, 0, 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) source.mutableScanline(y)[x * 3] = uint8_t(x * 40 + y * 10);
  const Bitmap cells = applyOtherEffect(methodOf("Pixelate"), 4, 0, 0, 0, source);
  // Cell 0: x 0..3, y 0..3, mean 60 + 15; cell 1: x 4..5 (cut by the edge), mean 180 + 15.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(cells, x, y)[0], 75);
    for (int x = 4; x < 6; ++x) EXPECT_EQ(pixel(cells, x, y)[0], 195);
  }
}

TEST(OtherEffects, BordersCoverTheEdgesAndFadesMakeThemTransparent) {
  const Bitmap photo = photoLike(30, 20, true);
  const Bitmap border = applyOtherEffect(methodOf("Simple Border"), 3, 0, 0, rgbColor(255, 0, 0), photo);
  // Each point lies within 3 pixels of an edge; row 17 counts because 20 - 3 = 17.
  for (auto [x, y] : {std::pair{0, 0}, {2, 10}, {29, 19}, {15, 17}}) {
    EXPECT_EQ(pixel(border, x, y)[2], 255);
    EXPECT_EQ(pixel(border, x, y)[0], 0);
    EXPECT_EQ(border.alphaScanline(y)[x], 255);
  }
  // 24 pixels from (3, 3) cover columns 3..26, the whole inside of a 30-wide row once a 3-pixel
  // border is taken off each side.
  EXPECT_EQ(std::memcmp(pixel(border, 3, 3), pixel(photo, 3, 3), 3 * 24), 0);  // inside untouched

  // The source here has no alpha, so the faded edge must create an alpha plane.
  const Bitmap soft = applyOtherEffect(methodOf("Soft Edges"), 8, 0, 0, 0, photoLike(30, 20));
  ASSERT_TRUE(soft.hasAlpha());
  EXPECT_LT(soft.alphaScanline(0)[0], 20);
  EXPECT_EQ(soft.alphaScanline(10)[15], 255);
  EXPECT_FALSE(soft.alphaFull());
  // Converting to 24-bit RGB changes nothing, because the result is already in that form.
  EXPECT_TRUE(convertToRGB24(soft).samePixels(soft));
}

TEST(OtherEffects, RandomLookingEffectsFollowTheirSeed) {
  const Bitmap photo = photoLike(40, 30);
  for (const char* name : {"Noise", "Crystallize", "Bokeh", "Snow", "Frosted Glass"}) {
    const int m = methodOf(name);
    const OtherEffectInfo& e = *otherEffect(m);
    // The seed sits in the third slot if that slot is named "Seed", otherwise in the second.
    const int seedAt = e.values[2].name && std::strcmp(e.values[2].name, "Seed") == 0 ? 2 : 1;
    double v[3] = {e.values[0].def, e.values[1].def, e.values[2].def};
    const Bitmap one = applyOtherEffect(m, v[0], v[1], v[2], e.defaultColor, photo);
    v[seedAt] += 1;
    EXPECT_FALSE(applyOtherEffect(m, v[0], v[1], v[2], e.defaultColor, photo).samePixels(one)) << name;
  }
}

TEST(OtherEffects, OtherFormatsAreTakenAsRGB) {
  const Bitmap grey = convertPixelFormat(photoLike(20, 10), PixelFormat::ie8g);
  // An 8-bit grey source is accepted and comes back as 24-bit RGB of the same size.
  const Bitmap result = applyOtherEffect(methodOf("Sepia"), 100, 0, 0, 0, grey);
  EXPECT_EQ(result.format(), PixelFormat::ie24RGB);
  EXPECT_EQ(result.width(), 20);
}

}  // namespace
}  // namespace lumo
