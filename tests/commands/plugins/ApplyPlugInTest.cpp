// A plug-in applied to a layer's pixels: whole or within a selection, in every pixel
// format, refused on a picture of one pixel, cancelled, or failing with a message that
// names it, and never touching the pixels handed in.
#include <QDialog>
#include <QProgressBar>
#include <cstring>

#include "PlugInFixture.h"
#include "commands/plugins/ApplyPlugIn.h"
#include "commands/plugins/PlugInDialog.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/selection/SelectionMask.h"
#include "engine/widgets/ParamControls.h"

namespace lumo::test {
namespace {

// Each byte is x * 7 + y * 13 wrapped to 8 bits, with x running over the 3 * width bytes, so the
// three channels of a pixel differ.
Bitmap gradient(int width, int height) {
  Bitmap picture(width, height, PixelFormat::ie24RGB);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 3 * width; ++x) picture.mutableScanline(y)[x] = uint8_t(x * 7 + y * 13);
  return picture;
}

// Sets the first setting of a plug-in's dialog (a number).
std::function<void(QDialog&)> firstSetting(double value) {
  // Assumes the dialog is a PlugInDialog whose first control is a NumberControl.
  return [value](QDialog& dialog) {
    static_cast<NumberControl*>(static_cast<PlugInDialog&>(dialog).control(0))->setValue(value);
  };
}

// Checks each byte of the area, 3 per pixel in 24-bit RGB, against the allowed levels; the right
// and bottom edges are inclusive.
bool onlyLevels(const Bitmap& picture, const QRect& area, std::initializer_list<int> levels) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = 3 * area.left(); x < 3 * (area.right() + 1); ++x)
      if (std::find(levels.begin(), levels.end(), picture.scanline(y)[x]) == levels.end()) return false;
  return true;
}

TEST_F(PlugInTest, PosterizesTheWholeBitmapWithTheLevelsChosen) {
  const Bitmap original = gradient(60, 40);
  // With 2 levels, posterize leaves every byte at 0 or 255, and the source bitmap must stay
  // unchanged.
  acceptNextDialog(firstSetting(2));
  const PlugInResult result = applyPlugIn(original, nullptr, deliveredFilter("posterize"), nullptr, host_);
  ASSERT_TRUE(result.changed) << result.error.toStdString();
  EXPECT_TRUE(result.error.isEmpty());
  EXPECT_EQ(prompter_.dialogsShown, QStringList{"PlugInDialog"});
  EXPECT_EQ(result.bitmap.format(), PixelFormat::ie24RGB);
  EXPECT_TRUE(onlyLevels(result.bitmap, QRect(0, 0, 60, 40), {0, 255}));
  EXPECT_TRUE(original.samePixels(gradient(60, 40)));
}

TEST_F(PlugInTest, WithinASelectionOnlyTheSelectedPixelsChangeByTheirCoverage) {
  const Bitmap original = gradient(60, 40);
  SelectionMask mask(60, 40);
  mask.addRect(QRect(10, 8, 20, 15));
  // Coverage 128 out of 255 sets up a partial blend at one pixel.
  mask.mutableRow(25)[40] = 128;  // a partly selected pixel outside the rectangle
  acceptNextDialog(firstSetting(2));
  const PlugInResult result = applyPlugIn(original, &mask, deliveredFilter("posterize"), nullptr, host_);
  ASSERT_TRUE(result.changed) << result.error.toStdString();
  EXPECT_TRUE(onlyLevels(result.bitmap, QRect(10, 8, 20, 15), {0, 255}));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      // Every pixel outside the rectangle and the partial pixel must come back byte for byte.
      if (QRect(10, 8, 20, 15).contains(x, y) || (x == 40 && y == 25)) continue;
      ASSERT_EQ(std::memcmp(result.bitmap.scanline(y) + 3 * x, original.scanline(y) + 3 * x, 3), 0) << x << "," << y;
    }
  for (int c = 0; c < 3; ++c) {
    // The result is (before * 127 + posterized * 128 + 127) / 255; for example, before 100 gives
    // posterized 0 and 12827 / 255 = 50.
    const int before = original.scanline(25)[3 * 40 + c], posterized = before < 128 ? 0 : 255;
    EXPECT_EQ(result.bitmap.scanline(25)[3 * 40 + c], (before * 127 + posterized * 128 + 127) / 255);
  }
}

