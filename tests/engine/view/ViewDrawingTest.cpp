// What the version view draws: chessboard, outer colour, zoomed and reduced pictures,
// colour management, and that changes and scrolls never leave old pixels on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <QColorSpace>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "ViewTestPictures.h"
#include "engine/io/ColorProfile.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Compositor.h"
#include "engine/render/VectorRaster.h"
#include "engine/selection/SelectionMask.h"
#include "engine/view/ImageView.h"
#include "engine/view/ReducedLevels.h"

namespace lumo {
namespace {

// A view of `stack` whose viewport is exactly `area`, shown on the offscreen screen.
std::unique_ptr<ImageView> shownView(LayerStack& stack, QSize area, double zoom, ResampleFilter filter,
                                     bool delayed = false) {
  auto view = std::make_unique<ImageView>();
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setZoomFilter(filter, delayed);
  view->resize(area);
  view->setLayers(&stack);
  view->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->setZoom(zoom);
  return view;
}

// Lets queued paints reach the screen.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QRgb pixelAt(const QImage& image, QPoint p) { return image.pixel(p); }

TEST(ViewDrawing, ChessboardBehindTransparencyPictureColourAndOuterColourAround) {
  LayerStack stack;
  stack.add(solidLayer(QRect(0, 0, 100, 60), qRgba(0, 0, 0, 0)));
  stack.add(solidLayer(QRect(0, 0, 50, 60), qRgb(200, 30, 40)));
  auto view = shownView(stack, QSize(300, 200), 100, ResampleFilter::rfNone);
  view->setBackgroundOuter(QColor(0x20, 0x22, 0x24));
  const QImage shown = viewportPixels(*view);
  const QPoint corner(100, 70);  // the picture, centred
  EXPECT_EQ(view->imageToView(QPointF(0, 0)), QPointF(corner));
  EXPECT_EQ(pixelAt(shown, corner + QPoint(10, 10)), qRgb(200, 30, 40));
  // Right half transparent: 8-pixel cells of two greys, counted from the picture's corner.
  const QPoint cell = corner + QPoint(56, 0);
  const QRgb a = pixelAt(shown, cell + QPoint(0, 0)), b = pixelAt(shown, cell + QPoint(8, 0));
  EXPECT_EQ(a, ViewRenderer::kChessboardDark);
  EXPECT_EQ(b, ViewRenderer::kChessboardLight);
  EXPECT_EQ(pixelAt(shown, cell + QPoint(7, 7)), a);
  EXPECT_EQ(pixelAt(shown, cell + QPoint(8, 8)), a);
  EXPECT_EQ(qRed(a), qGreen(a));
  for (QPoint outside : {QPoint(0, 0), QPoint(99, 100), QPoint(200, 100), QPoint(150, 130), QPoint(299, 199)})
    EXPECT_EQ(pixelAt(shown, outside), qRgb(0x20, 0x22, 0x24)) << outside.x() << "," << outside.y();
  view->setChessboard(false);
  EXPECT_EQ(pixelAt(viewportPixels(*view), cell), qRgb(0x20, 0x22, 0x24));
}

TEST(ViewDrawing, ZoomedPicturesAreTheResamplerResult) {
  // A translucent layer over the pattern, so that the chessboard must not show through.
  LayerStack stack = patternStack(QSize(640, 480), 1);
  stack.add(solidLayer(QRect(100, 50, 300, 200), qRgba(250, 240, 10, 128)));
  const QImage composed = composeLayers(stack);
  struct Case {
    double zoom;
    ResampleFilter filter;
    int maxDiff;
    double meanDiff;
  } cases[] = {
      {75, ResampleFilter::rfLanczos3, 0, 0},  // from the full picture: exactly the resampler's pixels
      {250, ResampleFilter::rfNone, 0, 0},
      {160, ResampleFilter::rfWICFant, 0, 0},
      {30, ResampleFilter::rfLinear, 40, 1.5},  // from reduced layers: close to reducing the whole
      {20, ResampleFilter::rfWICCubicHQ, 40, 1.5},
      {12.5, ResampleFilter::rfWICCubicHQ, 72, 1.5},  // a power of two: the level's box average itself
      {30, ResampleFilter::rfWICFant, 40, 1.5},
  };
  for (const Case& c : cases) {
    auto view = shownView(stack, QSize(300, 200), c.zoom, c.filter);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 3);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    const QImage shown = viewportPixels(*view);
    const QPoint origin = view->imageToView(QPointF(0, 0)).toPoint();
    const int w = int(std::lround(640 * c.zoom / 100)), h = int(std::lround(480 * c.zoom / 100));
    const QRect drawn = QRect(origin, QSize(w, h)).intersected(QRect(0, 0, 300, 200));
    const QImage expected = resampleWithFilter(composed, w, h, c.filter, drawn.translated(-origin));
    const QImage got = shown.copy(drawn);
    EXPECT_LE(maxDifference(got, expected), c.maxDiff) << c.zoom;
    EXPECT_LE(meanDifference(got, expected), c.meanDiff) << c.zoom;
  }
}

TEST(ViewDrawing, DelayedFilteringDrawsQuicklyThenWithTheChosenFilterAtRest) {
  LayerStack stack = patternStack(QSize(640, 480), 2);
  // A zoom, and a new picture fitted into the view.
  for (const bool newPicture : {false, true}) {
    auto reference = shownView(stack, QSize(300, 200), 100, ResampleFilter::rfLanczos3);
    std::unique_ptr<ImageView> view;
    if (newPicture) {
      reference->fit();
      view = std::make_unique<ImageView>();
      view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      view->setZoomFilter(ResampleFilter::rfLanczos3, true);
      view->setAutoShrink(true);
      view->resize(300, 200);
      view->setLayers(&stack);
      view->show();
    } else {
      reference->setZoom(37);
      view = shownView(stack, QSize(300, 200), 100, ResampleFilter::rfLanczos3, true);
      view->setZoom(37);
    }
    const QImage final = viewportPixels(*reference);
    EXPECT_DOUBLE_EQ(view->zoom(), reference->zoom());
    EXPECT_GT(maxDifference(viewportPixels(*view), final), 0) << newPicture;  // still moving: drawn quickly
    QTest::qWait(ImageView::kRestMilliseconds + 150);
    EXPECT_EQ(maxDifference(viewportPixels(*view), final), 0) << newPicture;
  }
}

TEST(ViewDrawing, ScrollingShowsWhatAFreshViewShows) {
  LayerStack stack = patternStack(QSize(900, 700), 3);
  stack.add(solidLayer(QRect(300, 200, 200, 200), qRgba(0, 90, 250, 90)));
  for (double zoom : {100.0, 150.0, 40.0}) {
    auto view = shownView(stack, QSize(320, 240), zoom, ResampleFilter::rfTriangle);
    settle();
    for (QPoint step : {QPoint(100, 0), QPoint(0, 37), QPoint(-53, -11), QPoint(400, 300)}) {
      view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + step.x());
      view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + step.y());
      settle();
      auto fresh = shownView(stack, QSize(320, 240), zoom, ResampleFilter::rfTriangle);
      fresh->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
      fresh->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
      EXPECT_EQ(maxDifference(screenPixels(*view->viewport()), viewportPixels(*fresh)), 0)
          << zoom << " after " << step.x() << "," << step.y();
    }
  }
}

