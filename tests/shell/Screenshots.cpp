// `shell_screenshots OUTDIR`: the about box, the scanner list and the scan dialog with
// SANE's test backend, and the print preview of the example photo, as PNG files in OUTDIR.
#include <cstdio>

#include <QApplication>
#include <QIcon>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/DarkStyle.h"
#include "engine/io/ImageFile.h"
#include "engine/pixels/QImageBridge.h"
#include "shell/AboutBox.h"
#include "shell/AcquireDialog.h"
#include "shell/PictureSheet.h"
#include "shell/SaneTestBackend.h"
#include "shell/ScannerDialog.h"
#include "support/Screenshots.h"

using namespace lumo;
using testing::saveScreenshot;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  QApplication::setWindowIcon(QIcon(LUMO_SOURCE_DIR "/src/app/resources/lumora.svg"));
  // Without a usable output folder the program returns 2, which sets it apart from the 1 returned
  // when a screenshot fails.
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "shell_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;

  TfrmAboutBox about(nullptr);
  about.show();
  if (!saveScreenshot(about, out.filePath("about.png"))) return 1;

  // The backend writes its configuration before the SANE session starts, because SANE reads its
  // configuration folder once per process.
  SaneTestBackend backend;
  SaneSession sane;
  TFormSelectScanner scanners(nullptr);
  // test:1 is passed as the current choice, so the list shows the second device selected.
  scanners.setScanners(sane.scanners(), "test:1");
  scanners.show();
  if (!saveScreenshot(scanners, out.filePath("select-scanner.png"))) return 1;
  QString error;
  const std::unique_ptr<ScannerDevice> device = ScannerDevice::open("test:1", &error);
  if (!device) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  TFormAcquire acquire(*device, "test:1", nullptr);
  acquire.show();
  if (!saveScreenshot(acquire, out.filePath("acquire.png"))) return 1;

  Bitmap photo;
  IOParams params;
  // Loading fills params with the file's resolution, which sets the printed size of the photo.
  if (!loadImageFile(LUMO_SOURCE_DIR "/data/examples/photo.jpg", photo, params, &error)) return 1;
  const PrintedPicture picture{toQImage(photo), params.DpiX, params.DpiY};
  QPrinter printer(QPrinter::HighResolution);
  // The orientation is set from the picture's shape before the preview first paints.
  printer.setPageOrientation(orientationFor(picture.image.size()));
  QPrintPreviewDialog preview(&printer);
  // The preview asks for its pages through paintRequested, and every request paints the same one
  // picture.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { paintPicture(*p, picture); });
  preview.resize(900, 700);
  preview.show();
  return saveScreenshot(preview, out.filePath("print-preview.png")) ? 0 : 1;
}