TEST_F(PlugInTest, EveryPixelFormatComesBackInItsOwn) {
  struct Case {
    PixelFormat format;
    const char* plugIn;
    PixelFormat after;
  };
  // Palette input comes back as 24-bit RGB, and so does 16-bit grey through color_tint; emboss
  // keeps 16-bit grey.
  const Case cases[] = {
      {PixelFormat::ie8g, "posterize", PixelFormat::ie8g},    {PixelFormat::ie32RGB, "posterize", PixelFormat::ie32RGB},
      {PixelFormat::ie48RGB, "posterize", PixelFormat::ie48RGB}, {PixelFormat::ie8p, "posterize", PixelFormat::ie24RGB},
      {PixelFormat::ie8g, "color_tint", PixelFormat::ie8g},   {PixelFormat::ie16g, "color_tint", PixelFormat::ie24RGB},
      {PixelFormat::ie16g, "emboss", PixelFormat::ie16g},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << pixelFormatName(c.format) << " " << c.plugIn);
    Bitmap original = convertPixelFormat(gradient(30, 20), c.format);
    original.addAlpha(180);
    // Only emboss is opened without a settings answer queued.
    if (std::strcmp(c.plugIn, "emboss") != 0) acceptNextDialog();
    const PlugInResult result = applyPlugIn(original, nullptr, deliveredFilter(c.plugIn), nullptr, host_);
    ASSERT_TRUE(result.changed) << result.error.toStdString();
    EXPECT_EQ(result.bitmap.format(), c.after);
    EXPECT_EQ(result.bitmap.width(), 30);
    ASSERT_TRUE(result.bitmap.hasAlpha());
    // The alpha of 180 added before the run must survive in the result.
    EXPECT_EQ(result.bitmap.alphaScanline(7)[9], 180);
    EXPECT_FALSE(convertToRGB24(result.bitmap).samePixels(convertToRGB24(original)));
  }
}

TEST_F(PlugInTest, APictureOfOnePixelInWidthOrHeightIsRefused) {
  const Bitmap wide = gradient(10, 1), high = gradient(1, 10), big = gradient(20, 20);
  SelectionMask column(20, 20), outside(20, 20);
  column.addRect(QRect(5, 0, 1, 20));
  // A 10x1 picture, a 1x10 picture and a one-pixel-wide selection column are all refused as
  // TooSmall, with the file named and the source pixels handed back unshared copies avoided.
  for (const auto& [bitmap, mask] : {std::pair{&wide, (SelectionMask*)nullptr}, std::pair{&high, (SelectionMask*)nullptr},
                                     std::pair{&big, &column}}) {
    const PlugInResult result = applyPlugIn(*bitmap, mask, testFilter("bad_crash_on_load"), nullptr, host_);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.outcome.failure, PlugInFailure::TooSmall);
    EXPECT_TRUE(result.error.contains("bad_crash_on_load.8bf")) << result.error.toStdString();
    EXPECT_TRUE(result.bitmap.sharesPixelsWith(*bitmap));
  }
  // A selection that misses the layer: nothing to do, and nothing to tell.
  const PlugInResult missed = applyPlugIn(big, &outside, testFilter("bad_crash_on_load"), nullptr, host_);
  EXPECT_FALSE(missed.changed);
  EXPECT_TRUE(missed.error.isEmpty());
  // No dialog was shown by any of the four calls, so the size check comes before the settings.
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());
}

TEST_F(PlugInTest, CancellingTheSettingsChangesNothingAndTellsNothing) {
  const Bitmap original = gradient(30, 20);
  // No answer is queued, so the settings dialog is shown and the run ends as Cancelled, with no
  // error text.
  const PlugInResult result = applyPlugIn(original, nullptr, deliveredFilter("posterize"), nullptr, host_);
  EXPECT_EQ(prompter_.dialogsShown, QStringList{"PlugInDialog"});
  EXPECT_FALSE(result.changed);
  EXPECT_EQ(result.outcome.failure, PlugInFailure::Cancelled);
  EXPECT_TRUE(result.error.isEmpty());
  EXPECT_TRUE(result.bitmap.sharesPixelsWith(original));
}

