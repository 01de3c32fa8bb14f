/*
 * Builds the test layers and stacks, grabs what a view draws, and measures per-channel differences
 * between images. solidLayer and patternLayer fill 24-bit bitmaps row by row, and patternStack
 * wraps one pattern layer in a stack. viewportPixels repaints the viewport through grab, while
 * screenPixels reads the window's current screen contents, so stale pixels show up only in the
 * latter. Both difference functions convert their inputs to ARGB32 and compare every byte,
 * including alpha.
 */
#include "ViewTestPictures.h"

#include <cmath>
#include <cstdlib>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "engine/view/ImageView.h"

namespace lumo {

std::unique_ptr<ImageLayer> solidLayer(const QRect& rect, QRgb colour) {
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(rect);
  layer->bitmap = Bitmap(rect.width(), rect.height(), PixelFormat::ie24RGB);
  for (int y = 0; y < rect.height(); ++y) {
    uint8_t* p = layer->bitmap.mutableScanline(y);
    for (int x = 0; x < rect.width(); ++x, p += 3)
      p[0] = uint8_t(qBlue(colour)), p[1] = uint8_t(qGreen(colour)), p[2] = uint8_t(qRed(colour));
  }
  // Only a colour with alpha below 255 gets an alpha plane; opaque colours stay plain 24-bit.
  if (qAlpha(colour) < 255) {
    layer->bitmap.addAlpha(uint8_t(qAlpha(colour)));
    layer->bitmap.setAlphaFull(false);
  }
  return layer;
}

std::unique_ptr<ImageLayer> patternLayer(const QRect& rect, int seed) {
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(rect);
  layer->bitmap = Bitmap(rect.width(), rect.height(), PixelFormat::ie24RGB);
  for (int y = 0; y < rect.height(); ++y) {
    uint8_t* p = layer->bitmap.mutableScanline(y);
    for (int x = 0; x < rect.width(); ++x, p += 3) {
      // Blue and green follow a sine of x and a cosine of y, ranging from 28 to 228, and the seed
      // shifts their phase.
      p[0] = uint8_t(128 + 100 * std::sin((x + 7 * seed) / 13.0));
      p[1] = uint8_t(128 + 100 * std::cos((y + 5 * seed) / 17.0));
      // Red rises along the diagonal: for 640x480 with seed 1, pixel (0, 0) gets 40*255/1160 = 8.
      p[2] = uint8_t((x + y + 40 * seed) * 255 / (rect.width() + rect.height() + 40 * seed));
    }
  }
  return layer;
}

LayerStack patternStack(QSize size, int seed) {
  LayerStack stack;
  stack.add(patternLayer(QRect(QPoint(0, 0), size), seed));
  return stack;
}

QImage viewportPixels(ImageView& view) {
  return view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage screenPixels(QWidget& widget) {
  // This is the widget's offset inside its top-level window; grabWindow crops from there to the
  // widget's size.
  const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
  QScreen* screen = widget.window()->windowHandle()->screen();
  return screen->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

int maxDifference(const QImage& a, const QImage& b) {
  // 256 exceeds any byte difference, so a size mismatch fails every tolerance up to 255.
  if (a.size() != b.size()) return 256;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  int worst = 0;
  for (int r = 0; r < x.height(); ++r) {
    const uchar* p = x.constScanLine(r);
    const uchar* q = y.constScanLine(r);
    // Each row is read over width*4 bytes, so alpha counts and the row padding does not.
    for (int i = 0; i < x.width() * 4; ++i) worst = std::max(worst, std::abs(p[i] - q[i]));
  }
  return worst;
}

double meanDifference(const QImage& a, const QImage& b) {
  // Null images also return 256, which avoids dividing by a zero pixel count below.
  if (a.size() != b.size() || a.isNull()) return 256;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int r = 0; r < x.height(); ++r) {
    const uchar* p = x.constScanLine(r);
    const uchar* q = y.constScanLine(r);
    for (int i = 0; i < x.width() * 4; ++i) sum += std::abs(p[i] - q[i]);
  }
  return sum / (double(x.width()) * x.height() * 4);
}

}  // namespace lumo
