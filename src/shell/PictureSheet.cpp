/*
 * Places a picture on a page and paints it there, converting the picture's own resolution to the
 * device's.
 */
#include "shell/PictureSheet.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace lumo {
namespace {
int usableDpi(int dpi) { return dpi > 0 ? dpi : 96; }
}  // namespace

QRectF pictureRectOnPage(QSize picture, int dpiX, int dpiY, const QRectF& printable, double deviceDpiX,
                         double deviceDpiY) {
  if (picture.isEmpty() || printable.isEmpty()) return {};
  // For example, 600 pixels at 300 dpi on a 1200 dpi device give 2400 device pixels, which is two
  // inches.
  QSizeF size(picture.width() * deviceDpiX / usableDpi(dpiX), picture.height() * deviceDpiY / usableDpi(dpiY));
  // The size is only ever reduced, to fit the printable area; a small picture is never enlarged.
  if (size.width() > printable.width() || size.height() > printable.height())
    size = size.scaled(printable.size(), Qt::KeepAspectRatio);
  QRectF placed(QPointF(), size);
  placed.moveCenter(printable.center());
  return placed;
}

QPageLayout::Orientation orientationFor(QSize picture) {
  return picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool paintPicture(QPagedPaintDevice& device, const PrintedPicture& picture) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The painter's origin is the printable area's corner.
  const QRectF printable(QPointF(), QSizeF(device.width(), device.height()));
  const QRectF target = pictureRectOnPage(picture.image.size(), picture.dpiX, picture.dpiY, printable,
                                          device.logicalDpiX(), device.logicalDpiY());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture.image);
  return painter.end();
}

}  // namespace lumo
