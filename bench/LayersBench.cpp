// The layers panel on the real window:
// - a document of 100 layers over a 24-megapixel background: the time one property change
//   takes to reach the panel, and how many thumbnails it draws again (none but its own,
//   and an opacity change draws none), against repainting the whole list;
// - a document of 50 layers of 4000 x 3000 shown: the longest the window is kept from a
//   16 ms timer while the thumbnails arrive, against drawing them on the GUI thread;
// - merging ten 24-megapixel layers, against composing the same stack;
// - the bytes the steps of reordering, duplicating and removing a 24-megapixel layer store.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "GuiLateness.h"
#include "engine/layers/LayerKinds.h"
#include "engine/render/Compositor.h"
#include "engine/render/LayerMerge.h"
#include "layers/LayerListModel.h"
#include "layers/LayerListView.h"
#include "layers/LayerThumbnails.h"
#include "layers/LayersController.h"
#include "layers/LayersPanel.h"
#include "core/VersionView.h"

using namespace lumo;

namespace {

std::unique_ptr<ImageLayer> imageLayer(const Bitmap& pixels, const QRectF& rect) {
  auto layer = std::make_unique<ImageLayer>();
  layer->newGuid();
  layer->bitmap = pixels;  // shared until written
  layer->setRect(rect);
  return layer;
}

// A version of `count` layers: the background `background`, then layers of `pixels`.
Version versionOf(const Bitmap& background, const Bitmap& pixels, int count) {
  Version v;
  v.VersionName = "Original";
  v.Layers.add(imageLayer(background, QRectF(0, 0, background.width(), background.height())));
  for (int i = 1; i < count; ++i)
    v.Layers.add(imageLayer(pixels, QRectF(i * 7 % 300, i * 11 % 300, pixels.width(), pixels.height())));
  v.Layers.selectOnly(v.Layers.count() - 1);
  return v;
}

void waitForThumbnails(const LayerListModel& model) {
  QElapsedTimer waited;
  waited.start();
  while (model.thumbnailsPending()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (waited.elapsed() > 600000) bench::die("thumbnails never arrived");
  }
}

void propertyChange(bench::BenchWindow& bench) {
  LumoraMainForm& window = bench.window();
  const Bitmap photo = bench::benchPhoto(6000, 4000, 1);
  std::vector<Version> versions;
  versions.push_back(versionOf(photo, bench::benchPhoto(400, 300, 2), 100));
  window.openDocument("hundred", std::move(versions));
  LayersPanel& panel = window.layers().panel();
  LayerListModel& model = *panel.model();
  waitForThumbnails(model);
  auto* opacity = window.findChild<QLineEdit*>("edOpacity");
  const int drawn = model.thumbnailsDrawn();
  int value = 0;
  // The whole change as the user makes it: the step recorded and every listener of the
  // window told (the panel, the view, the status, the history); then the rest of the
  // window's events. And the panel's own share: its controls and its list brought up to
  // date after such a change.
  QWidget* list = panel.list()->viewport();
  double rest = 1e30;
  const double change = bench::fastestSeconds(20, [&] {
    opacity->setText(QString::number(value++ % 100));
    QElapsedTimer others;
    others.start();
    QApplication::processEvents();
    rest = std::min(rest, others.nsecsElapsed() * 1e-9);
  });
  const double panelShare = bench::fastestSeconds(20, [&] {
    panel.UpdateOperationAndOpacityControls();
    list->repaint(panel.list()->visualRect(model.index(model.rowOfLayer(99))));
  });
  waitForThumbnails(model);
  const int redrawn = model.thumbnailsDrawn() - drawn;
  const double repaint = bench::fastestSeconds(5, [&] { list->repaint(); });
  std::printf("one property change: %.3f ms in all, %.3f ms of it the panel's, then %.3f ms of other events; "
              "the whole list repainted %.3f ms\n", change * 1e3, panelShare * 1e3, rest * 1e3, repaint * 1e3);
  bench::report("layers_property_change_panel_ms", panelShare * 1e3, "ms", "<=", 2);
  bench::report("layers_property_change_panel_vs_list_repaint", panelShare / repaint, "x", "<=", 5);
  bench::report("layers_property_change_whole_window_ms", change * 1e3, "ms", "<=", 2);
  bench::report("layers_property_change_thumbnails_redrawn", redrawn, "thumbnails", "<=", 0);
}

void openLateness(bench::BenchWindow& bench) {
  LumoraMainForm& window = bench.window();
  const Bitmap big = bench::benchPhoto(4000, 3000, 3);
  std::vector<Version> versions;
  versions.push_back(versionOf(big, big, 50));
  // The baseline: the same thumbnails drawn one after another on the GUI thread.
  const LayerStack& layers = versions.front().Layers;
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < layers.count(); ++i) (void)layerThumbnail(layers.at(i), LayerListModel::kThumbnailSide);
  const double sequential = clock.nsecsElapsed() * 1e-6;

