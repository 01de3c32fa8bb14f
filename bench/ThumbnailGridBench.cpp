// The thumbnail grid on a folder of 500 photos of 1600 x 1200 (JPEG): the time from
// choosing the folder until every thumbnail is shown, and the longest the GUI thread was
// kept from a 16 ms timer meanwhile, against decoding the same files one after another
// in the same run (what filling the grid would cost without reduced decoding and
// without the workers). Times on the wall, as a user waits for them.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "GuiLateness.h"
#include "engine/io/ImageFile.h"
#include "engine/widgets/ThumbnailGrid.h"

using namespace lumo;

namespace {

constexpr int kPhotos = 500;
constexpr int kDistinct = 8;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) bench::die("no temporary folder");
  // A few distinct photos under 500 names.
  const QStringList paths = bench::writeBenchJpegs(dir.path(), kPhotos, 1600, 1200, kDistinct);

  QElapsedTimer clock;
  clock.start();
  for (const QString& path : paths) {
    Bitmap image;
    IOParams params;
    if (!loadImageFile(path, image, params, nullptr)) bench::die("cannot read a photo");
  }
  const double serial = double(clock.nsecsElapsed()) * 1e-9;

  ThumbnailGrid grid;
  grid.setThumbnailSize(120);
  grid.resize(1000, 700);
  grid.show();
  QApplication::processEvents();

  bench::GuiLateness lateness;
  bool finished = false;
  QObject::connect(&grid, &ThumbnailGrid::thumbnailsFinished, [&] { finished = true; });

  lateness.start();
  clock.restart();
  grid.setFolder(dir.path());
  if (grid.count() != kPhotos) bench::die("the grid does not list every photo");
  while (!finished) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  grid.viewport()->repaint();
  const double filled = double(clock.nsecsElapsed()) * 1e-9;
  lateness.stop();

  for (int row = 0; row < grid.count(); ++row)
    if (grid.model()->index(row, 0).data(ThumbnailModel::StateRole).toInt() != int(ThumbnailModel::State::Ready))
      bench::die("a thumbnail is missing");

  bench::report("serial_decode_500_photos", serial, "s", ">", 0);
  bench::report("thumbnail_grid_fill_500_photos", filled, "s", ">", 0);
  bench::report("thumbnail_grid_fill_vs_serial_decode", filled / serial, "ratio", "<", 0.5);
  bench::report("thumbnail_grid_gui_worst_lateness", lateness.worstMs(), "ms", "<", 50);
  return 0;
}