TEST(ViewDrawing, ChangedPixelsShowAtOnceAtEveryZoom) {
  struct Case {
    double zoom;
    int layer;   // told to the view, or -1
    bool whole;  // the whole layer changed rather than a square
  } cases[] = {{100, -1, false}, {300, -1, false}, {45, -1, false}, {20, -1, false},
               {45, 1, false},   {20, 1, false},   {20, 1, true}};
  for (const auto [zoom, layer, whole] : cases) {
    LayerStack stack = patternStack(QSize(800, 600), 4);
    stack.add(patternLayer(QRect(0, 0, 800, 600), 5));
    stack.at(1).fOpacity = 0.5;
    auto view = shownView(stack, QSize(300, 200), zoom, ResampleFilter::rfBicubic);
    const double other = zoom == 20 ? 45 : 20;
    view->setZoom(other);  // its levels are made before the change
    view->setZoom(zoom);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    settle();
    // A white square painted into the top layer, in the middle of what is shown.
    const QRect visible = view->visibleImageRect();
    const QRect square = whole ? QRect(0, 0, 800, 600) : QRect(visible.center() - QPoint(10, 10), QSize(20, 20));
    auto& top = static_cast<ImageLayer&>(stack.at(1));
    for (int y = square.top(); y <= square.bottom(); ++y)
      std::fill_n(top.bitmap.mutableScanline(y) + square.left() * 3, square.width() * 3, uint8_t(255));
    view->updateRegion(square, layer);
    settle();
    auto fresh = shownView(stack, QSize(300, 200), zoom, ResampleFilter::rfBicubic);
    fresh->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
    fresh->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    const QImage expected = viewportPixels(*fresh);
    EXPECT_EQ(maxDifference(screenPixels(*view->viewport()), expected), 0) << zoom << " layer " << layer;
    // So does the other zoom.
    for (ImageView* v : {view.get(), fresh.get()}) v->setZoom(other);
    EXPECT_EQ(maxDifference(viewportPixels(*view), viewportPixels(*fresh)), 0) << zoom << " then zoomed";
  }
}

