// The vector tools on a 6000 x 4000 picture of five image layers, in a 1920 x 1080
// viewport with the picture fitted, as the program's views draw it (drawn quickly while
// it changes): each frame while a point of a 500-point polyline is dragged, while a shape
// is made by dragging, and while a 10-second freehand scribble is drawn (2 000 pointer
// events, 200 a second), the slowest frame of each against one plain composition of the
// visible 1920 x 1080 region in the same run. The polyline is a wavy ring over most of
// the picture. And what the scribble becomes: the points the layer keeps and how far the
// trace strays from them on the screen.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include <QApplication>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "engine/history/History.h"
#include "engine/render/Compositor.h"
#include "engine/render/VectorPoints.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/LayerCreateTool.h"
#include "engine/view/tools/PolylineTool.h"

using namespace lumo;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
const QSize kViewSize(1920, 1080);
using bench::report;

double seconds(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Scene {
  LayerStack stack;
  History history{stack};
  ImageView view;
  QImage frame{kViewSize, QImage::Format_ARGB32_Premultiplied};

  Scene() {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      auto layer = std::make_unique<ImageLayer>();
      layer->setRect(QRectF(0, 0, kWidth, kHeight));
      layer->bitmap = bench::benchPhoto(kWidth, kHeight, seed);
      if (seed > 1) layer->fOpacity = 0.4;
      stack.add(std::move(layer));
    }
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(kViewSize);
    view.setZoomFilter(kDefaultResampleFilter, true);
    view.setLayers(&stack);
    view.setHistory(&history);
    view.show();
    view.fit();
    draw();
  }
  ToolInput at(const QPointF& image, Qt::MouseButtons buttons = Qt::LeftButton) const {
    return {image, view.imageToView(image).toPoint(), Qt::LeftButton, buttons, Qt::NoModifier};
  }
  void draw() { view.viewport()->render(&frame); }
};

// The slowest frame along `path` after its first, which prepares the view's quick
// drawing of the picture once (as every change of a layer does at the start of a drag).
double slowestFrame(Scene& scene, const std::vector<QPointF>& path, ViewTool& tool) {
  double slowest = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const double frame = seconds([&] {
      tool.move(scene.at(path[i]));
      scene.draw();
    });
    if (i > 0) slowest = std::max(slowest, frame);
  }
  return slowest;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Scene scene;
  QImage canvas;
  const QRect centre(QPoint(kWidth / 2 - kViewSize.width() / 2, kHeight / 2 - kViewSize.height() / 2), kViewSize);
  const double compose = bench::fastestSeconds(5, [&] { composeLayers(scene.stack, centre, canvas); });
  report("vector_baseline_compose_1920x1080_5_layers", compose * 1000, "ms", ">", 0);

  // A point of a 500-point polyline dragged across the picture.
  {
    PolylineTool tool(false);
    scene.view.setTool(&tool);
    // A wavy ring across most of the picture, as a traced outline is.
    std::vector<QPointF> star;
    for (int i = 0; i < 500; ++i) {
      const double a = i * 2 * std::numbers::pi / 500, r = 1600 + 120 * std::sin(12 * a);
      star.push_back({3000 + r * std::cos(a), 2000 + r * std::sin(a)});
    }
    auto polyline = std::make_unique<PolylineLayer>();
    polyline->fBorderWidth = 5;
    polyline->fBorderColor = 0x0000FF;
    polyline->fPolylineClosed = true;
    setPolylinePicturePoints(*polyline, star);
    polyline->fSelected = true;
    scene.stack.add(std::move(polyline));
    scene.view.updateImage();
    scene.draw();
    tool.press(scene.at(star[0]));
    std::vector<QPointF> drag;
    for (int i = 1; i <= 30; ++i) drag.push_back(star[0] + QPointF(-20.0 * i, 15.0 * i));
    const double frame = slowestFrame(scene, drag, tool);
    tool.release(scene.at(drag.back()));
    report("vector_drag_point_500_point_polyline_frame_fitted", frame * 1000, "ms", "<=", 12);
    report("vector_drag_point_frame_vs_compose", frame / compose, "ratio", "<=", 1.5);
    scene.view.setTool(nullptr);
  }

  // A shape made by dragging its rectangle.
  {
    LayerCreateTool tool;
    tool.makeLayer = [] {
      auto shape = std::make_unique<ShapeLayer>();
      shape->fShape = 40;
      shape->fBorderWidth = 8;
      shape->fBorderColor = 0x0000FF;
      shape->fFillColor = 0x00FF00;
      return shape;
    };
    scene.view.setTool(&tool);
    tool.press(scene.at({500, 500}));
    std::vector<QPointF> drag;
    for (int i = 1; i <= 30; ++i) drag.push_back({500.0 + 150 * i, 500.0 + 100 * i});
    const double frame = slowestFrame(scene, drag, tool);
    tool.release(scene.at(drag.back()));
    report("vector_create_shape_by_drag_frame_fitted", frame * 1000, "ms", "<=", 12);
    report("vector_create_shape_frame_vs_compose", frame / compose, "ratio", "<=", 1.5);
    scene.view.setTool(nullptr);
  }

  // A 10-second freehand scribble: 2 000 pointer events.
  {
    PolylineTool tool(false);
    tool.input = PolylineTool::Input::Freehand;
    scene.view.setTool(&tool);
    std::vector<QPointF> trace;
    for (int i = 0; i < 2000; ++i) {
      const double t = i / 200.0;  // seconds
      trace.push_back({3000 + 2200 * std::sin(t * 0.9) + 300 * std::sin(t * 7.1),
                       2000 + 1400 * std::sin(t * 1.3 + 1) + 250 * std::cos(t * 5.3)});
    }
    tool.press(scene.at(trace.front()));
    const double frame = slowestFrame(scene, trace, tool);
    double release = seconds([&] {
      tool.release(scene.at(trace.back()));
      scene.draw();
    });
    const auto& made = static_cast<const PolylineLayer&>(scene.stack.at(scene.stack.count() - 1));
    const std::vector<QPointF> kept = polylinePicturePoints(made);
    double worst = 0;
    for (const QPointF& p : trace) {
      double nearest = 1e9;
      for (size_t i = 1; i < kept.size(); ++i) nearest = std::min(nearest, distanceToSegment(p, kept[i - 1], kept[i]));
      worst = std::max(worst, nearest);
    }
    report("vector_freehand_scribble_frame_fitted", std::max(frame, release) * 1000, "ms", "<=", 12);
    report("vector_freehand_scribble_frame_vs_compose", std::max(frame, release) / compose, "ratio", "<=", 1.5);
    report("vector_freehand_scribble_points_kept", double(kept.size()), "points", "<=", 300);
    // On the screen, where the scribble was drawn.
    report("vector_freehand_scribble_largest_distance_on_screen", worst * scene.view.zoom() / 100, "px", "<=", 1);
  }
  return 0;
}
