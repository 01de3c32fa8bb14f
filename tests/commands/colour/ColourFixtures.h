#pragma once
// Layers for the colour command tests, and the program's translation switched to German
// for a test.
#include <memory>

#include "engine/layers/LayerKinds.h"
#include "engine/layers/LayerStack.h"
#include "engine/pixels/PixelConvert.h"
#include "settings/Translation.h"

namespace lumo::test {

// A width x height picture of one colour, in `format`.
inline Bitmap plain(int width, int height, uint8_t r, uint8_t g, uint8_t b, PixelFormat format = PixelFormat::ie24RGB) {
  Bitmap rgb(width, height, PixelFormat::ie24RGB);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = rgb.mutableScanline(y) + 3 * x;
      p[0] = b, p[1] = g, p[2] = r;
    }
  return convertPixelFormat(rgb, format);
}

inline std::unique_ptr<ImageLayer> imageLayer(const Bitmap& pixels, bool selected = false) {
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = pixels;
  layer->Width = pixels.width();
  layer->Height = pixels.height();
  layer->fSelected = selected;
  return layer;
}

inline const Bitmap& pixelsOf(const LayerStack& layers, int index) {
  return static_cast<const ImageLayer&>(layers.at(index)).bitmap;
}

// The colour of pixel (x, y) as 0xRRGGBB.
inline uint32_t colourAt(const Bitmap& picture, int x, int y) {
  const Bitmap rgb = convertToRGB24(picture);
  const uint8_t* p = rgb.scanline(y) + 3 * x;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// German while it lives: a table of the given English and German pairs.
class GermanTexts {
 public:
  explicit GermanTexts(const QStringList& pairs) {
    QString file = "2\nEnglish\nDeutsch\nen\nde\n";
    for (const QString& text : pairs) file += text + "\n";
    translation().TranslationTable = LanguageTable::parse(file.toUtf8());
    translation().CurrentLanguageIndex = 1;
  }
  ~GermanTexts() { translation() = Translation(); }
};

}  // namespace lumo::test
