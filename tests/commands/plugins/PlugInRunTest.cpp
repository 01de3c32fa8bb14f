// Plug-ins run in the helper program: the examples do their work, the values reach the
// plug-in, and no way of misbehaving reaches the caller's pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "TestFilters.h"
#include "commands/plugins/PlugInPicture.h"
#include "commands/plugins/PlugInRun.h"
#include "support/GuiEnvironment.h"

namespace lumo {
namespace {

using test::deliveredFilter;
using test::filterHost;
using test::testFilter;

// A 24-bit picture whose every sample differs from its neighbours'.
Bitmap gradient(int width, int height) {
  // Byte x of row y holds (7x + 13y) mod 256. For example, row 0 starts 0, 7, 14, so any change a
  // run makes shows.
  Bitmap picture(width, height, PixelFormat::ie24RGB);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 3 * width; ++x) picture.mutableScanline(y)[x] = uint8_t(x * 7 + y * 13);
  return picture;
}

// A refused start skips the wait, and the outcome is read either way; this is how start failures
// such as a missing helper reach the checks.
PlugInOutcome describe(const QString& plugIn, const QString& helper = filterHost()) {
  PlugInRun run(helper, plugIn);
  if (run.startDescribe()) run.waitForFinished();
  return run.outcome();
}

// Runs `plugIn` on `picture` (its own copy is written) and returns the outcome.
PlugInOutcome filter(const QString& plugIn, Bitmap& picture, const std::vector<double>& values) {
  // rowsOf hands the run a row view of picture; the failure tests below expect that view left
  // untouched.
  PlugInRun run(filterHost(), plugIn);
  if (run.startFilter(rowsOf(picture), values)) run.waitForFinished();
  return run.outcome();
}

TEST(PlugInRun, ExamplesDescribeThemselves) {
  const PlugInOutcome posterize = describe(deliveredFilter("posterize"));
  ASSERT_TRUE(posterize.ok());
  EXPECT_EQ(posterize.description.name, "Posterize");
  ASSERT_EQ(posterize.description.params.size(), 1u);
  EXPECT_EQ(posterize.description.params[0].name, "Levels");
  EXPECT_EQ(posterize.description.params[0].defaultValue, 4);
  const PlugInOutcome emboss = describe(deliveredFilter("emboss"));
  ASSERT_TRUE(emboss.ok());
  EXPECT_TRUE(emboss.description.params.empty());
  const PlugInOutcome tint = describe(deliveredFilter("color_tint"));
  ASSERT_TRUE(tint.ok());
  EXPECT_EQ(tint.description.params.size(), 2u);
  EXPECT_EQ(tint.description.params[0].kind, LUMORA_PARAM_COLOR);
}

TEST(PlugInRun, PosterizeKeepsTheLevelsAsked) {
  // Runs on both 24-bit and 8-bit grey. The fill covers rowBytes, but the checks read only the
  // width's samples (× 3 for RGB).
  for (const PixelFormat format : {PixelFormat::ie24RGB, PixelFormat::ie8g}) {
    Bitmap picture(64, 9, format);
    for (int y = 0; y < picture.height(); ++y)
      for (size_t x = 0; x < picture.rowBytes(); ++x) picture.mutableScanline(y)[x] = uint8_t(x * 5 + y);
    // Two levels allow only 0 and 255, and three add 128; a sample of 0 stays 0 either way.
    for (const auto& [levels, allowed] : {std::pair{2.0, std::vector<int>{0, 255}},
                                          std::pair{3.0, std::vector<int>{0, 128, 255}}}) {
      Bitmap result = picture;
      ASSERT_TRUE(filter(deliveredFilter("posterize"), result, {levels}).ok());
      const int samples = picture.width() * (format == PixelFormat::ie8g ? 1 : 3);
      for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < samples; ++x)
          ASSERT_NE(std::find(allowed.begin(), allowed.end(), result.scanline(y)[x]), allowed.end())
              << "level " << levels << " at " << x << "," << y;
      EXPECT_EQ(result.scanline(0)[0], 0);
      EXPECT_FALSE(picture.samePixels(result));
    }
  }
}

TEST(PlugInRun, EmbossLightsEdgesAndFlattensTheRest) {
  // Pixels 0 to 9 stay 0 and pixels 10 to 19 become 200 in all three channels, so the one edge
  // lies between pixels 9 and 10.
  Bitmap picture(20, 12, PixelFormat::ie24RGB);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 10; x < 20; ++x) std::memset(picture.mutableScanline(y) + 3 * x, 200, 3);
  ASSERT_TRUE(filter(deliveredFilter("emboss"), picture, {}).ok());
  EXPECT_EQ(picture.scanline(5)[3 * 3], 128);   // flat dark
  EXPECT_EQ(picture.scanline(5)[3 * 15], 128);  // flat light
  EXPECT_EQ(picture.scanline(5)[3 * 9], 255);   // the edge, lit
  EXPECT_EQ(picture.scanline(5)[3 * 9 + 2], 255);
  EXPECT_EQ(picture.scanline(5)[3 * 19], 128);  // the border repeats itself
}

