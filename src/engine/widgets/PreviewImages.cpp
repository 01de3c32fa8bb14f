/*
 * Produces the reduced copies the previews dialog edits against. fittedSize computes a
 * proportional size that never exceeds the picture. reducedPicture resamples the picture to that
 * size. reducedSelection box-averages the mask onto the same grid, so the reduced selection lines
 * up pixel for pixel with the reduced picture.
 */
#include "engine/widgets/PreviewImages.h"

#include <algorithm>
#include <cmath>

#include "engine/pixels/QImageBridge.h"
#include "engine/render/Resample.h"

namespace lumo {

QSize fittedSize(QSize picture, QSize box) {
  if (picture.isEmpty()) return {};
  // The box sides are clamped to at least 1. With a 4000×3000 picture in an 800×800 box, the
  // ratios are 0.2 and 0.267, so the scale is 0.2 and the result is 800×600.
  const double scale = std::min({1.0, double(std::max(1, box.width())) / picture.width(),
                                 double(std::max(1, box.height())) / picture.height()});
  // A 10000×10 picture fitted into 100×100 scales to 100×0.1, which is raised to 100×1.
  return {std::max(1, int(std::lround(picture.width() * scale))), std::max(1, int(std::lround(picture.height() * scale)))};
}

Bitmap reducedPicture(const Bitmap& picture, QSize box) {
  const QSize size = fittedSize(QSize(picture.width(), picture.height()), box);
  if (picture.isNull() || size == QSize(picture.width(), picture.height())) return picture;
  QImage reduced = reducedImage(picture, size.width(), size.height());
  // An opaque picture gets no alpha plane: the alpha bytes are all 255.
  if (picture.isOpaque()) reduced.reinterpretAsFormat(QImage::Format_RGB32);
  return fromQImage(reduced);
}

SelectionMask reducedSelection(const SelectionMask& mask, QSize pictureSize, QSize reducedSize) {
  SelectionMask out(reducedSize.width(), reducedSize.height());
  if (pictureSize.isEmpty() || reducedSize.isEmpty()) return out;
  const double sx = double(pictureSize.width()) / reducedSize.width();
  const double sy = double(pictureSize.height()) / reducedSize.height();
  for (int y = 0; y < reducedSize.height(); ++y) {
    // Each reduced pixel covers at least one source row or column. With a ratio of 2.5, x = 1
    // covers source columns 2 to 4.
    const int y0 = int(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
    uint8_t* row = out.mutableRow(y);
    for (int x = 0; x < reducedSize.width(); ++x) {
      const int x0 = int(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
      uint32_t sum = 0;
      for (int v = y0; v < y1; ++v)
        for (int u = x0; u < x1; ++u) sum += mask.at(u, v);
      // Adding half the pixel count before dividing rounds the mean to the nearest value instead
      // of truncating it.
      row[x] = uint8_t((sum + (x1 - x0) * (y1 - y0) / 2) / ((x1 - x0) * (y1 - y0)));
    }
  }
  return out;
}

}  // namespace lumo
