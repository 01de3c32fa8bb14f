/*
 * Reads the colour of the composed picture at one pixel, and rewrites on a layer's bitmap every
 * pixel close enough to a given colour. The picker composes only a 1 × 1 area, so its cost does
 * not grow with the picture. The replacement walks the bitmap row by row and writes back only the
 * stretch of each row between its first and last hit.
 */
#include "engine/paint/ColourPick.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/paint/PaintPixels.h"
#include "engine/render/Compositor.h"

namespace lumo {

TColor pickedColour(const LayerStack& stack, const QPoint& picture, TColor background) {
  if (stack.count() == 0) return background;
  const QImage pixel = composeLayers(stack, QRect(picture, QSize(1, 1)));
  if (pixel.isNull() || pixel.width() < 1) return background;
  const QRgb p = reinterpret_cast<const QRgb*>(pixel.constScanLine(0))[0];
  const int a = qAlpha(p);
  if (a == 0) return background;
  // The composed pixel is taken as premultiplied, so each channel is divided by alpha with
  // rounding: a = 128, v = 64 gives (16320 + 64) / 128 = 128.
  auto straight = [a](int v) { return uint8_t(std::min(255, (v * 255 + a / 2) / a)); };
  return rgbColor(straight(qRed(p)), straight(qGreen(p)), straight(qBlue(p)));
}

QRect replaceColour(ImageLayer& layer, TColor from, TColor to, int tolerance,
                    const std::function<void(const QRect&)>& beforeWrite) {
  Bitmap& b = layer.bitmap;
  if (b.isNull()) return {};
  tolerance = std::clamp(tolerance, 0, 255);
  const PixelRun run(b);
  const PaintSource target = paintSource(to);
  const int fr = colorRed(from), fg = colorGreen(from), fb = colorBlue(from);
  std::vector<PaintPixel> px(size_t(b.width()));
  std::vector<uint8_t> hit(size_t(b.width()));
  QRect changed;
  for (int y = 0; y < b.height(); ++y) {
    run.read(b.scanline(y), b.hasAlpha() ? b.alphaScanline(y) : nullptr, 0, b.width(), px.data());
    int first = -1, last = -1;
    for (int x = 0; x < b.width(); ++x) {
      PaintPixel& p = px[size_t(x)];
      // Channels are compared at 8 bits: (v + 128) / 257 rounds the 16-bit value, so 65535 gives
      // 255.
      const bool near = std::abs((p.r + 128) / 257 - fr) <= tolerance && std::abs((p.g + 128) / 257 - fg) <= tolerance &&
                        std::abs((p.b + 128) / 257 - fb) <= tolerance;
      hit[size_t(x)] = near;
      if (!near) continue;
      p.r = target.r, p.g = target.g, p.b = target.b;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    const QRect span(first, y, last - first + 1, 1);
    if (beforeWrite) beforeWrite(span);
    // The hit mask keeps pixels between the first and last hit that do not match as they were, and
    // alpha is never set, so it stays.
    run.write(b.mutableScanline(y), b.hasAlpha() ? b.mutableAlphaScanline(y) : nullptr, first, last - first + 1,
              px.data() + first, hit.data() + first);
    changed |= span;
  }
  // The layer is marked changed only when at least one pixel matched.
  if (!changed.isEmpty()) layer.Changed = true;
  return changed;
}

}  // namespace lumo