TEST(PlugInRun, TintAtFullStrengthGivesTheColourOnWhite) {
  Bitmap picture(8, 8, PixelFormat::ie24RGB);
  picture.fill(255);
  // 0x3366CC is red 0x33, green 0x66 and blue 0xCC at strength 100. The bytes are stored blue
  // first, so pixel 4 reads 0xCC, 0x66, 0x33.
  ASSERT_TRUE(filter(deliveredFilter("color_tint"), picture, {0x3366CC, 100}).ok());
  EXPECT_EQ(picture.scanline(3)[3 * 4 + 0], 0xCC);  // blue
  EXPECT_EQ(picture.scanline(3)[3 * 4 + 1], 0x66);
  EXPECT_EQ(picture.scanline(3)[3 * 4 + 2], 0x33);  // red
}

TEST(PlugInRun, ValuesAndAlphaTravelBothWays) {
  Bitmap picture(16, 4, PixelFormat::ie24RGB);
  picture.addAlpha(200);
  // param_echo writes the four values as doubles over the first 32 of row 0's 48 bytes. It sets
  // the first pixel's alpha to 77 and leaves the second at 200, so both directions are checked.
  const std::vector<double> values{123, 0.75, 0, 0xABCDEF};
  ASSERT_TRUE(filter(testFilter("param_echo"), picture, values).ok());
  double echoed[4];
  std::memcpy(echoed, picture.scanline(0), sizeof echoed);
  EXPECT_EQ(std::vector<double>(echoed, echoed + 4), values);
  EXPECT_EQ(picture.alphaScanline(0)[0], 77);
  EXPECT_EQ(picture.alphaScanline(0)[1], 200);
}

TEST(PlugInRun, RowsStoredBottomUpReachThePlugInTopDown) {
  Bitmap picture(16, 4, PixelFormat::ie24RGB);
  PlugInRows rows = rowsOf(picture);
  // With a negative step, the plug-in's first row is memory row 3. The echoed 5 must land there,
  // and row 0 must stay zero.
  rows.pixels += 3 * rows.rowStep;  // the last row in memory is the picture's top
  rows.rowStep = -rows.rowStep;
  PlugInRun run(filterHost(), testFilter("param_echo"));
  ASSERT_TRUE(run.startFilter(rows, {5, 0.5, 1, 0}));
  run.waitForFinished();
  ASSERT_TRUE(run.outcome().ok());
  double first;
  std::memcpy(&first, picture.scanline(3), sizeof first);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(picture.scanline(0)[0], 0);
}

// One expected failure: the test plug-in's name, the failure kind and the detail number. The
// detail is a signal for crashes and an exit code for Ended.
struct Misbehaviour {
  const char* plugIn;
  PlugInFailure failure;
  int detail;
};

TEST(PlugInRun, NoMisbehaviourReachesTheCallersPixels) {
  const Misbehaviour cases[] = {
      {"bad_crash_on_run", PlugInFailure::Crashed, SIGSEGV},
      {"bad_crash_on_load", PlugInFailure::Crashed, SIGSEGV},
      {"bad_exit_on_run", PlugInFailure::Ended, 0},
      {"bad_exit_on_load", PlugInFailure::Ended, 3},
      {"bad_overrun", PlugInFailure::Crashed, SIGSEGV},
      {"bad_count_garbage", PlugInFailure::BadDescription, 0},
      {"bad_range_garbage", PlugInFailure::BadDescription, 0},
      {"bad_name_garbage", PlugInFailure::BadDescription, 0},
      {"bad_other_version", PlugInFailure::OtherVersion, LUMORA_FILTER_VERSION + 98},
      {"bad_fails", PlugInFailure::FilterError, 42},
      {"no_entry", PlugInFailure::NoEntry, 0},
  };
  // Each case runs on a fresh copy of one gradient. Afterwards the pixels must still match it, and
  // the failure must have a non-empty text.
  const Bitmap original = gradient(40, 30);
  for (const Misbehaviour& c : cases) {
    SCOPED_TRACE(c.plugIn);
    Bitmap picture = original;
    const PlugInOutcome outcome = filter(testFilter(c.plugIn), picture, {5});
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.detail, c.detail);
    EXPECT_TRUE(picture.samePixels(original));
    EXPECT_FALSE(plugInFailureText(outcome, testFilter(c.plugIn)).isEmpty());
  }
}

