// The tools on the view, in the view benchmark's setup (a 1920 x 1080 viewport,
// offscreen; a frame ends when the view's paint returns): dragging a 2000 x 2000 image
// layer over a 24-megapixel document of five layers at 100 % and fitted, a click of the
// zoom tool to the next frame when fitted, and choosing each tool of the palette on the
// real window (all six steps: the page filled, the view configured, its next frame).
// Each figure also against one plain composition of the visible 1920 x 1080 region of
// the same document in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "app/DarkStyle.h"
#include "app/LumoraMainForm.h"
#include "core/Forms.h"
#include "core/VersionView.h"
#include "engine/history/History.h"
#include "engine/render/Compositor.h"
#include "engine/view/ImageView.h"
#include "engine/view/tools/LayerTool.h"
#include "engine/view/tools/ZoomTool.h"
#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"
#include "tools/ToolPalette.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kLayerSize = 2000;
const QSize kViewSize(1920, 1080);
const QRect kLayer(2000, 1000, kLayerSize, kLayerSize);  // in the middle of the picture

std::unique_ptr<ImageLayer> imageLayer(Bitmap bitmap, QPoint at) {
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(QRectF(at, QSizeF(bitmap.width(), bitmap.height())));
  layer->bitmap = std::move(bitmap);
  return layer;
}

// Four photos of the picture's size, each showing through the next, and the layer to drag.
LayerStack document() {
  LayerStack stack;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    stack.add(imageLayer(bench::benchPhoto(kWidth, kHeight, seed), QPoint(0, 0)));
    if (seed > 1) stack.at(stack.count() - 1).fOpacity = 0.4;
  }
  stack.add(imageLayer(bench::benchPhoto(kLayerSize, kLayerSize, 9), kLayer.topLeft()));
  stack.at(0).fLocked = true;
  return stack;
}

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void mouse(ImageView& view, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                    held, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &event);
}

// Counts the paints of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};
PaintCounter painted;

// The view paints what changed now, as it does when the window system asks for the
// next frame (which the offscreen platform does only a few milliseconds later).
void paintNow(ImageView& view) {
  QEvent frame(QEvent::UpdateRequest);
  QApplication::sendEvent(view.window(), &frame);
}

// The fastest frame of a drag of the layer: each step moves the mouse a few pixels and
// ends when the view has painted.
double dragFrame(ImageView& view, LayerTool& tool, LayerStack& stack) {
  stack.selectOnly(stack.count() - 1);
  const QPoint start = view.imageToView(QPointF(kLayer.center())).toPoint();
  mouse(view, QEvent::MouseButtonPress, start);
  QPoint at = start;
  auto step = [&](QPoint by) {
    at += by;
    mouse(view, QEvent::MouseMove, at);
    paintNow(view);
  };
  step(QPoint(4, 3));  // the drag begins
  double best = 1e30;
  const int paintsBefore = painted.paints;
  for (int i = 0; i < 12; ++i) best = std::min(best, seconds([&] { step(QPoint(i % 2 ? 3 : -2, 2)); }));
  if (painted.paints - paintsBefore < 12) std::fprintf(stderr, "bench_tools: %d frames of 12 painted\n", painted.paints - paintsBefore);
  mouse(view, QEvent::MouseButtonRelease, at);
  QCoreApplication::processEvents();
  if (tool.dragging()) std::fprintf(stderr, "bench_tools: the drag did not end\n");
  return best;
}

