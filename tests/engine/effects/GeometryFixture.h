#pragma once
// Layers with pictures whose every pixel differs from its neighbours, so that a layer
// drawn turned, mirrored or moved by a pixel shows it.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "engine/layers/LayerStack.h"
#include "engine/render/Compositor.h"

namespace lumo::testing {

// An opaque ie24RGB picture of w x h: red grows to the right, green downwards, and blue
// follows `seed`.
inline Bitmap patternBitmap(int w, int h, int seed) {
  Bitmap bitmap(w, h, PixelFormat::ie24RGB);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = bitmap.mutableScanline(y);
    for (int x = 0; x < w; ++x, row += 3) {
      row[0] = uint8_t(seed * 37 + x * y);
      row[1] = uint8_t(y * 5);
      row[2] = uint8_t(x * 3);
    }
  }
  return bitmap;
}

inline std::unique_ptr<ImageLayer> imageLayer(const QRectF& rect, int seed) {
  auto layer = std::make_unique<ImageLayer>();
  layer->setRect(rect);
  layer->bitmap = patternBitmap(int(rect.width()), int(rect.height()), seed);
  return layer;
}

// The mean difference of two pictures of one size, per channel in levels; a large
// number when their sizes differ.
inline double meanDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 1e9;
  const QImage p = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage q = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double sum = 0;
  for (int y = 0; y < p.height(); ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(p.constScanLine(y));
    const auto* t = reinterpret_cast<const uint32_t*>(q.constScanLine(y));
    for (int x = 0; x < p.width(); ++x)
      for (int c = 0; c < 4; ++c) sum += std::abs(int(s[x] >> (8 * c) & 0xFF) - int(t[x] >> (8 * c) & 0xFF));
  }
  return sum / (4.0 * p.width() * p.height());
}

}  // namespace lumo::testing
