// The brush engine. Stroke latency through the real view in the view benchmark's setup
// (a 1920 x 1080 viewport, offscreen; a frame ends when the view's paint returns): from
// a mouse move to the end of the frame that shows the new dabs, on a 24-megapixel
// document of five layers, at 100 % and fitted, against one plain composition of the
// visible region in the same run. Dab throughput of a 300-pixel feathered dab of each
// fill against a plain loop blending a ready 300 x 300 coverage sprite into the same
// layer format. Undo memory of 20 strokes against the 64 x 64 tiles they touched.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/history/History.h"
#include "engine/paint/BrushStroke.h"
#include "engine/render/Compositor.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/PaintTool.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
const QSize kViewSize(1920, 1080);

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<ImageLayer> imageLayer(Bitmap bitmap) {
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(QRectF(0, 0, bitmap.width(), bitmap.height()));
  layer->bitmap = std::move(bitmap);
  return layer;
}

LayerStack document() {
  LayerStack stack;
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    stack.add(imageLayer(bench::benchPhoto(kWidth, kHeight, seed)));
    if (seed > 1) stack.at(stack.count() - 1).fOpacity = 0.3;
  }
  stack.setCurrentIndex(0);
  return stack;
}

void mouse(ImageView& view, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &event);
}

void paintNow(ImageView& view) {
  QEvent frame(QEvent::UpdateRequest);
  QApplication::sendEvent(view.window(), &frame);
}

// The 95th percentile of the frames of a stroke across the middle of the view.
double strokeFrame(ImageView& view, PaintTool& tool, int size) {
  tool.brush().width = tool.brush().height = size;
  const QPoint start(view.viewport()->width() / 4, view.viewport()->height() / 3);
  mouse(view, QEvent::MouseButtonPress, start);
  paintNow(view);
  std::vector<double> frames;
  QPoint at = start;
  for (int i = 0; i < 80; ++i) {
    at += QPoint(10, i % 2 ? 3 : -2);
    frames.push_back(seconds([&] {
      mouse(view, QEvent::MouseMove, at);
      paintNow(view);
    }));
  }
  mouse(view, QEvent::MouseButtonRelease, at);
  QCoreApplication::processEvents();
  if (!view.history()->canUndo()) bench::die("the stroke left no step");
  view.history()->undo();  // the next stroke paints the same pixels again
  paintNow(view);
  std::sort(frames.begin(), frames.end());
  return frames[size_t(frames.size() * 95 / 100)];
}

void latencyFigures() {
  LayerStack stack = document();
  History history(stack);
  const QRect centre(QPoint(kWidth / 2 - kViewSize.width() / 2, kHeight / 2 - kViewSize.height() / 2), kViewSize);
  QImage canvas;
  const double compose = bench::fastestSeconds(5, [&] { composeLayers(stack, centre, canvas); });
  report("brush_baseline_compose_1920x1080_5_layers", compose * 1000, "ms", ">", 0);

  ImageView view;
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(kViewSize);
  view.setZoomFilter(ResampleFilter::rfLinear, true);
  view.setLayers(&stack);
  view.setHistory(&history);
  view.show();
  QCoreApplication::processEvents();
  PaintTool tool;
  tool.setCaption("Brush");
  tool.brush().feathering = 5;
  view.setTool(&tool);
  struct Case {
    const char* name;
    bool fitted;
    int size;
    double goal;
  };
  for (const Case& c : {Case{"brush_stroke_frame_p95_50px_100pct", false, 50, 8},
                        Case{"brush_stroke_frame_p95_300px_100pct", false, 300, 16},
                        Case{"brush_stroke_frame_p95_50px_fit", true, 50, 8},
                        Case{"brush_stroke_frame_p95_300px_fit", true, 300, 16}}) {
    view.fit();
    if (!c.fitted) view.setZoom(100);
    paintNow(view);
    const double frame = strokeFrame(view, tool, c.size);
    report(c.name, frame * 1000, "ms", "<=", c.goal);
    report((std::string(c.name) + "_vs_compose").c_str(), frame / compose, "ratio", "report", 0);
  }
}

// 24-bit with an alpha plane, as the dab figures paint on: one long row of dabs.
Bitmap dabLayer() {
  Bitmap b = bench::benchPhoto(23200, 400, 3);
  b.addAlpha(255);
  return b;
}

