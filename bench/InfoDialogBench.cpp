// Opening "General/EXIF/IPTC Info" on a 24-megapixel camera JPEG with full EXIF, IPTC
// and XMP: the first opening, which counts the colours of the picture, and the openings
// after it, which take the count the version keeps; the ratio of the two in the same run.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "dialogs/ImageInfoForm.h"
#include "engine/io/ColorCountCache.h"
#include "engine/io/ImageFile.h"
#include "support/CameraMetadata.h"

using namespace lumo;
using bench::report;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid()) bench::die("no temporary folder");
  const QString path = bench::writeBenchJpegs(dir.path(), 1, 6000, 4000, 1).front();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) bench::die("cannot read the photo");
  const QByteArray camera = testing::withCameraMetadata(file.readAll(), 6000, 4000);
  file.close();
  if (!file.open(QIODevice::WriteOnly) || file.write(camera) != camera.size()) bench::die("cannot write the photo");
  file.close();
  Bitmap image;
  IOParams params;
  if (!loadImageFile(path, image, params, nullptr)) bench::die("cannot load the photo");
  if (!params.EXIF_HasEXIFData || params.IPTC_Info.empty()) bench::die("the photo lost its metadata");

  TFormImageInfo form;
  ColorCountCache colors;
  form.setSubject({&params, path, [&] { return colors.count(1, [&] { return image; }); }, [] {}});
  const auto open = [&] {
    form.show();
    QApplication::processEvents();
    form.hide();
  };
  const double first = bench::fastestSeconds(1, open) * 1000;
  const double again = bench::fastestSeconds(5, open) * 1000;
  report("info_dialog_first_open_24mp", first, "ms", ">", 0);
  report("info_dialog_open_24mp", again, "ms", "<=", 50);
  report("info_dialog_open_vs_first_24mp", again / first, "ratio", "<", 1);
  return 0;
}