// A change of the whole picture while zoomed out: the frame after it is drawn as a move
// is, from the quick level (its changed part sampled rather than averaged) with the
// quick filter; at rest the view shows exactly what a view with no delayed filtering
// shows, also at the zoom where that level is the one drawn at rest. A small change is
// drawn with the chosen filter at once.
TEST(ViewDrawing, AWholeLayerChangeIsDrawnQuicklyFirstAndExactlyAtRest) {
  const QSize picture(1500, 1000), area(400, 300);  // fitted: drawn from the level of 2, quickly from 4
  LayerStack stack = patternStack(picture, 7);
  stack.add(patternLayer(QRect(QPoint(0, 0), picture), 8));
  stack.at(1).fOpacity = 0.5;
  auto view = shownView(stack, area, 100, ResampleFilter::rfLinear, true);
  auto undelayed = shownView(stack, area, 100, ResampleFilter::rfLinear);
  view->fit();
  undelayed->fit();
  QTest::qWait(ImageView::kRestMilliseconds + 150);
  const double scale = view->zoom() / 100;
  ASSERT_EQ(ViewRenderer::levelFactor(scale, picture), 2);
  ASSERT_EQ(ViewRenderer::quickLevelFactor(scale, picture), 4);

  auto& top = static_cast<ImageLayer&>(stack.at(1));
  auto change = [&](const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      uint8_t* row = top.bitmap.mutableScanline(y);
      for (int x = rect.left() * 3; x < (rect.right() + 1) * 3; ++x) row[x] = uint8_t(255 - row[x]);
    }
    view->updateRegion(rect, 1);
    undelayed->updateRegion(rect, 1);
  };

  change(QRect(QPoint(0, 0), picture));
  ViewPlacement quick;
  quick.scale = scale;
  quick.size = QSize(int(std::lround(picture.width() * scale)), int(std::lround(picture.height() * scale)));
  quick.origin = view->imageToView(QPointF(0, 0)).toPoint();
  quick.level = 4;
  QImage quickly(area, QImage::Format_ARGB32_Premultiplied);
  {
    ViewRenderer renderer;
    QPainter painter(&quickly);
    renderer.paint(painter, &stack, quick, quickly.rect(), ResampleFilter::rfFastLinear);
  }
  const QImage first = viewportPixels(*view).convertToFormat(quickly.format()),
               atRest = viewportPixels(*undelayed).convertToFormat(quickly.format());
  EXPECT_GT(maxDifference(first, atRest), 0);
  EXPECT_GT(maxDifference(first, quickly), 0);  // sampled where it changed
  EXPECT_LT(meanDifference(first, quickly), 1.0);
  QTest::qWait(ImageView::kRestMilliseconds + 150);
  EXPECT_EQ(maxDifference(viewportPixels(*view), atRest), 0);

  change(QRect(700, 500, 20, 20));
  EXPECT_EQ(maxDifference(viewportPixels(*view), viewportPixels(*undelayed)), 0);

  // Zoomed out to where the level drawn quickly before is the one drawn at rest.
  const double further = view->zoom() / 2;
  for (ImageView* v : {view.get(), undelayed.get()}) v->setZoom(further);
  ASSERT_EQ(ViewRenderer::levelFactor(view->zoom() / 100, picture), 4);
  QTest::qWait(ImageView::kRestMilliseconds + 150);
  EXPECT_EQ(maxDifference(viewportPixels(*view), viewportPixels(*undelayed)), 0);
}