void throughputFigures() {
  constexpr int kSize = 300, kDabs = 60;
  // The plain loop: a ready coverage sprite blended straight into the pixels.
  BrushOptions feathered;
  feathered.width = feathered.height = kSize;
  feathered.feathering = 20;
  const DabSprite sprite = makeDabSprite(feathered);
  Bitmap plain = dabLayer();
  const uint8_t colour[3] = {40, 200, 90};
  const double plainSeconds = bench::fastestSeconds(3, [&] {
    for (int d = 0; d < kDabs; ++d) {
      const int left = 50 + d * 380, top = 50;
      for (int y = 0; y < kSize; ++y) {
        uint8_t* p = plain.mutableScanline(top + y) + 3 * left;
        uint8_t* a = plain.mutableAlphaScanline(top + y) + left;
        const uint8_t* c = sprite.coverage.data() + size_t(y) * kSize;
        for (int x = 0; x < kSize; ++x, p += 3) {
          const uint32_t k = c[x];
          for (int i = 0; i < 3; ++i) p[i] = uint8_t((p[i] * (255 - k) + colour[i] * k + 127) / 255);
          a[x] = uint8_t(k + (a[x] * (255 - k) + 127) / 255);
        }
      }
    }
  });
  const double plainRate = kDabs / plainSeconds;
  report("brush_plain_sprite_blend_300px", plainRate, "dabs/s", ">", 0);
  QImage texture(64, 64, QImage::Format_ARGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) texture.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
  struct Fill {
    const char* name;
    BrushFill fill;
  };
  for (const Fill& f : {Fill{"solid", BrushFill::Solid}, Fill{"gradient", BrushFill::Gradient},
                        Fill{"spray", BrushFill::Spray}, Fill{"image", BrushFill::Image},
                        Fill{"texture_effect", BrushFill::Textured}}) {
    BrushOptions brush = feathered;
    brush.fill = f.fill;
    brush.image = texture;
    brush.step = 380;  // every dab on fresh pixels, as the plain loop's
    Bitmap pixels = dabLayer();
    ImageLayer layer;
    layer.setRect(QRectF(0, 0, pixels.width(), pixels.height()));
    double s = 1e30;
    for (int run = 0; run < 3; ++run) {
      // A layer of its own, written to before the clock starts, as a layer in the editor is.
      layer.bitmap = pixels;
      layer.bitmap.mutableBits();
      layer.bitmap.mutableAlphaBits();
      s = std::min(s, seconds([&] {
        BrushStroke stroke(layer, nullptr, brush, PixelFormat::ie24RGB);
        stroke.start({200, 200});
        stroke.lineTo({200 + 380.0 * (kDabs - 1), 200});
        if (stroke.dabCount() != kDabs) bench::die("the stroke did not make its dabs");
      }));
    }
    const double rate = kDabs / s;
    const std::string name = std::string("brush_dab_300px_feathered_") + f.name;
    report(name.c_str(), rate, "dabs/s", ">", 0);
    if (f.fill == BrushFill::Solid) report("brush_dab_300px_feathered_normal_vs_plain_sprite", rate / plainRate, "ratio", ">=", 0.5);
  }
}

void undoFigures() {
  LayerStack stack;
  stack.add(imageLayer(bench::benchPhoto(kWidth, kHeight, 4)));
  stack.setCurrentIndex(0);
  History history(stack);
  BrushOptions brush;
  brush.width = brush.height = 300;
  brush.feathering = 10;
  std::set<std::pair<int, int>> tiles;
  size_t tileBytes = 0;
  for (int s = 0; s < 20; ++s) {
    const QPointF from(200 + s * 280, 200), to(kWidth - 200 - s * 150, kHeight - 200);
    const Bitmap before = layerAs<ImageLayer>(&stack.at(0))->bitmap;
    History::Transaction change = history.begin("Brush", StepKind::Region, {0});
    {
      BrushStroke stroke(*layerAs<ImageLayer>(&stack.at(0)), nullptr, brush, PixelFormat::ie24RGB,
                         [&](const QRect& area) { change.grow(area); });
      stroke.start(from);
      stroke.lineTo(to);
    }
    change.commit();
    // The tiles this stroke changed.
    const Bitmap& after = layerAs<ImageLayer>(&stack.at(0))->bitmap;
    std::set<std::pair<int, int>> touched;
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t *a = before.scanline(y), *b = after.scanline(y);
      for (int x = 0; x < kWidth; ++x)
        if (a[3 * x] != b[3 * x] || a[3 * x + 1] != b[3 * x + 1] || a[3 * x + 2] != b[3 * x + 2]) {
          touched.insert({x / 64, y / 64});
          x = (x / 64 + 1) * 64 - 1;
        }
    }
    tileBytes += touched.size() * 64 * 64 * 3;
  }
  report("brush_undo_20_strokes_bytes", double(history.bytes()) / (1 << 20), "MiB", ">", 0);
  report("brush_undo_20_strokes_vs_touched_tiles", double(history.bytes()) / double(tileBytes), "ratio", "<=", 1.5);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  throughputFigures();
  undoFigures();
  latencyFigures();
  return 0;
}
