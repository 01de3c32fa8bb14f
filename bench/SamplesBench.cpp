// The samples view on a category of 1000 samples, 500 photos of 4000 x 3000 (JPEG) and
// 500 projects of that size: the time from choosing the category until the first 30
// thumbnails (a full view) are shown and until all are, and the longest the GUI thread
// was kept from a 16 ms timer meanwhile. The baseline of the same run is the reduced
// decoding of the 30 first photos one after another on this thread. Times on the wall,
// as a user waits for them.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "GuiLateness.h"
#include "document/ProjectFile.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "engine/widgets/ThumbnailMaker.h"
#include "samples/SampleThumbnail.h"

using namespace lumo;

namespace {

constexpr int kPhotos = 500;
constexpr int kProjects = 500;
constexpr int kFirstView = 30;

// The projects: one picture of 4000 x 3000 written by the project writer (with its stored
// thumbnail), under 500 names.
void writeProjects(const QString& folder) {
  Version version;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = bench::benchPhoto(4000, 3000, 3);
  layer->Width = 4000;
  layer->Height = 3000;
  version.Layers.add(std::move(layer));
  const QString first = folder + "/project000.lmrd";
  if (!saveProjectFile(first, {&version}).isEmpty()) bench::die("cannot write a project");
  for (int i = 1; i < kProjects; ++i)
    if (!QFile::copy(first, QString("%1/project%2.lmrd").arg(folder).arg(i, 3, 10, QChar('0'))))
      bench::die("cannot copy a project");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) bench::die("no temporary folder");
  const QStringList photos = bench::writeBenchJpegs(dir.path(), kPhotos, 4000, 3000, 8);
  writeProjects(dir.path());

  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < kFirstView; ++i)
    if (makeThumbnail(photos[i], 85).isNull()) bench::die("cannot read a photo");
  const double serial = double(clock.nsecsElapsed()) * 1e-9;

  ThumbnailGrid grid;
  setUpSampleGrid(grid);
  grid.resize(300, 600);
  grid.show();
  QApplication::processEvents();

  bench::GuiLateness lateness;
  bool finished = false;
  double firstView = -1;
  auto ready = [&](int row) {
    return grid.model()->index(row, 0).data(ThumbnailModel::StateRole).toInt() == int(ThumbnailModel::State::Ready);
  };
  QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, [&] {
    if (firstView >= 0) return;
    for (int row = 0; row < kFirstView; ++row)
      if (!ready(row)) return;
    firstView = double(clock.nsecsElapsed()) * 1e-9;
  });
  QObject::connect(&grid, &ThumbnailGrid::thumbnailsFinished, [&] { finished = true; });

  lateness.start();
  clock.restart();
  grid.setFolder(dir.path());
  if (grid.count() != kPhotos + kProjects) bench::die("the view does not list every sample");
  while (!finished) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  grid.viewport()->repaint();
  const double all = double(clock.nsecsElapsed()) * 1e-9;
  lateness.stop();
  for (int row = 0; row < grid.count(); ++row)
    if (!ready(row)) bench::die("a thumbnail is missing");

  bench::report("samples_serial_reduced_decode_30_photos", serial * 1000, "ms", ">", 0);
  bench::report("samples_first_30_thumbnails", firstView * 1000, "ms", "<=", 300);
  bench::report("samples_first_30_vs_serial_decode", firstView / serial, "ratio", "<", 1);
  bench::report("samples_all_1000_thumbnails", all, "s", "<=", 8);
  bench::report("samples_gui_worst_lateness", lateness.worstMs(), "ms", "<=", 16);
  return 0;
}
