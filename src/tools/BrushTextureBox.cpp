/*
 * Fills a combo box with the PNG files of a folder, each captioned with the file name minus its
 * extension and shown with a thumbnail sized for the screen density. It also reads a chosen
 * texture file into an ARGB32 image. Files that are too large or cannot be read get a transparent
 * thumbnail.
 */
#include "tools/BrushTextureBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include "engine/io/ImageFile.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/Resample.h"

namespace lumo {

namespace {

QIcon thumbnailOf(const QFileInfo& file, int size) {
  QPixmap blank(size, size);
  blank.fill(Qt::transparent);
  if (file.size() > BrushTextureBox::kThumbnailFileLimit) return QIcon(blank);
  Bitmap bitmap;
  IOParams params;
  const auto covering = [size](QSize) { return QSize(size, size); };
  if (!loadImageFileCovering(file.filePath(), covering, bitmap, params, nullptr) || bitmap.isNull()) return QIcon(blank);
  return QIcon(QPixmap::fromImage(reducedImage(bitmap, size, size)));
}

}  // namespace

BrushTextureBox::BrushTextureBox(QWidget* parent) : QComboBox(parent) {
  setObjectName("cmbexBrushTexture");
  setIconSize(QSize(kThumbnail, kThumbnail));
}

void BrushTextureBox::populate(const QString& folder) {
  const QSignalBlocker quiet(this);
  clear();
  // At a device pixel ratio of 2, thumbnails are made at 48 pixels; without an application object,
  // they are made at 24.
  const int size = int(kThumbnail * (qApp ? qApp->devicePixelRatio() : 1.0));
  const QFileInfoList files = QDir(folder).entryInfoList({"*.png", "*.PNG"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) addItem(thumbnailOf(file, size), file.completeBaseName());
}

void BrushTextureBox::choose(const QString& name) {
  const int at = findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // An unknown name picks item 0, so the index is -1 only when the list is empty.
  setCurrentIndex(at >= 0 ? at : (count() > 0 ? 0 : -1));
}

QString brushTextureFile(const QString& folder, const QString& name) { return folder + "/" + name + ".png"; }

QImage loadBrushTexture(const QString& file) {
  Bitmap bitmap;
  IOParams params;
  if (!loadImageFile(file, bitmap, params, nullptr) || bitmap.isNull()) return {};
  return toQImage(bitmap).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace lumo