TEST_F(PlugInTest, AFailingPlugInIsNamedWithTheReason) {
  // Each pair gives a test plug-in and the words its error must contain.
  const std::pair<const char*, const char*> cases[] = {
      {"bad_crash_on_run", "It crashed"},      {"bad_crash_on_load", "It crashed"},
      {"bad_exit_on_run", "without finishing"}, {"bad_overrun", "It crashed"},
      {"bad_other_version", "version 99"},     {"bad_fails", "error 42"},
      {"no_entry", "no filter entry point"},   {"bad_count_garbage", "describes its settings wrongly"},
  };
  const Bitmap original = gradient(30, 20);
  for (const auto& [plugIn, reason] : cases) {
    SCOPED_TRACE(plugIn);
    // The queue is cleared each time so that an answer left unused by a plug-in that failed before
    // its settings does not reach the next one.
    prompter_.dialogs.clear();
    acceptNextDialog();  // for those that get as far as their settings
    const PlugInResult result = applyPlugIn(original, nullptr, testFilter(plugIn), nullptr, host_);
    EXPECT_FALSE(result.changed);
    EXPECT_TRUE(result.bitmap.sharesPixelsWith(original));
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("The filter plug-in \"%1.8bf\" did not run.").arg(plugIn)))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(reason)) << result.error.toStdString();
  }
  // None of the failing runs altered the source bitmap.
  EXPECT_TRUE(original.samePixels(gradient(30, 20)));
}

TEST_F(PlugInTest, ALongRunShowsItsProgressAndCanBeCancelled) {
  const Bitmap original = gradient(30, 20);
  acceptNextDialog();
  int shownProgress = -1;
  // The wait dialog's handler polls until the bar shows 50, records it, then rejects, which
  // cancels the hanging run.
  prompter_.dialogs.push_back([&](QDialog& wait) {
    auto* bar = wait.findChild<QProgressBar*>("pbFilterProgress");
    processEventsUntil([&] { return bar->value() == 50; });
    shownProgress = bar->value();
    return int(QDialog::Rejected);
  });
  const PlugInResult result = applyPlugIn(original, nullptr, testFilter("bad_hang"), nullptr, host_);
  EXPECT_EQ(prompter_.dialogsShown, QStringList({"PlugInDialog", "PlugInWaitDialog"}));
  EXPECT_EQ(shownProgress, 50);
  EXPECT_FALSE(result.changed);
  EXPECT_EQ(result.outcome.failure, PlugInFailure::Cancelled);
  EXPECT_TRUE(result.error.isEmpty());
  EXPECT_TRUE(result.bitmap.sharesPixelsWith(original));
}

TEST_F(PlugInTest, APlugInWithoutSettingsRunsWithoutADialog) {
  const Bitmap original = gradient(30, 20);
  const PlugInResult result = applyPlugIn(original, nullptr, deliveredFilter("emboss"), nullptr, host_);
  ASSERT_TRUE(result.changed) << result.error.toStdString();
  EXPECT_TRUE(prompter_.dialogsShown.isEmpty());
  const uint8_t* pixel = result.bitmap.scanline(10) + 3 * 10;
  // Emboss, run with no dialog, gives a grey pixel with all three channels equal.
  EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]);  // grey relief
}

TEST_F(PlugInTest, TheSettingsLastConfirmedOpenTheNextDialog) {
  const Bitmap original = gradient(30, 20);
  acceptNextDialog(firstSetting(9));
  ASSERT_TRUE(applyPlugIn(original, nullptr, deliveredFilter("posterize"), nullptr, host_).changed);
  double reopened = 0;
  // The second dialog reopens with the 9 confirmed in the first run.
  acceptNextDialog([&](QDialog& dialog) { reopened = static_cast<PlugInDialog&>(dialog).values().at(0); });
  ASSERT_TRUE(applyPlugIn(original, nullptr, deliveredFilter("posterize"), nullptr, host_).changed);
  EXPECT_EQ(reopened, 9);
}

TEST_F(PlugInTest, TheOrientationSaysWhichRowInMemoryIsTheTop) {
  for (const int orientation : {1, 0}) {
    SCOPED_TRACE(orientation);
    host_.pspiSetImageOrientation(orientation);
    acceptNextDialog(firstSetting(321));
    // param_echo is given the setting 321 through the dialog.
    const PlugInResult result = applyPlugIn(Bitmap(16, 6, PixelFormat::ie24RGB), nullptr, testFilter("param_echo"),
                                            nullptr, host_);
    ASSERT_TRUE(result.changed) << result.error.toStdString();
    double count = 0;
    // The 8-byte double is read from row 0 when the orientation is 1 and from row 5, the last of
    // the 6 rows, when it is 0.
    std::memcpy(&count, result.bitmap.scanline(orientation == 1 ? 0 : 5), sizeof count);
    EXPECT_EQ(count, 321);
  }
}

}  // namespace
}  // namespace lumo::test
