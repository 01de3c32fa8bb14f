#pragma once
// Small layers to paint on, and reading their pixels back.
#include <memory>

#include "engine/layers/LayerKinds.h"
#include "engine/layers/LayerStack.h"
#include "engine/paint/BrushStroke.h"

namespace lumo {

// A stack holding one image layer of `width` × `height` in `format`, every byte `fill`.
inline LayerStack paintStack(int width, int height, PixelFormat format = PixelFormat::ie24RGB, uint8_t fill = 0) {
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(width, height, format);
  layer->bitmap.fill(fill);
  layer->setRect(QRectF(0, 0, width, height));
  stack.add(std::move(layer));
  stack.setCurrentIndex(0);
  return stack;
}

inline ImageLayer& imageAt(LayerStack& stack, int index = 0) { return *layerAs<ImageLayer>(&stack.at(index)); }

// Red, green and blue of a 24-bit pixel.
struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline Rgb rgbAt(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.scanline(y) + 3 * x;
  return {p[2], p[1], p[0]};
}
inline void setRgb(Bitmap& b, int x, int y, Rgb c) {
  uint8_t* p = b.mutableScanline(y) + 3 * x;
  p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r);
}

// A stroke through `points` with `brush` on the stack's current layer.
inline void paint(LayerStack& stack, const BrushOptions& brush, std::initializer_list<QPointF> points,
                  const SelectionMask* selection = nullptr, PixelFormat mode = PixelFormat::ie24RGB) {
  BrushStroke stroke(imageAt(stack, stack.currentIndex()), selection, brush, mode);
  auto it = points.begin();
  stroke.start(*it);
  for (++it; it != points.end(); ++it) stroke.lineTo(*it);
}

inline BrushOptions hardBrush(int size, TColor colour = clWhite) {
  BrushOptions b;
  b.width = b.height = size;
  b.colour = colour;
  b.antialiased = false;
  return b;
}

}  // namespace lumo
