// The preview of the open dialog stepping through 12 photos of 4000 x 3000 (JPEG), a new
// one asked for every 60 ms as when the next-image key is held: the longest the GUI
// thread was kept from a 16 ms timer meanwhile, against a preview that decodes and shows
// one photo on the GUI thread (what the window would freeze for without the worker),
// measured in the same run; and the time from the last request until that photo is
// shown. The GUI thread's own part (fitting, reducing for the zoom, drawing) is reported
// on its own.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "GuiLateness.h"
#include "engine/io/ImageFile.h"
#include "engine/widgets/ImagePreview.h"

using namespace lumo;

namespace {

constexpr int kPhotos = 12;
constexpr int kStepMs = 60;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) bench::die("no temporary folder");
  const QStringList paths = bench::writeBenchJpegs(dir.path(), kPhotos, 4000, 3000, kPhotos);

  const double oneDecode = bench::fastestSeconds(3, [&] {
    Bitmap image;
    IOParams params;
    if (!loadImageFile(paths[0], image, params, nullptr)) bench::die("cannot read a photo");
  });

  ImagePreview preview;
  preview.setAutoFit(true);
  preview.resize(1100, 700);
  preview.show();
  QApplication::processEvents();

  bench::GuiLateness lateness;
  int next = 0;
  QElapsedTimer sinceLast;
  QTimer step;
  step.setInterval(kStepMs);
  QObject::connect(&step, &QTimer::timeout, [&] {
    preview.showFile(paths[next++]);
    if (next == kPhotos) {
      step.stop();
      sinceLast.start();
    }
  });
  bool shownLast = false;
  double lastShown = 0;
  QObject::connect(&preview, &ImagePreview::fileShown, [&](const QString& path, bool ok) {
    if (!ok) bench::die("a photo was not shown");
    if (path == paths.back()) {
      preview.viewport()->repaint();
      lastShown = double(sinceLast.nsecsElapsed()) * 1e-9;
      shownLast = true;
    }
  });
  lateness.start();
  step.start();
  while (!shownLast) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  lateness.stop();

  // The GUI thread's own part: showing a photo that is decoded already.
  Bitmap decoded;
  IOParams params;
  if (!loadImageFile(paths[0], decoded, params, nullptr)) bench::die("cannot read a photo");
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = decoded;
  layer->Width = decoded.width();
  layer->Height = decoded.height();
  stack.add(std::move(layer));
  const double guiPart = bench::fastestSeconds(3, [&] {
    preview.setLayers(nullptr);
    preview.setLayers(&stack);
    preview.viewport()->repaint();
  });

  bench::report("decode_one_4000x3000_photo", oneDecode, "s", ">", 0);
  bench::report("preview_gui_part_per_photo", guiPart, "s", ">", 0);
  bench::report("preview_last_photo_shown_after", lastShown, "s", ">", 0);
  bench::report("preview_gui_worst_lateness", lateness.worstMs(), "ms", "<", 50);
  bench::report("preview_gui_worst_lateness_vs_synchronous", lateness.worstMs() * 1e-3 / (oneDecode + guiPart), "ratio",
                "<", 0.75);
  return 0;
}
