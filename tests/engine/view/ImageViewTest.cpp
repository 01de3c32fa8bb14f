// Zoom, fit, scroll, wheel and rulers of the version view.
#include <gtest/gtest.h>

#include <array>

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QSignalSpy>
#include <QWheelEvent>

#include "support/WidgetEnvironment.h"
#include "ViewFixture.h"
#include "ViewTestPictures.h"
#include "engine/view/ImageView.h"
#include "engine/view/RulerBand.h"

namespace lumo {
namespace {

using ImageViewTest = ViewFixture;

// The scroll bars start always on, and the zoom starts at 100.
TEST_F(ImageViewTest, DefaultsOfAVersionView) {
  ImageView v;
  EXPECT_EQ(v.focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(v.frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(v.scrollBarsAlwaysVisible());
  EXPECT_EQ(v.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_DOUBLE_EQ(v.zoom(), 100);
  EXPECT_FALSE(v.rulersVisible());
  EXPECT_EQ(v.layers(), nullptr);
  // Turning off always-visible scroll bars switches them back to as needed.
  v.setScrollBarsAlwaysVisible(false);
  EXPECT_EQ(v.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// The checks assume the fixture's view is 300 by 200. Fit takes the smaller ratio: 1200x100 gives
// min(0.25, 2), which is 25%, and 100x1000 gives min(3, 0.2), which is 20%. 60x20 gives min(5,
// 10), which is 500%.
TEST_F(ImageViewTest, FitShowsWideAndTallPicturesWholeAndCentred) {
  struct Case {
    QSize picture;
    double zoom;
  } cases[] = {{{1200, 100}, 25}, {{100, 1000}, 20}, {{60, 20}, 500}};  // the last is enlarged
  for (const Case& c : cases) {
    makeView(c.picture);
    QSignalSpy zoomed(view.get(), &ImageView::zoomChanged);
    view->fit();
    EXPECT_DOUBLE_EQ(view->zoom(), c.zoom) << c.picture.width();
    // A single fit emits zoomChanged exactly once, carrying the new zoom.
    ASSERT_EQ(zoomed.count(), 1);
    EXPECT_DOUBLE_EQ(zoomed.at(0).at(0).toDouble(), c.zoom);
    const QPointF topLeft = view->imageToView(QPointF(0, 0));
    const QPointF bottomRight = view->imageToView(QPointF(c.picture.width(), c.picture.height()));
    // Centred means the gap before the picture matches the gap after it, within a pixel.
    EXPECT_NEAR(topLeft.x(), 300 - bottomRight.x(), 1.0);
    EXPECT_NEAR(topLeft.y(), 200 - bottomRight.y(), 1.0);
    EXPECT_TRUE(QRectF(0, 0, 300, 200).adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(topLeft, bottomRight)));
    EXPECT_EQ(view->visibleImageRect(), QRect(QPoint(0, 0), c.picture));
  }
}

TEST_F(ImageViewTest, AutoShrinkFitsOnlyPicturesLargerThanTheView) {
  // 900x400 in 300x200 shrinks to min(1/3, 1/2). 200x100 already fits and shows at 100%, despite
  // the earlier setZoom(250).
  for (auto [picture, zoom] : {std::pair(QSize(900, 400), 100.0 / 3), std::pair(QSize(200, 100), 100.0)}) {
    stack = patternStack(picture);
    ImageView v;
    // With the scroll bars off, the viewport is the full 300 by 200.
    v.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v.setZoom(250);
    v.setAutoShrink(true);
    v.resize(300, 200);  // the size arrives after the picture, as in a new tab
    v.setLayers(&stack);
    v.show();
    EXPECT_NEAR(v.zoom(), zoom, 1e-9) << picture.width();
  }
}

TEST_F(ImageViewTest, AnAutomaticFitFollowsTheViewUntilTheUserZooms) {
  stack = patternStack(QSize(900, 400));
  ImageView v;
  v.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v.setAutoShrink(true);
  v.resize(90, 40);  // a window still being laid out
  v.setLayers(&stack);
  v.show();
  // 900x400 in 90x40 is min(0.1, 0.1), which is 10%. At 600x400 it becomes min(2/3, 1).
  EXPECT_NEAR(v.zoom(), 10, 1e-9);
  v.resize(600, 400);
  // Flushing posted events lets the view react to the resize before the check.
  QCoreApplication::sendPostedEvents();
  EXPECT_NEAR(v.zoom(), 200.0 / 3, 1e-9);
  // A zoom set by hand stops the view from refitting on later resizes.
  v.setZoom(50);
  v.resize(300, 200);
  QCoreApplication::sendPostedEvents();
  EXPECT_DOUBLE_EQ(v.zoom(), 50);
}

TEST_F(ImageViewTest, AutoFitFitsEveryPictureAndFollowsTheView) {
  for (auto [picture, zoom] : {std::pair(QSize(900, 400), 100.0 / 3), std::pair(QSize(60, 20), 500.0)}) {
    stack = patternStack(picture);
    ImageView v;
    v.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v.setAutoFit(true);
    v.resize(300, 200);
    v.setLayers(&stack);
    v.show();
    EXPECT_NEAR(v.zoom(), zoom, 1e-9) << picture.width();
    // Doubling both sides of the view doubles the fitted zoom of either picture.
    v.resize(600, 400);
    QCoreApplication::sendPostedEvents();
    EXPECT_NEAR(v.zoom(), 2 * zoom, 1e-9) << picture.width();
  }
}

TEST_F(ImageViewTest, ThePreviousPictureLeavesTheScreenWhenNothingIsShown) {
  makeView(QSize(300, 200));
  view->setAutoFit(true);
  // Waiting for exposure makes sure the picture was painted before it is captured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  QCoreApplication::processEvents();
  const QImage shown = screenPixels(*view->viewport());
  view->setLayers(nullptr);
  QCoreApplication::processEvents();
  EXPECT_GT(maxDifference(screenPixels(*view->viewport()), shown), 0);
}

TEST_F(ImageViewTest, SetZoomKeepsTheCentreAndZoomAtKeepsThePointUnderTheMouse) {
  makeView(QSize(2000, 1500));
  view->setZoom(100);
  view->horizontalScrollBar()->setValue(700);
  view->verticalScrollBar()->setValue(400);
  const QPoint centre(150, 100);
  const QPointF atCentre = view->viewToImage(centre);
  // At 100%, scrolled to (700, 400), the viewport centre (150, 100) maps to image point (850,
  // 500).
  EXPECT_EQ(atCentre, QPointF(850, 500));
  for (double zoom : {250.0, 37.5, 100.0}) {
    view->setZoom(zoom);
    EXPECT_DOUBLE_EQ(view->zoom(), zoom);
    // 100 / zoom is one screen pixel measured in image pixels.
    expectNear(view->viewToImage(centre), atCentre, 100 / zoom);
  }
  for (QPoint mouse : {QPoint(10, 20), QPoint(290, 190), QPoint(77, 150)}) {
    const QPointF under = view->viewToImage(mouse);
    view->zoomAt(view->zoom() * 3, mouse);
    expectNear(view->viewToImage(mouse), under, 100 / view->zoom());
    view->zoomAt(view->zoom() / 3, mouse);
    expectNear(view->viewToImage(mouse), under, 100 / view->zoom());
  }
  // Out-of-range zooms are clamped to the view's limits.
  view->setZoom(1e9);
  EXPECT_DOUBLE_EQ(view->zoom(), ImageView::kMaxZoom);
  view->setZoom(0);
  EXPECT_DOUBLE_EQ(view->zoom(), ImageView::kMinZoom);
}

TEST_F(ImageViewTest, WheelZoomsAboutTheMouseInTheChosenDirection) {
  makeView(QSize(2000, 1500));
  for (bool inverted : {false, true}) {
    view->setWheelZoomInverted(inverted);
    view->setZoom(100);
    view->horizontalScrollBar()->setValue(500);
    view->verticalScrollBar()->setValue(400);
    QSignalSpy zoomed(view.get(), &ImageView::zoomChanged);
    const QPoint mouse(60, 140);
    const QPointF under = view->viewToImage(mouse);
    // A vertical angle delta of 120 is one notch forward.
    QWheelEvent forward(QPointF(mouse), QPointF(view->viewport()->mapToGlobal(mouse)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &forward);
    // One notch multiplies the zoom by kWheelStep, or divides by it when inverted.
    EXPECT_NEAR(view->zoom(), inverted ? 100 / ImageView::kWheelStep : 100 * ImageView::kWheelStep, 1e-9);
    EXPECT_EQ(zoomed.count(), 1);
    expectNear(view->viewToImage(mouse), under, 100 / view->zoom());
  }
}

TEST_F(ImageViewTest, ScrollingReportsTheViewChangeAndMovesTheVisiblePart) {
  makeView(QSize(2000, 1500));
  QSignalSpy changed(view.get(), &ImageView::viewChanged);
  view->horizontalScrollBar()->setValue(120);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), ImageView::ViewScrolled);
  // At 100%, scrolling 120 moves the visible rectangle 120 image pixels right.
  EXPECT_EQ(view->visibleImageRect(), QRect(120, 0, 300, 200));
}

TEST_F(ImageViewTest, RulersTakeTwentySevenPixelsAndFollowTheScroll) {
  makeView(QSize(2000, 1500));
  const QImage plain = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  view->setRulers(true);
  EXPECT_TRUE(view->rulersVisible());
  // The rulers take 27 pixels on the left and on top, leaving 273 by 173 for the picture.
  EXPECT_EQ(view->viewport()->geometry(), QRect(27, 27, 273, 173));
  const QImage ruled = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // The picture starts after the rulers.
  EXPECT_EQ(maxDifference(ruled.copy(27, 27, 273, 173), plain.copy(0, 0, 273, 173)), 0);
  auto* top = view->findChildren<RulerBand*>().value(0);
  ASSERT_NE(top, nullptr);
  const QImage before = top->grab().toImage();
  view->horizontalScrollBar()->setValue(137);
  const QImage after = top->grab().toImage();
  EXPECT_GT(maxDifference(before, after), 0);
  // The same as a view that was at that place from the start.
  ImageView fresh;
  fresh.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fresh.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fresh.resize(300, 200);
  fresh.setRulers(true);
  fresh.setLayers(&stack);
  fresh.show();
  fresh.horizontalScrollBar()->setValue(137);
  EXPECT_EQ(maxDifference(fresh.findChildren<RulerBand*>().value(0)->grab().toImage(), after), 0);
  view->setRulers(false);
  EXPECT_EQ(view->viewport()->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(ImageViewTest, ReducingTheLayersReportsProgressOnce) {
  makeView(QSize(1600, 1200));
  stack.add(patternLayer(QRect(0, 0, 1600, 1200), 1));
  QSignalSpy progress(view.get(), &ImageView::progress), finished(view.get(), &ImageView::finishWork);
  view->setZoom(20);
  // At zoom 20 each of the two layers reports progress, the last report is 100, and finishWork
  // comes once.
  ASSERT_EQ(progress.count(), 2);  // one per layer
  EXPECT_EQ(progress.at(1).at(0).toInt(), 100);
  EXPECT_EQ(finished.count(), 1);
  view->setZoom(22);  // the same levels serve
  EXPECT_EQ(progress.count(), 2);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(ImageViewTest, AQuarterTurnMovesEveryPixelAndFitsAgain) {
  makeView(QSize(600, 400));
  view->setAutoShrink(true);
  const Bitmap before = stack.background()->bitmap;
  // Each pixel is read as three bytes starting at x * 3.
  auto pixel = [](const Bitmap& b, int x, int y) {
    const uint8_t* p = b.scanline(y) + x * 3;
    return std::array<uint8_t, 3>{p[0], p[1], p[2]};
  };
  view->rotate90(true);
  const Bitmap& turned = stack.background()->bitmap;
  ASSERT_EQ(QSize(turned.width(), turned.height()), QSize(400, 600));
  EXPECT_EQ(stack.background()->rect(), QRectF(0, 0, 400, 600));
  // Clockwise: the top-left corner goes to the top right, the bottom left to the top left.
  EXPECT_EQ(pixel(turned, 399, 0), pixel(before, 0, 0));
  EXPECT_EQ(pixel(turned, 0, 0), pixel(before, 0, 399));
  EXPECT_EQ(pixel(turned, 10, 20), pixel(before, 20, 389));
  // The 400x600 result is refitted by autoShrink to min(300/400, 200/600), which is 1/3.
  EXPECT_NEAR(view->zoom(), 100.0 * 200 / 600, 1e-9);  // fitted to the view's height
  view->rotate90(false);
  EXPECT_TRUE(stack.background()->bitmap.samePixels(before));
}

// The step is the smallest round step whose screen spacing, step times scale, reaches the gap. At
// scale 1, 50 reaches a gap of 50 but 51 needs 100. At scale 40, 1 gives only 40, so 2 (80) is
// chosen. Every expected step is 1, 2 or 5 times a power of ten.
TEST(RulerBand, NumberedTicksAreTheSmallestRoundStepThatLeavesRoom) {
  struct Case {
    double scale;
    int gap, step;
  } cases[] = {{1, 50, 50}, {1, 51, 100}, {0.1, 50, 500}, {10, 50, 5}, {40, 50, 2}, {100, 50, 1}, {0.0001, 50, 500000}};
  for (const Case& c : cases) EXPECT_EQ(RulerBand::majorStep(c.scale, c.gap), c.step) << c.scale;
}

}  // namespace
}  // namespace lumo
