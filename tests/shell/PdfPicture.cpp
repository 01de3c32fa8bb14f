/*
 * Renders the first page of a PDF at 72 dots per inch, so that one pixel is one point, and finds
 * the smallest box that holds every pixel that is not pure white. It returns nullopt when the file
 * does not load, has no pages, or renders to a format other than 32-bit ARGB. A page that is all
 * white still gives a result, with the page size set and an empty picture box.
 */
#include "shell/PdfPicture.h"

#include <memory>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace lumo {

std::optional<PdfPicture> pictureOnFirstPage(const QString& file) {
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(file.toStdString()));
  if (!document || document->pages() < 1) return std::nullopt;
  std::unique_ptr<poppler::page> page(document->create_page(0));
  if (!page) return std::nullopt;
  poppler::page_renderer renderer;
  const poppler::image image = renderer.render_page(page.get(), 72, 72);
  if (!image.is_valid() || image.format() != poppler::image::format_argb32) return std::nullopt;
  // The edges start inverted, left and top past the image and right and bottom at -1, so the first
  // non-white pixel sets all four. If right is still -1 afterwards, nothing was found.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    // Rows are addressed through bytes_per_row because a row may be padded past width times 4
    // bytes.
    const auto* row = reinterpret_cast<const uint32_t*>(image.const_data() + y * image.bytes_per_row());
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
  PdfPicture found;
  found.page = QSizeF(image.width(), image.height());
  // The +1 counts both edge pixels: columns 10 to 153 give a width of 144.
  if (right >= 0) found.picture = QRectF(left, top, right - left + 1, bottom - top + 1);
  return found;
}

}  // namespace lumo
