/*
 * Fills the selected pixels within the selection's bounding box, row by row. Each row is read into
 * PaintPixels, and each selected pixel moves toward its target by its coverage. The row is then
 * written back with a flag per pixel saying which were touched. Gradient positions u and v run
 * from 0 at the box's left and top edges to 1 at its right and bottom edges.
 */
#include "engine/selection/SelectionFill.h"

#include <algorithm>
#include <vector>

#include "engine/paint/GradientShare.h"
#include "engine/paint/PaintPixels.h"

namespace lumo {

namespace {

// `from` moved toward `to` by `share` of 255.
int toward(int from, int to, int share) { return from + ((to - from) * share + (to > from ? 127 : -127)) / 255; }

}  // namespace

QRect fillSelection(Bitmap& bitmap, const SelectionMask* selection, const SelectionFill& fill) {
  if (bitmap.isNull()) return {};
  const QRect whole(0, 0, bitmap.width(), bitmap.height());
  const QRect box = selection ? selection->boundingBox() & whole : whole;
  if (box.isEmpty()) return {};
  const bool alphaFill = fill.kind == SelectionFillKind::Alpha || fill.kind == SelectionFillKind::AlphaGradient;
  // An alpha fill needs a plane to write into; it starts opaque so that unselected pixels keep
  // looking as before.
  if (alphaFill && !bitmap.hasAlpha()) bitmap.addAlpha(255);
  // The filled values vary, so the plane is no longer marked full.
  if (alphaFill) bitmap.setAlphaFull(false);
  const PixelRun run(bitmap);
  const PaintSource one = paintSource(fill.colour), two = paintSource(fill.colour2);
  const int n = box.width();
  std::vector<PaintPixel> px(static_cast<size_t>(n));
  std::vector<uint8_t> only(static_cast<size_t>(n));
  // At least 1, so a box one pixel wide or high gives a position of 0 instead of dividing by zero.
  const double spanX = std::max(1, box.width() - 1), spanY = std::max(1, box.height() - 1);
  for (int y = box.top(); y <= box.bottom(); ++y) {
    uint8_t* alpha = bitmap.hasAlpha() ? bitmap.mutableAlphaScanline(y) : nullptr;
    run.read(bitmap.scanline(y), alpha, box.left(), n, px.data());
    const double v = (y - box.top()) / spanY;
    for (int i = 0; i < n; ++i) {
      // A null selection counts every pixel as fully selected.
      const int share = selection ? selection->row(y)[box.left() + i] : 255;
      // Unselected pixels are flagged so that the write leaves them as they were.
      only[size_t(i)] = share != 0;
      if (!share) continue;
      PaintPixel& p = px[size_t(i)];
      const double u = i / spanX;
      switch (fill.kind) {
        case SelectionFillKind::Colour:
          // toward rounds to the nearest value both ways: 0 toward 255 at share 128 gives 128, and
          // 255 toward 0 gives 127.
          p.r = uint16_t(toward(p.r, one.r, share)), p.g = uint16_t(toward(p.g, one.g, share));
          p.b = uint16_t(toward(p.b, one.b, share));
          break;
        case SelectionFillKind::Gradient: {
          // t is the gradient's share of the end colour at this position.
          const double t = gradientShare(fill.direction, u, v);
          auto mix = [t](uint16_t a, uint16_t b) { return int(a + (b - a) * t + 0.5); };
          p.r = uint16_t(toward(p.r, mix(one.r, two.r), share)), p.g = uint16_t(toward(p.g, mix(one.g, two.g), share));
          p.b = uint16_t(toward(p.b, mix(one.b, two.b), share));
          break;
        }
        case SelectionFillKind::Alpha: p.a = uint8_t(toward(p.a, fill.alpha, share)); break;
        case SelectionFillKind::AlphaGradient: {
          const double t = fill.vertical ? v : u;
          // Example: alpha 255, alpha2 0 and t 0.5 give 128 as the target.
          p.a = uint8_t(toward(p.a, int(fill.alpha + (fill.alpha2 - fill.alpha) * t + 0.5), share));
          break;
        }
      }
    }
    // The touched flags limit the write to pixels that were selected.
    run.write(bitmap.mutableScanline(y), alpha, box.left(), n, px.data(), only.data());
  }
  return box;
}

}  // namespace lumo
