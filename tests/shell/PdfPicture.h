#pragma once
// What a printed PDF shows: its first page's size and the box of everything on it that
// is not white, in points.
#include <optional>

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace lumo {

struct PdfPicture {
  QSizeF page;
  QRectF picture;
};

std::optional<PdfPicture> pictureOnFirstPage(const QString& file);

}  // namespace lumo
