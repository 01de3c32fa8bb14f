#pragma once
// A picture on a printed page: at its own size, from its resolution, when that fits the
// page's printable area, otherwise as large as fits; centred either way.
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSize>

class QPagedPaintDevice;

namespace lumo {

struct PrintedPicture {
  QImage image;
  int dpiX = 96, dpiY = 96;  // the picture's own resolution; 0 or less counts as 96
};

// Where the picture goes within `printable` (device pixels of a device of `deviceDpiX` ×
// `deviceDpiY`).
QRectF pictureRectOnPage(QSize picture, int dpiX, int dpiY, const QRectF& printable, double deviceDpiX,
                         double deviceDpiY);

// Landscape for a picture wider than high, portrait otherwise.
QPageLayout::Orientation orientationFor(QSize picture);

// Paints the picture on one page of `device`; false when the device cannot be painted on.
bool paintPicture(QPagedPaintDevice& device, const PrintedPicture& picture);

}  // namespace lumo
