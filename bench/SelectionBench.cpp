// The selection on a 6000 x 4000 photo (24-bit RGB), each figure against a baseline of
// the same run: the magic wand against cv::floodFill with the same tolerance, fixed range
// and four-neighbour connectivity on the same pixels; crop to selection of a five-layer
// document against a plain copy of the kept pixels; copy through the real window (the
// time until the command returns) and the PNG made when asked for it against encoding
// the same pixels at the fastest level; object detection's time and peak memory; and the
// process time an idle selection's outline costs over ten seconds, offscreen.
#include <sys/resource.h>

#include <cstring>
#include <ctime>

#include <opencv2/imgproc.hpp>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QMimeData>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "core/MainActions.h"
#include "core/VersionView.h"
#include "edit/ClipboardPicture.h"
#include "engine/effects/EffectPixels.h"
#include "engine/selection/CropToSelection.h"
#include "engine/selection/DetectObject.h"
#include "engine/selection/MagicWand.h"
#include "engine/view/ImageView.h"

using namespace lumo;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
using bench::report;

// Builds a stack of `layers` image layers, each given the photo's bitmap and placed over the whole
// 6000 x 4000 rectangle.
LayerStack photoStack(const Bitmap& photo, int layers) {
  LayerStack stack;
  for (int i = 0; i < layers; ++i) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = photo;
    layer->setRect(QRectF(0, 0, kWidth, kHeight));
    stack.add(std::move(layer));
  }
  return stack;
}

// A full-size mask with an ellipse whose bounding rectangle runs from (500, 400) to (5500, 3600),
// so the selection leaves a margin on every side.
SelectionMask ellipse() {
  SelectionMask mask(kWidth, kHeight);
  mask.addEllipse(QRectF(500, 400, 5000, 3200));
  return mask;
}