  VersionView* view = window.openDocument("fifty", std::move(versions));
  LayerListModel& model = *window.layers().panel().model();
  // The view's first picture of the 50 layers is the view's work, not the panel's.
  clock.restart();
  view->repaint();
  std::printf("the view's first picture %.0f ms\n", clock.nsecsElapsed() * 1e-6);
  // So is what the rest of the window does once for a new document (its status, the
  // versions list): one pass of the events, timed on its own.
  clock.restart();
  QApplication::processEvents();
  std::printf("the rest of the window %.0f ms, thumbnails still to come: %d\n", clock.nsecsElapsed() * 1e-6,
              model.thumbnailsPendingCount());
  bench::GuiLateness lateness;
  lateness.start();
  clock.restart();
  waitForThumbnails(model);
  const double arrived = clock.nsecsElapsed() * 1e-6;
  lateness.stop();
  std::printf("50 thumbnails in the background %.0f ms (on the GUI thread %.0f ms), worst lateness %.1f ms\n", arrived,
              sequential, lateness.worstMs());
  bench::report("layers_open_50_lateness_ms", lateness.worstMs(), "ms", "<=", 16);
  bench::report("layers_open_50_lateness_vs_gui_thread", lateness.worstMs() / sequential, "x", "<=", 0.1);
}

void mergeAll() {
  const Bitmap photo = bench::benchPhoto(6000, 4000, 4);
  LayerStack stack;
  for (int i = 0; i < 10; ++i) {
    auto layer = imageLayer(photo, QRectF(0, 0, 6000, 4000));
    if (i > 0) layer->fOpacity = 0.5;
    stack.add(std::move(layer));
  }
  const double compose = bench::fastestSeconds(3, [&] { (void)composeLayers(stack); });
  const double merge = bench::fastestSeconds(3, [&] {
    LayerStack copy = stack;
    mergeAllLayers(copy);
  });
  std::printf("merge all %.0f ms, compose %.0f ms\n", merge * 1e3, compose * 1e3);
  bench::report("layers_merge_all_vs_compose", merge / compose, "x", "<=", 1.2);
}

void stepBytes() {
  const Bitmap photo = bench::benchPhoto(6000, 4000, 5);
  LayerStack stack;
  stack.add(imageLayer(photo, QRectF(0, 0, 6000, 4000)));
  stack.add(imageLayer(photo, QRectF(0, 0, 6000, 4000)));
  stack.add(imageLayer(bench::benchPhoto(600, 400, 6), QRectF(0, 0, 600, 400)));
  History history(stack);
  const double layerBytes = double(photo.byteCount());
  auto step = [&](const char* name, const std::function<void()>& change) {
    const size_t before = history.bytes();
    History::Transaction t = history.begin(name, StepKind::Stack);
    change();
    t.commit();
    const double stored = double(history.bytes() - before);
    std::printf("%s: %.0f bytes stored (the layer holds %.0f)\n", name, stored, layerBytes);
    return stored;
  };
  const double moved = step("reorder", [&] { stack.move(1, 2); });
  const double copied = step("duplicate", [&] { stack.duplicate(2); });
  const double removed = step("remove", [&] { stack.remove(3); });
  bench::report("layers_reorder_step_bytes", moved, "bytes", "<=", 65536);
  bench::report("layers_duplicate_step_bytes", copied, "bytes", "<=", 65536);
  bench::report("layers_remove_step_bytes", removed, "bytes", "<=", 65536);
  bench::report("layers_steps_bytes_vs_layer", (moved + copied + removed) / layerBytes, "x", "<=", 0.01);
}

}  // namespace

int main(int argc, char** argv) {
  bench::useOffscreenUnlessSet();
  QApplication app(argc, argv);
  bench::BenchWindow bench(app);
  propertyChange(bench);
  openLateness(bench);
  mergeAll();
  stepBytes();
  return 0;
}