TEST(ViewDrawing, ReducedLevelsAreMadeAgainWhenALayerChanges) {
  LayerStack stack = patternStack(QSize(800, 600), 6);
  stack.add(solidLayer(QRect(100, 100, 400, 300), qRgb(10, 200, 10)));
  auto view = shownView(stack, QSize(300, 200), 25, ResampleFilter::rfLinear);
  const QImage before = viewportPixels(*view);
  auto& layer = static_cast<ImageLayer&>(stack.at(1));
  auto expectAsFresh = [&](const char* what) {
    auto fresh = shownView(stack, QSize(300, 200), 25, ResampleFilter::rfLinear);
    const QImage now = viewportPixels(*view);
    EXPECT_GT(maxDifference(now, before), 0) << what;
    EXPECT_EQ(maxDifference(now, viewportPixels(*fresh)), 0) << what;
  };
  // Written in place: the view is told.
  layer.bitmap.fill(0x80);
  view->updateLayer(1);
  expectAsFresh("updateLayer");
  // Given new pixels: the view sees the plane change by itself.
  const QImage second = viewportPixels(*view);
  layer.bitmap = solidLayer(QRect(0, 0, 400, 300), qRgb(250, 0, 250))->bitmap;
  EXPECT_GT(maxDifference(viewportPixels(*view), second), 0);
  expectAsFresh("new plane");
  // A new structure.
  stack.remove(1);
  view->updateImage();
  auto fresh = shownView(stack, QSize(300, 200), 25, ResampleFilter::rfLinear);
  EXPECT_EQ(maxDifference(viewportPixels(*view), viewportPixels(*fresh)), 0);
}

TEST(ViewDrawing, VectorLayersZoomedOutShrinkWithTheirBox) {
  // A text layer whose capital I fills its box at full size: zoomed out to a reduced
  // level, its ink stays inside the reduced box and covers about as much of it.
  LayerStack stack = patternStack(QSize(1600, 1200), 6);
  auto text = std::make_unique<TextLayer>();
  text->setRect(QRectF(400, 300, 800, 600));
  text->fFillColor = clWhite;
  text->fBorderColor = clNone;
  text->fFont.Color = 0x0000FF;
  text->fFont.Height = -500;
  text->fText = "I";
  stack.add(std::move(text));
  const QImage full = rasterizeVectorLayer(stack.at(1));
  auto redShare = [](const QImage& img, QRect r) {
    int red = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb p = img.pixel(x, y);
        red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
      }
    return double(red) / (r.width() * r.height());
  };
  const double expected = redShare(full, full.rect());
  ASSERT_GT(expected, 0.02);
  auto view = shownView(stack, QSize(400, 300), 25, ResampleFilter::rfLinear);
  settle();
  const QImage shown = viewportPixels(*view);
  const QRect box(view->imageToView(QPointF(400, 300)).toPoint(), view->imageToView(QPointF(1200, 900)).toPoint());
  EXPECT_NEAR(redShare(shown, box.adjusted(1, 1, -1, -1)), expected, 0.03);
}