void wandFigures(const Bitmap& photo) {
  const LayerStack stack = photoStack(photo, 1);
  const QPoint seed(3000, 2000);
  constexpr int kPercent = 25;
  // Both fills get the same threshold: the wand takes the percentage, and OpenCV takes the 0 to
  // 255 value that wandTolerance255 gives for it.
  const int tolerance = wandTolerance255(kPercent);
  const cv::Mat source = effects::matView(photo);
  cv::Mat mask;
  const double cv = bench::fastestSeconds(3, [&] {
    // OpenCV wants a mask two pixels larger than the image in each direction, and it will not fill
    // over pixels that are already set. The mask is therefore zeroed again in every run, so a
    // later run does not start on the previous result.
    mask = cv::Mat::zeros(kHeight + 2, kWidth + 2, CV_8UC1);
    // Four-neighbour connectivity with a fixed range compares each pixel with the seed.
    // FLOODFILL_MASK_ONLY leaves the photo untouched and writes 255 into the mask, so this run,
    // like the wand, only finds the region.
    cv::floodFill(source, mask, cv::Point(seed.x(), seed.y()), cv::Scalar(), nullptr, cv::Scalar::all(tolerance),
                  cv::Scalar::all(tolerance), 4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
  });
  SelectionMask shape;
  const double ours = bench::fastestSeconds(3, [&] { shape = magicWandShape(stack, seed, kPercent); });
  report("magic_wand_24mp", ours * 1e3, "ms", ">", 0);
  report("magic_wand_vs_cv_floodFill", ours / cv, "ratio", "<=", 1.2);
}

void cropFigures(const Bitmap& photo) {
  const SelectionMask selection = ellipse();
  const QRect box = selection.boundingBox();
  const double copy = bench::fastestSeconds(3, [&] {
    Bitmap kept(box.width(), box.height(), photo.format());
    // The baseline copies each row of the bounding box at three bytes a pixel. For a box 5000
    // pixels wide starting at x = 500, each row copies 15000 bytes starting at byte 1500.
    for (int y = 0; y < box.height(); ++y)
      std::memcpy(kept.mutableScanline(y), photo.scanline(box.top() + y) + 3 * size_t(box.left()), 3 * size_t(box.width()));
  });
  std::vector<LayerStack> stacks;
  // The crop changes the stack it is given, so each of the three timed runs takes its own
  // uncropped stack through `next`.
  for (int i = 0; i < 3; ++i) stacks.push_back(photoStack(photo, 5));
  size_t next = 0;
  const double crop = bench::fastestSeconds(3, [&] { cropToSelection(stacks[next++], selection); });
  report("crop_to_selection_24mp_5_layers", crop * 1e3, "ms", ">", 0);
  report("crop_to_selection_vs_plain_copy", crop / copy, "ratio", "<=", 1.5);
}

void detectFigures(const Bitmap& photo) {
  const LayerStack stack = photoStack(photo, 1);
  DetectFailure failure = DetectFailure::None;
  QElapsedTimer timer;
  timer.start();
  const SelectionMask found = detectObject(stack, QRect(1500, 1000, 3000, 2000), &failure);
  const double seconds = timer.nsecsElapsed() / 1e9;
  rusage usage{};
  // ru_maxrss is the peak of the whole process up to this point, so it also covers the work done
  // before detection. Dividing its kilobytes by 1024 gives megabytes.
  getrusage(RUSAGE_SELF, &usage);
  report("detect_object_24mp_s", seconds, "s", "<=", 3);
  report("detect_object_24mp_peak_memory", double(usage.ru_maxrss) / 1024.0, "MB", "<=", 1024);
  // The figures are reported first, and a detection that failed or found nothing still ends the
  // benchmark.
  if (failure != DetectFailure::None || found.isEmpty()) bench::die("detect object found nothing");
}

// CPU time used by every thread of the process, not time on the wall.
double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

void copyAndAntsFigures(QApplication& app, const Bitmap& photo) {
  bench::BenchWindow shown(app);
  LumoraMainForm& window = shown.window();
  Version version;
  version.VersionName = "Original";
  version.Layers = photoStack(photo, 1);
  version.Layers.selectOnly(0);
  std::vector<Version> versions;
  versions.push_back(std::move(version));
  VersionView* view = window.openDocument("photo", std::move(versions));
  view->model().setSelection(ellipse());
  window.activateWindow();
  view->setFocus();
  // Lets the window show itself and take focus before the copy is timed.
  QApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  window.actions().action("ActionCopy")->trigger();
  // Only the time until the action returns; the PNG is not made at this point.
  const double copy = timer.nsecsElapsed() / 1e6;
  report("copy_24mp_selection_returns", copy, "ms", "<=", 50);
  const auto* offered = qobject_cast<const ClipboardPicture*>(QApplication::clipboard()->mimeData());
  if (!offered) bench::die("the copy put nothing on the clipboard");
  timer.restart();
  // Asking for the PNG is what encodes it, so this timed request measures the encoding done on
  // demand.
  const QByteArray png = offered->data("image/png");
  const double onRequest = timer.nsecsElapsed() / 1e9;
  const Bitmap& picture = offered->picture();
  // The baseline encodes the same picture through clipboardPng.
  const double encode = bench::fastestSeconds(1, [&] { (void)clipboardPng(picture); });
  if (png.isEmpty()) bench::die("no PNG was made");
  report("copy_png_on_request_vs_fastest_png", onRequest / encode, "ratio", "<=", 1.5);

  // Ten seconds of an idle window showing the selection.
  view->update();
  QApplication::processEvents();
  const double start = processSeconds();
  QElapsedTimer idle;
  idle.start();
  QEventLoop loop;
  // The loop runs for ten seconds, so whatever timers the outline uses keep firing as in an idle
  // window.
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  // CPU seconds over wall seconds: 0.05 s of CPU over 10 s is 0.5 % of a core.
  const double share = (processSeconds() - start) / (idle.elapsed() / 1e3);
  report("idle_selection_outline_cpu", share * 100, "% of a core", "<=", 1);
}

}  // namespace

int main(int argc, char** argv) {
  // The platform has to be chosen before the QApplication exists, because it is fixed when the
  // application object is built.
  bench::useOffscreenUnlessSet();
  QApplication app(argc, argv);
  const Bitmap photo = bench::benchPhoto(kWidth, kHeight, 3);
  wandFigures(photo);
  cropFigures(photo);
  copyAndAntsFigures(app, photo);
  detectFigures(photo);
  return 0;
}
