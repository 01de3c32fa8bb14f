// The kinds that read neighbourhoods or histograms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "EffectTestImages.h"
#include "engine/effects/EffectKernels.h"

namespace lumo {
namespace {

using namespace test;

// Deterministic noise 0 ... 255.
int noise(int x, int y) { return int((uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u) % 251); }

// Swaps the axes, so output pixel (x, y) is input pixel (y, x). The result is always 24-bit.
Bitmap transposed(const Bitmap& b) {
  return makeRgb24(b.height(), b.width(), [&](int x, int y) { return pixel(b, y, x); });
}

// A single white pixel on black at (cx, cy).
Bitmap dot(int w, int h, int cx, int cy, Rgb on = {255, 255, 255}, Rgb off = {0, 0, 0}) {
  return makeRgb24(w, h, [=](int x, int y) { return x == cx && y == cy ? on : off; });
}

// Gives the smallest and largest value of one channel: 0 for red, 1 for green, 2 for blue. With no
// pixels it returns {255, 0}.
std::pair<int, int> channelRange(const Bitmap& b, int channel) {
  int lo = 255, hi = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const Rgb p = pixel(b, x, y);
      const int v = channel == 0 ? p.r : channel == 1 ? p.g : p.b;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  return {lo, hi};
}

// Population variance of the green channel only, computed as the mean of g² minus the square of
// the mean.
double variance(const Bitmap& b) {
  double sum = 0, sum2 = 0, n = double(b.width()) * b.height();
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) sum += pixel(b, x, y).g, sum2 += double(pixel(b, x, y).g) * pixel(b, x, y).g;
  return sum2 / n - (sum / n) * (sum / n);
}

TEST(FilterEffects, UniformPicturesStayUniform) {
  using Kernel = Bitmap (*)(const Bitmap&, const ImageEffect&, effects::Cancel);
  // The user-filter cases are 3 × 3 and 5 × 5 box kernels with divisor 0, which the filter takes
  // as the sum of the weights, so a flat picture keeps its value.
  const std::pair<const char*, Kernel> cases[] = {
      {"5/1/1,1,1,1,1,1,1,1,1/0/0", effects::userFilter},
      {"5/1/1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1/0/0", effects::userFilter},
      {"9/1/0/5", effects::morphFilter},   {"9/1/3/7", effects::morphFilter},
      {"13/1/300/4/0", effects::sharpen},  {"13/1/100/2/1", effects::sharpen},
      {"20/1/0/5", effects::smooth},       {"20/1/1/3", effects::smooth},
      {"20/1/2/5", effects::smooth},       {"20/1/3/10", effects::smooth},
  };
  const Bitmap grey = uniform(40, 30, {90, 140, 200});
  for (const auto& [text, kernel] : cases) EXPECT_TRUE(kernel(grey, effect(text), nullptr).samePixels(grey)) << text;
  // The filters that keep 16 bits.
  const Bitmap deep = makeRgb48(40, 30, [](int, int) { return Rgb{9000, 40000, 65000}; });
  for (const auto& [text, kernel] : cases) {
    // Smoothing is skipped for 16 bits because it refuses ie48RGB, as the next test shows.
    if (kernel == effects::smooth) continue;
    EXPECT_TRUE(kernel(deep, effect(text), nullptr).samePixels(deep)) << text;
  }
}

// A kernel takes only the working formats it is made for.
TEST(FilterEffects, OtherFormatsAreRefused) {
  const Bitmap grey(8, 8, PixelFormat::ie8g);
  const Bitmap deep = makeRgb48(8, 8, [](int, int) { return Rgb{}; });
  EXPECT_THROW(effects::contrastBrightness(grey, effect("1/1/10/0")), std::invalid_argument);
  EXPECT_THROW(effects::rotate(grey, effect("10/1/90/0/0/clWhite/2/0/0")), std::invalid_argument);
  EXPECT_THROW(effects::smooth(deep, effect("20/1/0/2")), std::invalid_argument);
  EXPECT_THROW(effects::gradientMap(deep, effect("8/1/clRed/clBlue/256")), std::invalid_argument);
}

TEST(FilterEffects, UserFilter) {
  const Bitmap picture = dot(5, 5, 2, 2);
  // An identity kernel leaves the dot as it was, and so does an unreadable kernel, which falls
  // back to identity.
  EXPECT_TRUE(effects::userFilter(picture, effect("5/1/0,0,0,0,1,0,0,0,0/1/0")).samePixels(picture));
  EXPECT_TRUE(effects::userFilter(picture, effect("5/1/not a kernel/1/0")).samePixels(picture));
  const Bitmap box = effects::userFilter(picture, effect("5/1/1,1,1,1,1,1,1,1,1/0/0"));  // divisor: the sum
  // (1, 1) sees the dot, so 255 / 9 = 28.3 gives 28. The window of (0, 0) does not reach (2, 2),
  // so it stays black.
  EXPECT_EQ(pixel(box, 1, 1), (Rgb{28, 28, 28}));
  EXPECT_EQ(pixel(box, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(effects::userFilter(picture, effect("5/1/0,0,0,0,1,0,0,0,0/1/10")), 0, 0), (Rgb{10, 10, 10}));
  const Bitmap deep = makeRgb48(3, 3, [](int, int) { return Rgb{1000, 1000, 1000}; });
  // In 16 bits the bias is scaled by 257: 2·1000 − 257 = 1743.
  EXPECT_EQ(pixel(effects::userFilter(deep, effect("5/1/0,0,0,0,2,0,0,0,0/1/-1")), 1, 1), (Rgb{1743, 1743, 1743}));
}

TEST(FilterEffects, UserFilterWeights) {
  // Spaces between weights are accepted. Only 9 or 25 weights are taken, and any other count gives
  // the identity kernel.
  EXPECT_EQ(userFilterWeights("1, 2,3,4,5,6,7,8,-9"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, -9}));
  EXPECT_EQ(userFilterWeights(QString("1,").repeated(24) + "2").size(), 25u);
  const std::vector<int> identity{0, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(userFilterWeights("1,2,3"), identity);                  // neither 9 nor 25
  EXPECT_EQ(userFilterWeights("1,2,3,4,x,6,7,8,9"), identity);      // stops at what is no number
  EXPECT_EQ(userFilterWeights(""), identity);
}

TEST(FilterEffects, MorphologicalFilters) {
  const Bitmap white = dot(7, 7, 3, 3);
  // A size-3 maximum grows the dot into a 3 × 3 block, so (2, 2) turns white while (1, 3), two
  // columns away, stays black.
  const Bitmap grown = effects::morphFilter(white, effect("9/1/0/3"));  // maximum
  EXPECT_EQ(pixel(grown, 2, 2).g, 255);
  EXPECT_EQ(pixel(grown, 1, 3).g, 0);
  EXPECT_EQ(pixel(effects::morphFilter(white, effect("9/1/1/3")), 3, 3).g, 0);  // minimum
  // Opening is a minimum and then a maximum: the minimum erases a one-pixel speck, and the maximum
  // has nothing left to grow.
  EXPECT_EQ(pixel(effects::morphFilter(white, effect("9/1/2/3")), 3, 3).g, 0);  // opening removes a speck
  const Bitmap hole = dot(7, 7, 3, 3, {0, 0, 0}, {255, 255, 255});
  EXPECT_EQ(pixel(effects::morphFilter(hole, effect("9/1/3/3")), 3, 3).g, 255);  // closing fills a hole
}

// Bands of rows meet without a seam: a tall picture (many bands) and the same picture
// turned on its side (one band) give the same result for filters whose result does not
// depend on the direction.
TEST(FilterEffects, BandsLeaveNoSeams) {
  // Built from noise and products so that no pattern repeats along either axis and a seam between
  // bands would show.
  const Bitmap tall = makeRgb24(40, 700, [](int x, int y) { return Rgb{noise(x, y), noise(y, x), (x * y) % 256}; });
  for (const char* text : {"20/1/1/4", "9/1/0/9", "9/1/3/5"}) {
    const ImageEffect e = effect(text);
    const auto run = e.kind == 20 ? effects::smooth : effects::morphFilter;
    // The wide picture is transposed, filtered in one band, and transposed back, so it can be
    // compared with the tall one.
    EXPECT_TRUE(run(tall, e, nullptr).samePixels(transposed(run(transposed(tall), e, nullptr)))) << text;
  }
}

TEST(FilterEffects, SharpenStrengthensEdges) {
  // The step lies between column 9 (80) and column 10 (160). Sharpening undershoots on the dark
  // side and overshoots on the light side, while column 0 stays at 80.
  const Bitmap edge = makeRgb24(20, 4, [](int x, int) { return x < 10 ? Rgb{80, 80, 80} : Rgb{160, 160, 160}; });
  for (const char* text : {"13/1/100/2/0", "13/1/100/2/1"}) {
    const Bitmap out = effects::sharpen(edge, effect(text));
    EXPECT_LT(pixel(out, 9, 1).g, 80) << text;
    EXPECT_GT(pixel(out, 10, 1).g, 160) << text;
    EXPECT_EQ(pixel(out, 0, 1).g, 80) << text;
  }
}

TEST(FilterEffects, Smoothing) {
  const Bitmap speck = dot(9, 9, 4, 4);
  const Bitmap blurred = effects::smooth(speck, effect("20/1/0/2"));
  EXPECT_LT(pixel(blurred, 4, 4).g, 255);
  EXPECT_GT(pixel(blurred, 5, 4).g, 0);
  // In any 3 × 3 window the speck is one of nine values, so the median is 0.
  EXPECT_EQ(pixel(effects::smooth(speck, effect("20/1/1/1")), 4, 4).g, 0);  // median removes the speck
  // The bilateral filter keeps a hard edge while it smooths.
  const Bitmap edge = makeRgb24(20, 20, [](int x, int) { return x < 10 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
  const Bitmap kept = effects::smooth(edge, effect("20/1/2/3"));
  // Columns 9 and 10 keep their 0 and 255 exactly, so nothing blends across the edge.
  EXPECT_EQ(pixel(kept, 9, 5).g, 0);
  EXPECT_EQ(pixel(kept, 10, 5).g, 255);
  // Values run from 100 to 131, since noise stays below 251 and 250 / 8 = 31.
  const Bitmap noisy = makeRgb24(64, 64, [](int x, int y) { int v = 100 + noise(x, y) / 8; return Rgb{v, v, v}; });
  EXPECT_LT(variance(effects::smooth(noisy, effect("20/1/3/10"))), variance(noisy) / 4);
}

// A cancel set before the work starts ends it with nothing.
TEST(FilterEffects, CancelledWorkReturnsNothing) {
  // The cancel flag is already set when each call begins, and every kernel returns a null bitmap
  // instead of a partial one.
  const std::atomic<bool> cancel{true};
  const Bitmap picture = gradients(64, 300);
  EXPECT_TRUE(effects::smooth(picture, effect("20/1/3/6"), &cancel).isNull());
  EXPECT_TRUE(effects::sharpen(picture, effect("13/1/100/2/0"), &cancel).isNull());
  EXPECT_TRUE(effects::autoEnhance(picture, effect("16/1/1/50/10/1/1/0"), &cancel).isNull());
  EXPECT_TRUE(effects::bumpMap(picture, effect("7/1/0/0/10/10/255, 255, 255/50/1"), &cancel).isNull());
}

TEST(FilterEffects, BumpMap) {
  const Bitmap picture = gradients(40, 40);
  // Without the picture's colours and with white light the relief is grey.
  const Bitmap relief = effects::bumpMap(picture, effect("7/1/0/0/40/40/255, 255, 255/0/1"));
  // Every seventh column along row 20 is checked: 0, 7, … up to 35.
  for (int x = 0; x < 40; x += 7) {
    const Rgb p = pixel(relief, x, 20);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
  }
  // A lit area: its centre is brighter than a corner far outside it.
  const Bitmap flat = uniform(60, 60, {200, 200, 200});
  const Bitmap spot = effects::bumpMap(flat, effect("7/1/0/0/20/20/255, 255, 255/100/0"));
  EXPECT_GT(pixel(spot, 10, 10).g, pixel(spot, 55, 55).g + 50);
  // The light's colour tints it.
  EXPECT_EQ(pixel(effects::bumpMap(flat, effect("7/1/0/0/20/20/255, 0, 0/100/1")), 30, 30).g, 0);
}

TEST(AutoEffects, Equalization) {
  // Red and green each span 100 to 145 and blue is fixed at 120. The default settings stretch red
  // and green to the full 0 to 255.
  const Bitmap dull = makeRgb24(16, 16, [](int x, int y) { return Rgb{100 + x * 3, 100 + y * 3, 120}; });
  const Bitmap spread = effects::equalize(dull, ImageEffect(PreviewEffect::peEqualize));
  EXPECT_EQ(channelRange(spread, 0), (std::pair{0, 255}));
  EXPECT_EQ(channelRange(spread, 1), (std::pair{0, 255}));
  // Red only, into 50 ... 200.
  const Bitmap red = effects::equalize(dull, effect("6/1/0, 0, 0/255, 255, 255/50, 0, 0/200, 255, 255/0/0/0/0/1"));
  EXPECT_EQ(channelRange(red, 0), (std::pair{50, 200}));
  // With only red chosen, green keeps its original 100 to 145.
  EXPECT_EQ(channelRange(red, 1), channelRange(dull, 1));
  // By luminance, grey stays grey.
  const Bitmap grey = makeRgb24(16, 16, [](int x, int) { return Rgb{90 + x, 90 + x, 90 + x}; });
  const Bitmap byLuminance = effects::equalize(grey, effect("6/1/0, 0, 0/255, 255, 255/0, 0, 0/255, 255, 255/1/1/0/0/0"));
  // Grey runs from 90 to 105, so column 15 is the brightest and becomes white.
  EXPECT_EQ(pixel(byLuminance, 15, 3), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(byLuminance, 7, 3).r, pixel(byLuminance, 7, 3).b);
}

TEST(AutoEffects, Enhancement) {
  // Auto levels stretches each channel and so removes a cast.
  const Bitmap cast = makeRgb24(32, 32, [](int x, int y) { return Rgb{60 + x * 3, 20 + y * 3, 120 + (x + y)}; });
  const Bitmap levelled = effects::autoEnhance(cast, effect("16/1/0/50/10/1/1/20"));
  for (int c = 0; c < 3; ++c) {
    EXPECT_LE(channelRange(levelled, c).first, 3) << c;
    EXPECT_GE(channelRange(levelled, c).second, 252) << c;
  }
  // Auto contrast stretches all channels alike: grey stays grey.
  const Bitmap grey = makeRgb24(32, 32, [](int x, int) { return Rgb{100 + x, 100 + x, 100 + x}; });
  const Bitmap contrasted = effects::autoEnhance(grey, effect("16/1/2/50/10/1/1/20"));
  EXPECT_EQ(pixel(contrasted, 31, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(contrasted, 16, 0).r, pixel(contrasted, 16, 0).g);
  // Enhance contrast brings a dark picture's average towards the middle.
  const Bitmap dark = makeRgb24(32, 32, [](int x, int y) { return Rgb{x * 2 + y, x * 2, y * 2}; });
  const Bitmap enhanced = effects::autoEnhance(dark, effect("16/1/3/50/10/1/1/0"));
  // Green at (10, 10) starts at 20 and must rise above 50.
  EXPECT_GT(pixel(enhanced, 10, 10).g, pixel(dark, 10, 10).g + 30);
  // Tone mapping opens up the dark half more than the light half, keeping black black.
  const Bitmap halves =
      makeRgb24(64, 64, [](int x, int y) { const int v = (x < 32 ? 0 : 160) + (x + y) % 32 * 2; return Rgb{v, v, v}; });
  // The two quality settings are put in the fourth field.
  for (const char* quality : {"0", "1"}) {
    const Bitmap mapped = effects::autoEnhance(halves, effect((std::string("16/1/1/80/20/") + quality + "/1/0").c_str()));
    EXPECT_GT(pixel(mapped, 10, 20).g, pixel(halves, 10, 20).g + 10) << quality;
    EXPECT_LE(pixel(mapped, 50, 20).g, pixel(halves, 50, 20).g + 2) << quality;
    EXPECT_LE(pixel(mapped, 0, 0).g, 2) << quality;
  }
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Every kernel copes with pictures of a single row or column, with default settings and
// with the automatic choices.
TEST(Kernels, TinyPictures) {
  using Kernel = Bitmap (*)(const Bitmap&, const ImageEffect&, effects::Cancel);
  const std::pair<PreviewEffect, Kernel> kernels[] = {
      {PreviewEffect::peContrast, effects::contrastBrightness}, {PreviewEffect::peHSV, effects::hsv},
      {PreviewEffect::peHSL, effects::hsl}, {PreviewEffect::peRGB, effects::rgbBalance},
      {PreviewEffect::peUserFilt, effects::userFilter}, {PreviewEffect::peEqualize, effects::equalize},
      {PreviewEffect::peBumpMap, effects::bumpMap}, {PreviewEffect::peGradientMap, effects::gradientMap},
      {PreviewEffect::peMorph, effects::morphFilter}, {PreviewEffect::peRotate, effects::rotate},
      {PreviewEffect::peGrayScaleBalance, effects::grayScaleBalance}, {PreviewEffect::peGamma, effects::gamma},
      {PreviewEffect::peSharpen, effects::sharpen}, {PreviewEffect::peResize, effects::resize},
      {PreviewEffect::peSoftShadow, effects::softShadow}, {PreviewEffect::peAutoEnhance, effects::autoEnhance},
      {PreviewEffect::peCrop, effects::crop}, {PreviewEffect::peColorCurve, effects::colorCurve},
      {PreviewEffect::peLevels, effects::levels}, {PreviewEffect::peSmoothing, effects::smooth},
      {PreviewEffect::peReplaceColor, effects::replaceColor}, {PreviewEffect::peWhiteBlackRange, effects::whiteBlackRange},
  };
  // Settings that make kernels choose for themselves, so those choices also run on single rows and
  // columns.
  const char* automatic[] = {"13/1/100/2/1", "16/1/1/50/100/0/1/0", "16/1/1/50/100/1/1/0", "16/1/3/50/10/1/1/20",
                             "10/1/33/1/1/clNone/2/1/1", "20/1/3/20", "20/1/1/30", "9/1/3/41", "14/1/1/1/0/18/1"};
  for (const Bitmap& picture : {gradients(1, 1), gradients(1, 40), gradients(40, 1)}) {
    for (const auto& [kind, kernel] : kernels) {
      const Bitmap out = kernel(picture, ImageEffect(kind), nullptr);
      EXPECT_FALSE(out.isNull()) << int(kind) << " on " << picture.width() << "x" << picture.height();
    }
    for (const char* text : automatic) {
      const ImageEffect e = effect(text);
      // Picks the kernel whose effect kind equals the number that leads the text.
      const Kernel kernel = std::find_if(std::begin(kernels), std::end(kernels), [&](const auto& k) {
                              return int(k.first) == e.kind;
                            })->second;
      EXPECT_FALSE(kernel(picture, e, nullptr).isNull()) << text << " on " << picture.width() << "x" << picture.height();
    }
  }
}

}  // namespace
}  // namespace lumo