TEST(ViewDrawing, AnEmbeddedProfileIsDrawnInDisplayColours) {
  LayerStack stack;
  stack.add(solidLayer(QRect(0, 0, 40, 40), qRgb(60, 170, 90)));
  auto view = shownView(stack, QSize(100, 100), 100, ResampleFilter::rfNone);
  const QPoint inside(50, 50);
  EXPECT_EQ(pixelAt(viewportPixels(*view), inside), qRgb(60, 170, 90));
  view->setColorProfile(QColorSpace(QColorSpace::SRgb).iccProfile());
  EXPECT_EQ(pixelAt(viewportPixels(*view), inside), qRgb(60, 170, 90));
  const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
  view->setColorProfile(adobe);
  const Bitmap expected = toDisplayRgb(static_cast<ImageLayer&>(stack.at(0)).bitmap, adobe);
  const uint8_t* p = expected.scanline(0);
  const QRgb shown = pixelAt(viewportPixels(*view), inside);
  EXPECT_NE(shown, qRgb(60, 170, 90));
  EXPECT_EQ(shown, qRgb(p[2], p[1], p[0]));
  // Zoomed out, through the reduced levels, the colours are converted as well.
  view->setZoom(50);
  EXPECT_EQ(pixelAt(viewportPixels(*view), inside), qRgb(p[2], p[1], p[0]));
}

TEST(ViewDrawing, NoLayersShowsTheOuterColourOnly) {
  ImageView view;
  view.resize(120, 80);
  view.setBackgroundOuter(Qt::darkCyan);
  view.setZoom(300);
  view.fit();
  const QImage shown = viewportPixels(view);
  EXPECT_EQ(shown.pixel(3, 3), QColor(Qt::darkCyan).rgb());
  EXPECT_EQ(view.visibleImageRect(), QRect());
}

TEST(ViewDrawing, TheSelectionsOutlineIsDrawnAlongItsEdgeAtTheZoomAndScroll) {
  const QRgb grey = qRgb(128, 128, 128);
  LayerStack stack;
  stack.add(solidLayer(QRect(0, 0, 100, 60), grey));
  SelectionMask selection(100, 60);
  const QRect selected(20, 10, 40, 30);
  selection.addRect(selected);
  struct Case {
    double zoom;
    QPoint scroll;  // {-1, -1}: none, the picture centred
  } cases[] = {{100, {-1, -1}}, {250, {-1, -1}}, {400, {50, 10}}, {50, {-1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    auto view = shownView(stack, QSize(300, 200), c.zoom, ResampleFilter::rfNone);
    if (c.scroll.x() >= 0) {
      view->horizontalScrollBar()->setValue(c.scroll.x());
      view->verticalScrollBar()->setValue(c.scroll.y());
    }
    const QImage plain = viewportPixels(*view);
    view->setSelection(&selection);
    settle();
    const QImage shown = viewportPixels(*view);
    // The selection's corners on the view: each edge lies on the first pixel of its side,
    // the far edges just past the selection's last pixels.
    const QPoint a = view->imageToView(selected.topLeft()).toPoint();
    const QPoint b = view->imageToView(QPointF(selected.right() + 1, selected.bottom() + 1)).toPoint();
    const QRect area(QPoint(0, 0), shown.size());
    int edgePixels = 0;
    for (int x = a.x(); x < b.x(); ++x)
      for (int y : {a.y(), b.y()})
        if (area.contains(x, y)) {
          EXPECT_NE(shown.pixel(x, y), grey) << x << "," << y;
          ++edgePixels;
        }
    for (int y = a.y(); y < b.y(); ++y)
      for (int x : {a.x(), b.x()})
        if (area.contains(x, y)) {
          EXPECT_NE(shown.pixel(x, y), grey) << x << "," << y;
          ++edgePixels;
        }
    EXPECT_GT(edgePixels, 50);
    // Away from the edge, inside and outside, the picture is as it was.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const bool nearEdge = QRect(a, b).adjusted(-2, -2, 2, 2).contains(x, y) &&
                              !QRect(a, b).adjusted(2, 2, -2, -2).contains(x, y);
        if (!nearEdge) ASSERT_EQ(shown.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
      }
    // The black and white dashes both show.
    std::set<QRgb> colours;
    for (int x = a.x(); x < b.x(); ++x)
      if (area.contains(x, a.y())) colours.insert(shown.pixel(x, a.y()));
    EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));

    // Without a selection the outline goes.
    view->setSelection(nullptr);
    settle();
    EXPECT_EQ(viewportPixels(*view), plain);
  }
}

