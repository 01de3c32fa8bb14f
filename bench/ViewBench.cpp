// The version view on 6000 x 4000 pictures. Opening a 24-megapixel JPEG until its first
// frame is drawn, fitted into a 1920 x 1080 view, against the bare decode of the same
// file. Then five image layers in a 1920 x 1080 viewport, at 100 % and fitted with the
// linear filter: the frame after one layer's pixels changed in the visible part and the
// frame after a 100-pixel scroll (zoomed out a little closer than fitted, where there is
// something to scroll), each against one plain composition of the visible
// 1920 x 1080 region in the same run. Fitted, the changed frame is the one the program's
// views draw (delayed filtering: drawn quickly first, the chosen filter once the view
// rests); the same frame drawn with the chosen filter at once is beside it, which is also
// what the pass at rest costs. Every frame composes what it draws anew. Times on the
// wall, on all cores, as a user waits for them.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QThread>
#include <QTemporaryDir>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/io/ImageFile.h"
#include "engine/render/Compositor.h"
#include "engine/view/ImageView.h"

using namespace lumo;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
const QSize kViewSize(1920, 1080);

using bench::report;

std::unique_ptr<ImageLayer> imageLayer(Bitmap bitmap) {
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(QRectF(0, 0, bitmap.width(), bitmap.height()));
  layer->bitmap = std::move(bitmap);
  return layer;
}

// A view whose viewport is exactly the given size: no scroll bars, no rulers.
void bareViewport(ImageView& view) {
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(kViewSize);
}

void openingFigures(const QString& file) {
  auto decode = [&] {
    Bitmap image;
    IOParams params;
    if (!loadImageFile(file, image, params, nullptr)) bench::die("cannot load the JPEG");
    return image;
  };
  const double bare = bench::fastestSeconds(3, [&] { decode(); });
  QImage frame(kViewSize, QImage::Format_ARGB32_Premultiplied);
  const double shown = bench::fastestSeconds(3, [&] {
    LayerStack stack;
    stack.add(imageLayer(decode()));
    ImageView view;
    view.setZoomFilter(kDefaultResampleFilter, true);  // as the program's version views draw
    view.setAutoShrink(true);
    view.resize(kViewSize);
    view.setLayers(&stack);
    view.render(&frame);
  });
  report("view_open_24mp_jpeg_decode", bare * 1000, "ms", ">", 0);
  report("view_open_24mp_jpeg_first_frame", shown * 1000, "ms", ">", 0);
  report("view_open_first_frame_vs_decode", shown / bare, "ratio", "<=", 1.3);
}

// One layer's pixels change inside the visible part; the view is told and draws.
double changedFrame(ImageView& view, LayerStack& stack, QImage& frame) {
  auto& layer = static_cast<ImageLayer&>(stack.at(2));
  const QRect visible = view.visibleImageRect();
  int round = 0;
  return bench::fastestSeconds(5, [&] {
    // A few pixels written in place, as a brush does, spread over the visible part.
    for (int y = visible.top(); y <= visible.bottom(); y += 97)
      layer.bitmap.mutableScanline(y)[size_t(visible.left() + (round * 13) % visible.width()) * 3] ^= 0x55;
    ++round;
    view.updateRegion(visible, 2);
    view.viewport()->render(&frame);
  });
}

// A 100-pixel scroll: what is on screen moves and the uncovered strip is drawn.
double scrolledFrame(ImageView& view) {
  QScrollBar* bar = view.horizontalScrollBar();
  int direction = 1;
  return bench::fastestSeconds(5, [&] {
    if (bar->value() + 100 * direction > bar->maximum() || bar->value() + 100 * direction < 0) direction = -direction;
    bar->setValue(bar->value() + 100 * direction);
    QCoreApplication::processEvents();
  });
}

void frameFigures() {
  LayerStack stack;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    stack.add(imageLayer(bench::benchPhoto(kWidth, kHeight, seed)));
    if (seed > 1) stack.at(stack.count() - 1).fOpacity = 0.4;  // every layer shows through the next
  }
  const QRect centre(QPoint(kWidth / 2 - kViewSize.width() / 2, kHeight / 2 - kViewSize.height() / 2), kViewSize);
  QImage canvas;
  const double compose = bench::fastestSeconds(5, [&] { composeLayers(stack, centre, canvas); });
  report("view_baseline_compose_1920x1080_5_layers", compose * 1000, "ms", ">", 0);

  ImageView view;
  bareViewport(view);
  view.setZoomFilter(ResampleFilter::rfLinear, false);
  view.setLayers(&stack);
  view.show();
  QCoreApplication::processEvents();
  view.setZoom(100);
  QImage frame(kViewSize, QImage::Format_ARGB32_Premultiplied);
  view.viewport()->render(&frame);
  const double changed100 = changedFrame(view, stack, frame);
  const double scrolled100 = scrolledFrame(view);
  view.fit();
  view.viewport()->render(&frame);  // the reduced levels are made once, when the zoom changes
  const double changedFitChosen = changedFrame(view, stack, frame);
  const double changedFit = [&] {
    view.setZoomFilter(ResampleFilter::rfLinear, true);  // as the program's version views draw
    view.fit();  // drawn quickly until it rests, then with the chosen filter
    view.viewport()->render(&frame);
    QThread::msleep(ImageView::kRestMilliseconds + 50);
    QCoreApplication::processEvents();
    view.viewport()->render(&frame);
    const double seconds = changedFrame(view, stack, frame);
    view.setZoomFilter(ResampleFilter::rfLinear, false);
    return seconds;
  }();
  const double scrolledFit = [&] {
    view.setZoom(view.zoom() * 1.5);  // fitted there is nothing to scroll: a little closer
    view.viewport()->render(&frame);
    return scrolledFrame(view);
  }();

  report("view_frame_changed_100pct", changed100 * 1000, "ms", "<=", 8);
  report("view_frame_changed_100pct_vs_compose", changed100 / compose, "ratio", "<=", 1.5);
  report("view_frame_scrolled_100pct", scrolled100 * 1000, "ms", "<=", 8);
  report("view_frame_scrolled_100pct_vs_compose", scrolled100 / compose, "ratio", "<=", 1.5);
  report("view_frame_changed_fit_linear", changedFit * 1000, "ms", "<=", 16);
  report("view_frame_changed_fit_linear_vs_compose", changedFit / compose, "ratio", "<=", 3);
  report("view_frame_changed_fit_linear_chosen_filter_at_once", changedFitChosen * 1000, "ms", ">", 0);
  report("view_frame_scrolled_zoomed_out_linear", scrolledFit * 1000, "ms", "<=", 16);
  report("view_frame_scrolled_zoomed_out_linear_vs_compose", scrolledFit / compose, "ratio", "<=", 3);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) bench::die("no temporary folder");
  const QString file = QDir(dir.path()).filePath(QStringLiteral("photo.jpg"));
  {
    IOParams params;
    params.JPEG_Quality = 85;
    if (!saveImageFile(file, bench::benchPhoto(kWidth, kHeight, 1), params, nullptr)) bench::die("cannot write the JPEG");
  }
  openingFigures(file);
  frameFigures();
  return 0;
}
