// `dialogs_screenshots OUTDIR`: the information tabs on a camera photo, the hidden-text
// dialog, the password dialog, and a part of the photo before and after encryption, as
// PNG files in OUTDIR.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "app/DarkStyle.h"
#include "dialogs/EncryptForm.h"
#include "dialogs/HiddenTextForm.h"
#include "dialogs/ImageInfoForm.h"
#include "engine/effects/HiddenData.h"
#include "engine/effects/PixelEncryption.h"
#include "engine/io/ImageFile.h"
#include "engine/io/ImageInfo.h"
#include "engine/pixels/QImageBridge.h"
#include "support/CameraMetadata.h"
#include "support/Screenshots.h"

using namespace lumo;

using testing::saveScreenshot;

// Returns 2 when screenshotFolder gives no folder, 1 when any load, encode, write or screenshot
// fails, and 0 once the last PNG is saved.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  applyDarkStyle(app);
  const std::optional<QDir> folder = testing::screenshotFolder(argc, argv, "dialogs_screenshots");
  if (!folder) return 2;
  const QDir& out = *folder;
  Bitmap photo;
  IOParams params;
  QString error;
  if (!loadImageFile(LUMO_SOURCE_DIR "/data/examples/photo.jpg", photo, params, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  QByteArray jpeg;
  // The photo is encoded again as JPEG, given camera metadata, written to OUTDIR and loaded back,
  // so params hold that metadata for the information tabs.
  if (!encodeImage("jpg", photo, IOParams{}, jpeg, &error)) return 1;
  const QString camera = out.filePath("camera.jpg");
  QFile file(camera);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(testing::withCameraMetadata(jpeg, photo.width(), photo.height())) <= 0)
    return 1;
  file.close();
  if (!loadImageFile(camera, photo, params, &error)) return 1;

  TFormImageInfo info;
  // Distinct colours are counted from the photo only when that callback runs; the last callback
  // does nothing.
  info.setSubject({&params, camera, [&] { return countDistinctColors(photo); }, [] {}});
  info.show();
  const char* const tabs[] = {"info-general.png", "info-exif.png", "info-iptc.png"};
  // Tab indexes 0 to 2 match the three file names in order.
  for (int tab = 0; tab < 3; ++tab) {
    info.PageControl1->setCurrentIndex(tab);
    if (!saveScreenshot(info, out.filePath(tabs[tab]))) return 1;
  }

  // Both callbacks act on the photo itself, so any change the dialog makes is also in the photo
  // that is encrypted below.
  HiddenTextSubject hidden{[&] { return photo; },
                           [&](const QString&, const std::function<void(Bitmap&)>& change) { change(photo); }};
  TfrmHiddenText text(hidden);
  text.show();
  text.Memo1->setPlainText(QString::fromUtf8("Taken at dawn from the harbour wall.\nЗаметка на русском."));
  text.Button2Click();
  text.Memo1->clear();
  text.Button1Click();
  if (!saveScreenshot(text, out.filePath("hidden-text.png"))) return 1;

  TFormEncrypt password;
  password.prepareEncrypt();
  password.show();
  if (!saveScreenshot(password, out.filePath("encrypt.png"))) return 1;
  password.prepareDecrypt();
  if (!saveScreenshot(password, out.filePath("decrypt.png"))) return 1;
  // The photo beside its encrypted self, a part of each at full size.
  const QRect part(photo.width() / 2 - 300, photo.height() / 2 - 200, 600, 400);
  const QImage before = toQImage(photo).copy(part);
  encryptPixels(photo, teaKeyOfPassword("harbour"));
  const QImage after = toQImage(photo).copy(part);
  // 1210 = 600 + a 10-pixel black gap + 600, so the second part starts at 600 + 10 = 610.
  QImage both(1210, 400, QImage::Format_RGB32);
  both.fill(Qt::black);
  QPainter painter(&both);
  painter.drawImage(0, 0, before);
  painter.drawImage(610, 0, after);
  painter.end();
  return both.save(out.filePath("encrypted.png")) ? 0 : 1;
}