void viewFigures() {
  LayerStack stack = document();
  History history(stack);
  const QRect centre(QPoint(kWidth / 2 - kViewSize.width() / 2, kHeight / 2 - kViewSize.height() / 2), kViewSize);
  QImage canvas;
  const double compose = bench::fastestSeconds(5, [&] { composeLayers(stack, centre, canvas); });
  report("tools_baseline_compose_1920x1080_5_layers", compose * 1000, "ms", ">", 0);

  ImageView view;
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(kViewSize);
  view.setZoomFilter(ResampleFilter::rfLinear, true);  // as the version views draw
  view.setLayers(&stack);
  view.setHistory(&history);
  view.show();
  view.viewport()->installEventFilter(&painted);
  QCoreApplication::processEvents();
  LayerTool tool;
  view.setTool(&tool);

  view.fit();
  view.setZoom(100);  // about the middle of the picture, where the layer lies
  paintNow(view);
  const double at100 = dragFrame(view, tool, stack);
  view.fit();
  paintNow(view);
  const double fitted = dragFrame(view, tool, stack);
  report("tools_drag_layer_frame_100pct", at100 * 1000, "ms", "<=", 8);
  report("tools_drag_layer_frame_100pct_vs_compose", at100 / compose, "ratio", "report", 0);
  report("tools_drag_layer_frame_fit", fitted * 1000, "ms", "<=", 12);
  report("tools_drag_layer_frame_fit_vs_compose", fitted / compose, "ratio", "report", 0);
  report("tools_drag_history_steps", history.undoCount(), "steps", "==", 2);

  // A click of the zoom tool on the fitted picture, to the next frame; zoomed back out
  // between the clicks.
  ZoomTool zoom;
  view.setTool(&zoom);
  double click = 1e30;
  for (int i = 0; i < 5; ++i) {
    view.fit();
    paintNow(view);
    const QPoint at(kViewSize.width() / 2 + 40 * i, kViewSize.height() / 2);
    click = std::min(click, seconds([&] {
                       mouse(view, QEvent::MouseButtonPress, at);
                       mouse(view, QEvent::MouseButtonRelease, at);
                       paintNow(view);
                     }));
  }
  report("tools_zoom_click_frame_fit", click * 1000, "ms", "<=", 16);
  report("tools_zoom_click_frame_fit_vs_compose", click / compose, "ratio", "report", 0);
  view.setTool(nullptr);
}

// Choosing each tool whose piece is there, on the real window showing the document.
void choosingFigures(const QString& root) {
  setUserFoldersRoot(root, QStringLiteral(LUMO_SOURCE_DIR "/data"));
  SettingsStore store(QDir(root).filePath("settings.ini"));
  Forms forms(store);
  LumoraMainForm& window = *forms.mainForm;
  window.resize(kViewSize + QSize(600, 250));
  window.show();
  (void)QTest::qWaitForWindowExposed(&window, 5000);
  Version picture;
  picture.VersionName = "Original";
  picture.Layers = document();
  picture.Layers.selectOnly(0);
  std::vector<Version> versions;
  versions.push_back(std::move(picture));
  window.openDocument("photo", std::move(versions));
  QCoreApplication::processEvents();
  const QRect centre(QPoint(kWidth / 2 - kViewSize.width() / 2, kHeight / 2 - kViewSize.height() / 2), kViewSize);
  QImage canvas;
  const double compose =
      bench::fastestSeconds(5, [&] { composeLayers(window.activeVersion()->layers(), centre, canvas); });

  ToolPalette& palette = window.toolPalette();
  double slowest = 0;
  for (const ToolRow& row : toolRows()) {
    if (!palette.isAvailable(row.id)) continue;
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
      palette.chooseTool(row.id == ToolId::Cursor ? ToolId::Hand : ToolId::Cursor);
      QCoreApplication::processEvents();
      best = std::min(best, seconds([&] {
                        palette.chooseTool(row.id);
                        QCoreApplication::processEvents();
                      }));
    }
    std::printf("choosing %s: %.3f ms\n", row.button, best * 1000);
    slowest = std::max(slowest, best);
  }
  report("tools_choose_tool_slowest", slowest * 1000, "ms", "<=", 5);
  report("tools_choose_tool_slowest_vs_compose", slowest / compose, "ratio", "report", 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  applyDarkStyle(app);
  QTemporaryDir root;
  viewFigures();
  choosingFigures(root.path());
  return 0;
}