TEST(ViewDrawing, AChangedSelectionIsOutlinedAnewWhenSetAgain) {
  const QRgb grey = qRgb(128, 128, 128);
  LayerStack stack;
  stack.add(solidLayer(QRect(0, 0, 100, 60), grey));
  auto view = shownView(stack, QSize(300, 200), 100, ResampleFilter::rfNone);
  SelectionMask selection(100, 60);
  selection.addRect(QRect(10, 10, 20, 20));
  view->setSelection(&selection);
  const QPoint oldEdge = view->imageToView(QPointF(10, 20)).toPoint();
  EXPECT_NE(viewportPixels(*view).pixel(oldEdge), grey);
  selection.invert();  // inverted: the same edge, plus the picture's border
  selection.addRect(QRect(0, 0, 100, 60));
  selection.addRect(QRect(40, 20, 30, 30), SelectionOp::Subtract);
  view->setSelection(&selection);
  settle();
  const QImage shown = viewportPixels(*view);
  EXPECT_EQ(shown.pixel(oldEdge), grey);
  EXPECT_NE(shown.pixel(view->imageToView(QPointF(40, 30)).toPoint()), grey);
  EXPECT_NE(shown.pixel(view->imageToView(QPointF(0, 30)).toPoint()), grey);    // the picture's left border
  EXPECT_NE(shown.pixel(view->imageToView(QPointF(99.5, 30)).toPoint()), grey);  // and its right one
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST(ViewDrawing, ALineLayerDrawnZoomedOutLiesWhereItLiesOnThePicture) {
  // The reduced level of a line keeps its points, widths and ends in proportion: drawn
  // from it, the line's far end is where the full picture has it, not beyond the layer,
  // and the line is a quarter as wide.
  LineLayer line;
  line.fLineColor = 0x0000FF;
  line.fLineWidth = 8;
  line.fEndShape = 2;  // a circle
  line.fShapeSize = 40;
  line.setRect({100, 100, 600, 400});
  line.fPoints = {DPoint{40, 40}, DPoint{560, 360}};
  ReducedLevels levels;
  LayerStack stack;
  stack.add(std::make_unique<LineLayer>(line));
  const auto* reduced = layerAs<ImageLayer>(&levels.stack(stack, 4).at(0));
  ASSERT_TRUE(reduced);
  EXPECT_EQ(reduced->rect(), QRectF(25, 25, 150, 100));
  const QImage drawn = toQImage(reduced->bitmap).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(drawn.size(), QSize(150, 100));
  auto red = [&](int x, int y) {
    const QRgb p = drawn.pixel(x, y);
    return qAlpha(p) > 128 && qRed(p) > 200 && qBlue(p) < 80;
  };
  auto inked = [&](int x, int y) { return qAlpha(drawn.pixel(x, y)) > 128; };
  EXPECT_TRUE(inked(140, 90));  // the far end's circle (filled white, outlined red)
  EXPECT_FALSE(inked(148, 98));
  int across = 0;  // the line's ink in the column through its middle
  for (int y = 0; y < drawn.height(); ++y) across += red(75, y);
  EXPECT_GE(across, 1);
  EXPECT_LE(across, 4);
}

}  // namespace
}  // namespace lumo