// Both runs use 40 by 30, so the second may reuse the first's shared block. An exit without
// answering must still read Ended, not the Done that posterize left behind, and leave the pixels
// untouched.
TEST(PlugInRun, AKeptBlockCarriesNoAnswerIntoTheNextRun) {
  const Bitmap original = gradient(40, 30);
  Bitmap first = original;
  ASSERT_TRUE(filter(deliveredFilter("posterize"), first, {2}).ok());
  // The same size again: the block of the run before serves, its "done" still inside.
  Bitmap second = original;
  EXPECT_EQ(filter(testFilter("bad_exit_on_run"), second, {5}).failure, PlugInFailure::Ended);
  EXPECT_TRUE(second.samePixels(original));
}

// Whatever bad_shrink does, the run must succeed: its 9 reaches row 0, and row 29's 120 bytes (40
// pixels × 3) come back unchanged.
TEST(PlugInRun, TheSharedBlockKeepsTheSizeTheEditorGaveIt) {
  const Bitmap original = gradient(40, 30);
  Bitmap picture = original;
  const PlugInOutcome outcome = filter(testFilter("bad_shrink"), picture, {5});
  ASSERT_TRUE(outcome.ok()) << int(outcome.failure) << " " << outcome.detail;
  EXPECT_EQ(picture.scanline(0)[0], 9);
  EXPECT_EQ(std::memcmp(picture.scanline(29), original.scanline(29), 120), 0);
}

// A text file and an empty file named .8bf read as NotALibrary. A missing path or a folder reads
// as MissingFile, and a missing helper reads as NoHelper, whose text still names the plug-in.
TEST(PlugInRun, FilesThatAreNoPlugInsAreReported) {
  QTemporaryDir folder;
  const QString text = folder.filePath("notes.8bf");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("These are notes, not a plug-in.\n");
  file.close();
  const QString empty = folder.filePath("empty.8bf");
  QFile(empty).open(QIODevice::WriteOnly);
  EXPECT_EQ(describe(text).failure, PlugInFailure::NotALibrary);
  EXPECT_EQ(describe(empty).failure, PlugInFailure::NotALibrary);
  EXPECT_EQ(describe(folder.filePath("missing.8bf")).failure, PlugInFailure::MissingFile);
  EXPECT_EQ(describe(folder.path()).failure, PlugInFailure::MissingFile);
  const PlugInOutcome noHelper = describe(deliveredFilter("emboss"), folder.filePath("no-such-host"));
  EXPECT_EQ(noHelper.failure, PlugInFailure::NoHelper);
  EXPECT_TRUE(plugInFailureText(noHelper, deliveredFilter("emboss")).contains("emboss.8bf"));
}

TEST(PlugInRun, AHangingPlugInReportsProgressAndEndsWhenCancelled) {
  const Bitmap original = gradient(40, 30);
  Bitmap picture = original;
  PlugInRun run(filterHost(), testFilter("bad_hang"));
  ASSERT_TRUE(run.startFilter(rowsOf(picture), {5}));
  // Waits up to 500 × 10 ms for bad_hang to report 50.
  for (int i = 0; i < 500 && run.progress() != 50; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(run.progress(), 50);
  EXPECT_TRUE(run.isRunning());
  int finished = 0;
  // Connected after the start, so only the emission caused by cancel is counted.
  QObject::connect(&run, &PlugInRun::finished, [&] { ++finished; });
  // cancel must end the run before it returns and emit finished exactly once. The outcome must be
  // Cancelled, which has an empty failure text.
  run.cancel();
  EXPECT_FALSE(run.isRunning());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(run.outcome().failure, PlugInFailure::Cancelled);
  EXPECT_TRUE(plugInFailureText(run.outcome(), run.plugIn()).isEmpty());
  EXPECT_TRUE(picture.samePixels(original));
}

TEST(PlugInRun, WorksForAnEditorStartedWithoutStandardInput) {
  const int saved = dup(0);
  // With 0 closed, the next descriptor opened takes 0.
  close(0);  // the shared block now gets descriptor 0
  Bitmap picture = gradient(30, 20);
  const PlugInOutcome outcome = filter(deliveredFilter("posterize"), picture, {2});
  // Descriptor 0 is put back before any check, so a failure does not leave it closed.
  dup2(saved, 0);
  close(saved);
  EXPECT_TRUE(outcome.ok());
  // Posterize with two levels leaves only 0 or 255.
  EXPECT_TRUE(picture.scanline(10)[10] == 0 || picture.scanline(10)[10] == 255);
}

TEST(PlugInRun, TheEndIsNoticedByTheEventLoop) {
  Bitmap picture = gradient(30, 20);
  PlugInRun run(filterHost(), deliveredFilter("posterize"));
  QEventLoop loop;
  QObject::connect(&run, &PlugInRun::finished, &loop, &QEventLoop::quit);
  // The end is seen only through finished in a running loop; the timer caps the wait at 20
  // seconds.
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  ASSERT_TRUE(run.startFilter(rowsOf(picture), {2}));
  loop.exec();
  EXPECT_TRUE(run.outcome().ok());
  EXPECT_TRUE(picture.scanline(10)[10] == 0 || picture.scanline(10)[10] == 255);
}

}  // namespace
}  // namespace lumo
