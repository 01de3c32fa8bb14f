// What an autosave of a large document costs the window: three 24-megapixel versions of
// five layers each. The window's own share (taking the snapshot and handing it to the
// writer), how late the window's events run while the copy is written, the first stroke
// on the current layer at once and a moment after a snapshot against the same stroke
// without one, and the writer's time against a plain project save of the same
// versions, all measured in the same run.
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "BenchWindow.h"
#include "GuiLateness.h"
#include "app/LumoraMainForm.h"
#include "autosave/Autosave.h"
#include "document/Document.h"
#include "document/ProjectFile.h"

using namespace lumo;

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kVersions = 3, kLayers = 5, kRounds = 2;

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A brush stroke as the painting tools make one: one step from press to release, dabs
// of 32 x 32 pixels along a line, each reached by the step before it is painted.
double strokeMs(VersionModel& version, int layer, int seed) {
  const auto start = std::chrono::steady_clock::now();
  Bitmap& pixels = static_cast<ImageLayer&>(version.layers().at(layer)).bitmap;
  const QPoint from(400 + 40 * seed, 300), to(1400 + 40 * seed, 900);
  auto step = version.begin("Paint", StepKind::Region, {layer}, QRect(from, QSize(32, 32)));
  for (int dab = 0; dab <= 60; ++dab) {
    const QPoint at = from + (to - from) * dab / 60;
    const QRect area(at, QSize(32, 32));
    step.grow(area);
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::fill_n(pixels.mutableScanline(y) + 3 * area.left(), 3 * area.width(), uint8_t(dab * 4));
  }
  step.commit();
  return msSince(start);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bench::useOffscreenUnlessSet();
  QApplication app(argc, argv);
  bench::BenchWindow shown(app);
  LumoraMainForm& window = shown.window();
  const QTemporaryDir& root = shown.root;

  // Five photos; the versions share their planes, as duplicated versions do until edited.
  std::vector<Bitmap> photos;
  for (int i = 0; i < kLayers; ++i) photos.push_back(bench::benchPhoto(kWidth, kHeight, uint32_t(i + 1)));
  std::vector<Version> versions(kVersions);
  for (int v = 0; v < kVersions; ++v) {
    versions[v].VersionName = QStringLiteral("Version %1").arg(v + 1);
    for (int i = 0; i < kLayers; ++i) {
      auto layer = std::make_unique<ImageLayer>();
      layer->bitmap = photos[size_t(i)];
      layer->setRect(QRectF(0, 0, kWidth, kHeight));
      versions[v].Layers.add(std::move(layer));
    }
    versions[v].Layers.selectOnly(0);
  }
  photos.clear();
  window.openDocument(root.filePath("bench.lmrd"), std::move(versions));
  Document& document = *window.activeDocument();
  VersionModel& painted = *document.at(0);
  const int layer = kLayers - 1;
  (void)static_cast<ImageLayer&>(painted.layers().at(layer)).bitmap.mutableBits();  // its own plane from now on
  painted.layers().selectOnly(layer);  // the layer the user paints on
  QApplication::processEvents();

  std::vector<const Version*> plain;
  for (const VersionModel* v : document.versions()) plain.push_back(&v->version());
  const double saveMs = bench::fastestSeconds(1, [&] { saveProjectFile(root.filePath("plain.lmrd"), plain); }) * 1e3;

  Autosave& autosave = window.autosave();
  qint64 now = 0;
  autosave.setClock([&now] { return now; });
  autosave.setTiming({.minuteMs = 1000, .quietMs = 10, .overdueMs = 1000, .retryMs = 1000, .tickMs = 3600000});
  window.settings().fAutosaveMinutes = 1;

  std::vector<double> shares, withSnapshot, soonAfter, without, writes, lateness, idleLateness;
  QEventLoop wait;
  bool taken = false, written = false;
  QObject::connect(&autosave, &Autosave::snapshotTaken, [&] { taken = true; });
  QObject::connect(&autosave, &Autosave::copyWritten, [&] {
    written = true;
    wait.quit();
  });
  auto idleFor = [&](int ms) {
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
  };
  // A tick once the latest change is old enough and the user has stopped; returns the
  // time of the tick that took the snapshot (the first copy of a run waits a tick for
  // its session).
  auto snapshot = [&] {
    now += 10000;
    taken = written = false;
    for (;;) {
      const auto start = std::chrono::steady_clock::now();
      autosave.tick();
      if (taken) return msSince(start);
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
  };
  auto waitUntilWritten = [&] {
    while (!written) wait.exec();
  };

  for (int round = 0; round < kRounds; ++round) {
    // The window alone while a copy is written, against the same time without one.
    without.push_back(strokeMs(painted, layer, 3 * round));  // no snapshot holds its planes
    idleFor(500);  // the view's delayed drawing of the stroke is done
    const auto start = std::chrono::steady_clock::now();
    shares.push_back(snapshot());
    bench::GuiLateness late;
    late.start();
    waitUntilWritten();
    late.stop();
    writes.push_back(msSince(start));
    lateness.push_back(late.worstMs());
    bench::GuiLateness idle;
    idle.start();
    idleFor(int(std::min(writes.back(), 5000.0)));
    idle.stop();
    idleLateness.push_back(idle.worstMs());

    // A stroke at once after the next snapshot (a renamed version calls for one), and
    // one a quarter of a second after it, as soon as a user could start one.
    document.at(1)->setVersionName(QStringLiteral("Renamed %1").arg(round));
    shares.push_back(snapshot());
    withSnapshot.push_back(strokeMs(painted, layer, 3 * round + 1));
    waitUntilWritten();
    document.at(1)->setVersionName(QStringLiteral("Renamed again %1").arg(round));
    shares.push_back(snapshot());
    idleFor(250);
    soonAfter.push_back(strokeMs(painted, layer, 3 * round + 2));
    waitUntilWritten();
    std::printf("round %d: snapshot %.2f ms (the last one), copy written in %.0f ms (plain save %.0f ms), "
                "window late by %.1f ms at worst (%.1f ms without a copy); stroke %.2f ms without a snapshot, "
                "%.2f ms at once after one, %.2f ms 250 ms after one\n",
                round + 1, shares.back(), writes.back(), saveMs, lateness.back(), idleLateness.back(), without.back(),
                withSnapshot.back(), soonAfter.back());
  }

  // The snapshot's work is the same each time; the slowest one tells of the machine's load.
  bench::report("autosave_3x24mp_gui_share_ms", median(shares), "ms", "<=", 5);
  bench::report("autosave_3x24mp_gui_share_slowest_ms", *std::max_element(shares.begin(), shares.end()), "ms", "report", 0);
  bench::report("autosave_3x24mp_gui_lateness_ms", median(lateness), "ms", "<=", 16);
  bench::report("autosave_3x24mp_gui_lateness_vs_idle_ms", median(lateness) - median(idleLateness), "ms", "report", 0);
  bench::report("autosave_first_stroke_at_once_extra_ms", median(withSnapshot) - median(without), "ms", "<=", 2);
  bench::report("autosave_first_stroke_250ms_later_extra_ms", median(soonAfter) - median(without), "ms", "<=", 2);
  bench::report("autosave_3x24mp_write_vs_plain_save", median(writes) / saveMs, "x", "<=", 1.5);
  window.autosave().endOfRun();
  return 0;
}
