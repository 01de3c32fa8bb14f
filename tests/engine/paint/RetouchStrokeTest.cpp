/*
 * Tests RetouchStroke, which applies one retouching mode under a square dab dragged along a
 * polyline. Each test builds a fresh layer with detailStack or paintStack, runs a stroke through
 * the retouch helper and compares the result with an untouched copy, either pixel by pixel or
 * through statsOf's brightness statistics. The checks cover where a stroke may write (its
 * footprint and the selection) and which way each mode moves the picture. They also cover whether
 * passing over a spot again repeats the effect, and whether the layer's format and alpha survive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PaintFixture.h"
#include "engine/paint/RetouchStroke.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {
namespace {

constexpr int kSide = 64;

// A 64 × 64 layer of fine, colourful detail: stripes, a checker and a ramp.
LayerStack detailStack(PixelFormat format = PixelFormat::ie24RGB) {
  LayerStack stack = paintStack(kSide, kSide);
  Bitmap& b = imageAt(stack).bitmap;
  // Red alternates 200 and 60 in stripes two pixels wide, green forms a checker of 3 × 3 cells,
  // and blue ramps from 40 at row 0 to 166 at row 63.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      setRgb(b, x, y, {x % 4 < 2 ? 200 : 60, ((x / 3 + y / 3) % 2) ? 180 : 40, 40 + 2 * y});
  // The pattern is always drawn in 24 bits and reaches other formats only through
  // convertPixelFormat, which replaces the layer's bitmap.
  if (format != PixelFormat::ie24RGB) b = convertPixelFormat(b, format);
  return stack;
}

// Only shape and size are set; every other brush field keeps its default.
BrushOptions squareDab(int size) {
  BrushOptions b;
  b.shape = BrushShape::Rectangle;
  b.width = b.height = size;
  return b;
}

void retouch(LayerStack& stack, const RetouchOptions& options, std::initializer_list<QPointF> points, int size = 16,
             const SelectionMask* selection = nullptr) {
  // The first point starts the stroke and each later one extends it with lineTo, so points must
  // hold at least one point.
  RetouchStroke stroke(imageAt(stack), selection, squareDab(size), options);
  auto it = points.begin();
  stroke.start(*it);
  for (++it; it != points.end(); ++it) stroke.lineTo(*it);
}

// Default options with only the mode changed, then the optional tweak applied on top.
RetouchOptions mode(RetouchMode m, const std::function<void(RetouchOptions&)>& set = {}) {
  RetouchOptions o;
  o.mode = m;
  if (set) set(o);
  return o;
}

// Statistics of the 24-bit pixels of `area`.
struct Stats {
  double mean = 0, variance = 0, chroma = 0;  // brightness, its spread, max − min channel
};
// Bounds are inclusive, so n is the exact pixel count of area; brightness is the plain mean of the
// three channels.
Stats statsOf(const Bitmap& b, const QRect& area) {
  Stats s;
  double sum = 0, squares = 0, chroma = 0;
  const int n = area.width() * area.height();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const Rgb c = rgbAt(b, x, y);
      const double v = (c.r + c.g + c.b) / 3.0;
      sum += v, squares += v * v;
      chroma += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    }
  s.mean = sum / n;
  // Variance is the mean of squares minus the squared mean, so a single pass gives both.
  s.variance = squares / n - s.mean * s.mean;
  s.chroma = chroma / n;
  return s;
}

// The way of the strokes below: left to right across the middle; a 16-pixel dab covers
// x 8 ... 55, y 24 ... 39.
const QRect kFootprint(8, 24, 48, 16);
// kInside is x 14 … 49, y 28 … 35, well inside the footprint, so the dab's soft edges stay out of
// the statistics.
const QRect kInside(14, 28, 36, 8);

struct ModeCase {
  const char* name;
  RetouchOptions options;
  std::function<bool(const Stats& before, const Stats& after)> direction;
};

TEST(RetouchStroke, EachModeChangesOnlyItsFootprintAndInItsDirection) {
  // Any change of mean or spread counts; used for wave, whose direction is not fixed.
  auto changedAtAll = [](const Stats& a, const Stats& b) { return a.mean != b.mean || a.variance != b.variance; };
  // Flatter means the spread drops below 80 % of before, sharper means it rises above 110 %.
  auto flatter = [](const Stats& a, const Stats& b) { return b.variance < 0.8 * a.variance; };
  auto sharper = [](const Stats& a, const Stats& b) { return b.variance > 1.1 * a.variance; };
  const ModeCase cases[] = {
      {"smudge", mode(RetouchMode::Smudge, [](RetouchOptions& o) { o.smudgePressure = 20; }), flatter},
      {"blur", mode(RetouchMode::Blur), flatter},
      {"motion blur", mode(RetouchMode::MotionBlur), flatter},
      {"auto sharpness", mode(RetouchMode::AutoSharpen), sharper},
      {"sharpen", mode(RetouchMode::Sharpen), sharper},
      {"unsharpen", mode(RetouchMode::Unsharpen, [](RetouchOptions& o) { o.unsharpenAmount = 2; }), sharper},
      {"smooth", mode(RetouchMode::Smooth, [](RetouchOptions& o) { o.smoothRadius = 30; }), flatter},
      {"pixelize", mode(RetouchMode::Pixelize), flatter},
      {"lightening", mode(RetouchMode::Brightness, [](RetouchOptions& o) { o.brightness = 40; }),
       [](const Stats& a, const Stats& b) { return b.mean > a.mean + 30; }},
      {"darkening", mode(RetouchMode::Brightness, [](RetouchOptions& o) { o.brightness = -40; }),
       [](const Stats& a, const Stats& b) { return b.mean < a.mean - 30; }},
      {"colourising", mode(RetouchMode::Saturation, [](RetouchOptions& o) { o.saturation = 50; }),
       [](const Stats& a, const Stats& b) { return b.chroma > 1.2 * a.chroma; }},
      {"decolourising", mode(RetouchMode::Saturation, [](RetouchOptions& o) { o.saturation = -100; }),
       [](const Stats&, const Stats& b) { return b.chroma < 1.5; }},
      {"wave", mode(RetouchMode::Wave), changedAtAll},
      {"heal", mode(RetouchMode::Inpaint), flatter},
  };
  for (const ModeCase& c : cases) {
    for (const bool huge : {false, true}) {
      // Radii far beyond the picture cost no more than the dab's own area, and still
      // reach nothing outside the footprint.
      RetouchOptions o = c.options;
      if (huge) {
        // Every radius-like setting is pushed far past the 64-pixel layer, whatever the mode, so a
        // mode that ignores one is unaffected.
        o.blurRadius = o.smudgeBlur = 10000, o.motionRadius = o.sharpenNeighbourhood = o.unsharpenRadius = 100000;
        o.smoothRadius = o.waveAmplitude = o.inpaintRange = 100000;
        if (o.mode == RetouchMode::Pixelize) o.pixelizeBlockSize = 100000;
      }
      LayerStack stack = detailStack(), original = detailStack();
      retouch(stack, o, {{16, 32}, {48, 32}});
      const Bitmap& after = imageAt(stack).bitmap;
      const Bitmap& before = imageAt(original).bitmap;
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
          if (!kFootprint.contains(x, y)) {
            // ASSERT stops at the first stray pixel, naming the mode and position.
            ASSERT_EQ(rgbAt(after, x, y), rgbAt(before, x, y)) << c.name << " " << x << "," << y;
          }
      // With huge radii only brightness and saturation, whose own settings the huge case leaves
      // alone, must still go their way; the other modes need only change something.
      if (!huge || o.mode == RetouchMode::Brightness || o.mode == RetouchMode::Saturation)
        EXPECT_TRUE(c.direction(statsOf(before, kInside), statsOf(after, kInside))) << c.name;
      else
        EXPECT_FALSE(after.samePixels(before)) << c.name;
    }
  }
}

TEST(RetouchStroke, PixelizeMakesBlocksOnTheLayersGrid) {
  LayerStack stack = detailStack();
  retouch(stack, mode(RetouchMode::Pixelize), {{16, 32}, {48, 32}}, 24);
  const Bitmap& b = imageAt(stack).bitmap;
  // Blocks of 10 from the layer's corner; 20 ... 29 × 20 ... 29 lies wholly under the dabs.
  for (int y = 20; y < 30; ++y)
    for (int x = 20; x < 30; ++x) EXPECT_EQ(rgbAt(b, x, y), rgbAt(b, 20, 20)) << x << "," << y;
  // Pixel 30 starts the next 10-pixel block, which averages different detail.
  EXPECT_NE(rgbAt(b, 30, 20), rgbAt(b, 20, 20));
}

TEST(RetouchStroke, ModesOtherThanSmudgeBlurAndHealWorkOnceWhereAStrokeCrossesItself) {
  LayerStack once = detailStack(), crossing = detailStack();
  const RetouchOptions lighter = mode(RetouchMode::Brightness, [](RetouchOptions& o) { o.brightness = 30; });
  retouch(once, lighter, {{16, 32}, {48, 32}});
  // The second and third points send the stroke back over the same line and out again.
  retouch(crossing, lighter, {{16, 32}, {48, 32}, {16, 32}, {48, 32}});
  for (int y = kInside.top(); y <= kInside.bottom(); ++y)
    for (int x = kInside.left(); x <= kInside.right(); ++x)
      ASSERT_EQ(rgbAt(imageAt(crossing).bitmap, x, y), rgbAt(imageAt(once).bitmap, x, y)) << x << "," << y;
  LayerStack original = detailStack();
  // Blue at row 32 is 40 + 2 * 32 = 104, so a single application of brightness 30 gives 134; the
  // crossing stroke must match that.
  EXPECT_EQ(rgbAt(imageAt(once).bitmap, 30, 32).b, rgbAt(imageAt(original).bitmap, 30, 32).b + 30);
  // Blurring goes on as the stroke passes again.
  LayerStack blurOnce = detailStack(), blurTwice = detailStack();
  retouch(blurOnce, mode(RetouchMode::Blur), {{16, 32}, {48, 32}});
  retouch(blurTwice, mode(RetouchMode::Blur), {{16, 32}, {48, 32}, {16, 32}});
  // Blur, unlike brightness, keeps acting on a second pass, so its spread keeps falling.
  EXPECT_LT(statsOf(imageAt(blurTwice).bitmap, kInside).variance, statsOf(imageAt(blurOnce).bitmap, kInside).variance);
}

TEST(RetouchStroke, SmudgeDragsColourAlongTheStroke) {
  // Red on the left half, blue on the right: a stroke from red into blue brings red along.
  LayerStack stack = paintStack(kSide, kSide);
  Bitmap& b = imageAt(stack).bitmap;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) setRgb(b, x, y, x < 32 ? Rgb{255, 0, 0} : Rgb{0, 0, 255});
  retouch(stack, mode(RetouchMode::Smudge, [](RetouchOptions& o) { o.smudgePressure = 15; }), {{20, 32}, {40, 32}});
  // Pixel 36 starts pure blue; more than 60 red there can only come from the left half.
  EXPECT_GT(rgbAt(b, 36, 32).r, 60) << "red carried into the blue";
  // Row 10 is out of reach of the 16-pixel dab around row 32, so it stays pure blue.
  EXPECT_EQ(rgbAt(b, 36, 10), (Rgb{0, 0, 255}));
  LayerStack still = detailStack(), original = detailStack();
  retouch(still, mode(RetouchMode::Smudge, [](RetouchOptions& o) { o.smudgePressure = 0; }), {{20, 32}, {40, 32}});
  // With pressure 0 the smudge must leave every pixel as it was.
  EXPECT_TRUE(imageAt(still).bitmap.samePixels(imageAt(original).bitmap)) << "no pressure, no smudge";
}

TEST(RetouchStroke, HealFillsAScratchFromAroundIt) {
  for (const int method : {0, 1}) {
    LayerStack stack = paintStack(kSide, kSide, PixelFormat::ie24RGB, 128);
    Bitmap& b = imageAt(stack).bitmap;
    // A black scratch one pixel high along row 32, from x 10 to 53, on a flat grey of 128.
    for (int x = 10; x < 54; ++x) setRgb(b, x, 32, {0, 0, 0});
    // A 6-pixel dab from 12 to 52 covers the scratch end to end; both inpaint methods are tried.
    retouch(stack, mode(RetouchMode::Inpaint, [method](RetouchOptions& o) { o.inpaintMethod = method; }), {{12, 32}, {52, 32}}, 6);
    // Each scratch pixel must come back to within 12 of the surrounding 128.
    for (int x = 10; x < 54; ++x) EXPECT_NEAR(rgbAt(b, x, 32).g, 128, 12) << method << " " << x;
  }
}

TEST(RetouchStroke, KeepsTheLayersFormatAndAlphaAndStaysInTheSelection) {
  LayerStack grey = detailStack(PixelFormat::ie8g);
  Bitmap& g = imageAt(grey).bitmap;
  // The alpha of 100 lets the test see that the stroke keeps alpha values it does not touch.
  g.addAlpha(100);
  const uint8_t before = g.scanline(32)[30];
  retouch(grey, mode(RetouchMode::Brightness, [](RetouchOptions& o) { o.brightness = 20; }), {{16, 32}, {48, 32}});
  EXPECT_EQ(g.format(), PixelFormat::ie8g);
  // Pixel 30 of row 32 lies under the stroke; its grey must rise by exactly 20 without a detour
  // through colour.
  EXPECT_EQ(g.scanline(32)[30], before + 20);
  EXPECT_EQ(g.alphaScanline(32)[30], 100);

  LayerStack stack = detailStack(), original = detailStack();
  SelectionMask selection(kSide, kSide);
  // Only x 0 … 31 is selected, so the stroke from 16 to 48 may change pixel 20 but not pixel 40.
  selection.addRect(QRect(0, 0, 32, kSide));
  retouch(stack, mode(RetouchMode::Brightness), {{16, 32}, {48, 32}}, 16, &selection);
  EXPECT_NE(rgbAt(imageAt(stack).bitmap, 20, 32), rgbAt(imageAt(original).bitmap, 20, 32));
  EXPECT_EQ(rgbAt(imageAt(stack).bitmap, 40, 32), rgbAt(imageAt(original).bitmap, 40, 32)) << "outside the selection";
}

}  // namespace
}  // namespace lumo
