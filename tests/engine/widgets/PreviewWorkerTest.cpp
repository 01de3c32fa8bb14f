/*
 * Tests the background preview worker, the helpers that reduce a picture and its selection, and
 * the preview window. Each start hands the worker an effect, a source bitmap, an optional shared
 * selection and a display size, and returns a job number. The finished signal carries that number
 * with an outcome holding the full result, a display-sized copy and a failure flag. Only the
 * newest job is ever delivered, and a cancelled job delivers nothing.
 */
#include <QSemaphore>
#include <QSignalSpy>

#include "PreviewsFixture.h"
#include "engine/effects/ApplyEffect.h"
#include "engine/view/ImageView.h"
#include "engine/widgets/ImagePreviewWindow.h"
#include "engine/widgets/PreviewImages.h"

namespace lumo {
namespace {

using testing::effectOf;
using testing::testPicture;
using testing::waitFor;

// A job that finishes after a newer one started is never delivered, even when it took
// no notice of being cancelled.
TEST(PreviewWorker, DeliversOnlyTheNewestJob) {
  QSemaphore release;
  const Bitmap slowResult = testPicture(8, 8, 1), quickResult = testPicture(8, 8, 2);
  // The injected effect function replaces the real one: the first job's effect has kind 1 and
  // blocks on the semaphore until released, so it can only finish after the second job has
  // started.
  PreviewWorker worker(nullptr, [&](const ImageEffect& e, const Bitmap&, const SelectionMask*, const std::atomic<bool>*) {
    if (e.kind == 1) {
      release.acquire();  // deaf to the cancel flag
      return slowResult;
    }
    return quickResult;
  });
  std::vector<std::pair<quint64, Bitmap>> delivered;
  QObject::connect(&worker, &PreviewWorker::finished,
                   [&](quint64 job, const PreviewOutcome& outcome) { delivered.emplace_back(job, outcome.full); });
  const Bitmap source = testPicture(8, 8);
  worker.start(effectOf("1/1/10/0"), source, nullptr, {8, 8});
  // The sleep lets the slow job enter the function before the second start, so the case covers a
  // job already running rather than one dropped before it began.
  QThread::msleep(50);  // the slow job runs
  const quint64 quick = worker.start(effectOf("12/1/2/1/1/1"), source, nullptr, {8, 8});
  release.release();
  ASSERT_TRUE(waitFor([&] { return !worker.busy(); }));
  // Results from the worker thread arrive through the event loop, so the wait and processEvents
  // give a stale result its chance to show up before the count is checked.
  QThread::msleep(100);
  QCoreApplication::processEvents();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].first, quick);
  EXPECT_TRUE(delivered[0].second.samePixels(quickResult));
}

TEST(PreviewWorker, ReducesTheResultForDisplayAndReportsFailures) {
  PreviewWorker worker;
  PreviewOutcome got;
  QObject::connect(&worker, &PreviewWorker::finished, [&](quint64, const PreviewOutcome& o) { got = o; });
  const Bitmap source = testPicture(400, 200);
  SelectionMask mask(400, 200);
  mask.addRect(QRect(0, 0, 200, 200));
  auto within = std::make_shared<const SelectionMask>(mask);
  worker.start(effectOf("13/1/200/3/0"), source, within, {100, 100});
  ASSERT_TRUE(waitFor([&] { return !worker.busy(); }));
  EXPECT_FALSE(got.failed);
  EXPECT_TRUE(got.full.samePixels(applyEffect(effectOf("13/1/200/3/0"), source, &mask)));
  // The 400 x 200 result fitted into 100 x 100 scales by 0.25 and gives 100 x 50.
  EXPECT_EQ(got.display.width(), 100);
  EXPECT_EQ(got.display.height(), 50);

  worker.start(effectOf("14/1/100000/100000/0/9/0"), source, nullptr, {100, 100});
  ASSERT_TRUE(waitFor([&] { return !worker.busy(); }));
  EXPECT_TRUE(got.failed);

  // Cancelled: nothing arrives.
  got = {};
  worker.start(effectOf("20/1/0/50"), source, nullptr, {100, 100});
  worker.cancel();
  EXPECT_FALSE(worker.busy());
  // If the cancelled job still reported, its outcome would arrive during this wait; afterwards the
  // outcome must still be empty and not failed.
  QThread::msleep(200);
  QCoreApplication::processEvents();
  EXPECT_TRUE(got.full.isNull());
  EXPECT_FALSE(got.failed);
}

TEST(PreviewImages, ReduceAPictureAndItsSelectionAlike) {
  EXPECT_EQ(fittedSize({2400, 1500}, {600, 600}), QSize(600, 375));
  EXPECT_EQ(fittedSize({300, 200}, {600, 600}), QSize(300, 200));  // never enlarged
  EXPECT_EQ(fittedSize({5000, 1}, {100, 100}), QSize(100, 1));
  const Bitmap picture = testPicture(400, 300);
  EXPECT_TRUE(reducedPicture(picture, {500, 500}).sharesPixelsWith(picture));
  const Bitmap reduced = reducedPicture(picture, {100, 100});
  EXPECT_EQ(reduced.width(), 100);
  EXPECT_EQ(reduced.height(), 75);
  EXPECT_FALSE(reduced.hasAlpha());

  // The left half selected, with a mask smaller than the picture (after a crop): the
  // pixels beyond the mask are not selected.
  SelectionMask mask(300, 300);
  mask.addRect(QRect(0, 0, 200, 300));
  // The 300-wide mask on a 400-wide picture is reduced by four: selected columns 0 to 199 become 0
  // to 49, while columns from 50 on are either unselected or beyond the mask, so they read 0.
  const SelectionMask small = reducedSelection(mask, {400, 300}, {100, 75});
  EXPECT_EQ(small.at(10, 30), 255);
  EXPECT_EQ(small.at(49, 30), 255);
  EXPECT_EQ(small.at(50, 30), 0);
  EXPECT_EQ(small.at(90, 30), 0);
  SelectionMask half(4, 1);
  half.addRect(QRect(0, 0, 1, 1));
  // One selected pixel out of a pair averages to half coverage, 255 / 2 rounded to 128.
  EXPECT_EQ(reducedSelection(half, {4, 1}, {2, 1}).at(0, 0), 128);
}

TEST(ImagePreviewWindow, ShowsOnePictureUnderItsCaption) {
  ImagePreviewWindow window;
  EXPECT_EQ(window.objectName(), "ImagePreviewWindow");
  const Bitmap picture = testPicture(320, 200, 4);
  window.showImage(picture, "Effects Preview");
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.windowTitle(), "Effects Preview");
  EXPECT_TRUE(window.image().samePixels(picture));
  ASSERT_NE(window.view()->layers(), nullptr);
  EXPECT_EQ(window.view()->layers()->count(), 1);
  // Another picture replaces it.
  window.showImage(testPicture(50, 40), "Effects Preview");
  EXPECT_EQ(window.image().width(), 50);
  EXPECT_EQ(window.view()->layers()->count(), 1);
}

}  // namespace
}  // namespace lumo
