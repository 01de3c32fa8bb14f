// Steps that keep pixels: a region of a layer, or its whole bitmap.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/history/HistoryStep.h"
#include "engine/history/PackedBitmap.h"

namespace lumo {

namespace {

ImageLayer& imageLayerAt(LayerStack& stack, int layer) {
  ImageLayer* image = layerAs<ImageLayer>(&stack.at(layer));
  if (!image) throw std::invalid_argument("the layer holds no pixels");
  return *image;
}

const ImageLayer& imageLayerAt(const LayerStack& stack, int layer) {
  return imageLayerAt(const_cast<LayerStack&>(stack), layer);
}

// The rows of a rectangle of a bitmap, kept as bytes: only the bytes that hold its
// pixels (whole bytes, so a few neighbours of a 1-bit or 4-bit edge ride along; the change
// never touches them, so exchanging them changes nothing).
class RegionStep final : public HistoryStep {
 public:
  RegionStep(const LayerStack& stack, int layer, const QRect& area) : layer_(layer) {
    const Bitmap& b = imageLayerAt(stack, layer).bitmap;
    width_ = b.width();
    height_ = b.height();
    format_ = b.format();
    hasAlpha_ = b.hasAlpha();
    area_ = area.intersected(QRect(0, 0, width_, height_));
    if (area_.isEmpty()) return;
    const size_t bpp = bitsPerPixel(format_);
    pixelFirst_ = size_t(area_.left()) * bpp / 8;
    pixelLength_ = (size_t(area_.right() + 1) * bpp + 7) / 8 - pixelFirst_;
    pixels_.resize(pixelLength_ * size_t(area_.height()));
    if (hasAlpha_) alpha_.resize(size_t(area_.width()) * size_t(area_.height()));
    for (int row = 0; row < area_.height(); ++row) {
      const int y = area_.top() + row;
      std::copy_n(b.scanline(y) + pixelFirst_, pixelLength_, pixels_.data() + pixelLength_ * size_t(row));
      if (hasAlpha_)
        std::copy_n(b.alphaScanline(y) + area_.left(), area_.width(),
                    alpha_.data() + size_t(area_.width()) * size_t(row));
    }
  }

  void exchange(LayerStack& stack) override {
    ImageLayer& image = imageLayerAt(stack, layer_);
    Bitmap& b = image.bitmap;
    if (b.width() != width_ || b.height() != height_ || b.format() != format_ || b.hasAlpha() != hasAlpha_)
      throw std::logic_error("the layer's bitmap is not the one the step was made for");
    if (area_.isEmpty()) return;
    uint8_t* bits = b.mutableBits();
    uint8_t* alphaBits = hasAlpha_ ? b.mutableAlphaBits() : nullptr;
    for (int row = 0; row < area_.height(); ++row) {
      const size_t y = size_t(area_.top() + row);
      uint8_t* stored = pixels_.data() + pixelLength_ * size_t(row);
      std::swap_ranges(stored, stored + pixelLength_, bits + b.rowBytes() * y + pixelFirst_);
      if (hasAlpha_) {
        uint8_t* storedAlpha = alpha_.data() + size_t(area_.width()) * size_t(row);
        std::swap_ranges(storedAlpha, storedAlpha + area_.width(),
                         alphaBits + b.alphaRowBytes() * y + size_t(area_.left()));
      }
    }
    image.Changed = true;
  }

  size_t bytes() const override { return sizeof(*this) + pixels_.size() + alpha_.size(); }

 private:
  int layer_;
  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::ieNull;
  bool hasAlpha_ = false;
  QRect area_;
  size_t pixelFirst_ = 0, pixelLength_ = 0;  // bytes of each row
  ByteBuffer pixels_, alpha_;
};

// A whole bitmap, shared with the layer until the change writes to it or replaces it.
// When the change left the bitmap as it was, the step lets go of it, so that a later
// write does not copy the plane for nothing. An older step keeps its bitmap packed.
class LayerPixelsStep final : public HistoryStep {
 public:
  LayerPixelsStep(const LayerStack& stack, int layer) : layer_(layer), bitmap_(imageLayerAt(stack, layer).bitmap) {}

  void exchange(LayerStack& stack) override {
    ImageLayer& image = imageLayerAt(stack, layer_);
    if (unchanged_) return;
    if (packed_) {
      bitmap_ = packed_->unpack();
      packed_.reset();
    }
    std::swap(image.bitmap, bitmap_);
    image.Changed = true;
  }

  void settle(const LayerStack& stack) override {
    if (unchanged_ || !sharesBitmap(bitmap_, imageLayerAt(stack, layer_).bitmap)) return;
    bitmap_ = Bitmap();
    unchanged_ = true;
  }

  void pack() override {
    if (unchanged_ || packed_ || bitmap_.isNull()) return;
    packed_.emplace(bitmap_);
    bitmap_ = Bitmap();
  }

  size_t bytes() const override {
    return sizeof(*this) + (packed_ ? packed_->bytes() : 0) + bitmap_.byteCount() +
           (bitmap_.hasAlpha() ? bitmap_.alphaRowBytes() * size_t(bitmap_.height()) : 0);
  }

 private:
  int layer_;
  Bitmap bitmap_;
  std::optional<PackedBitmap> packed_;
  bool unchanged_ = false;
};

}  // namespace

bool sharesBitmap(const Bitmap& a, const Bitmap& b) {
  return !a.isNull() && a.bits() == b.bits() && a.width() == b.width() && a.height() == b.height() &&
         a.format() == b.format() && a.rowBytes() == b.rowBytes() && a.alphaBits() == b.alphaBits() &&
         a.alphaFull() == b.alphaFull() && a.palette() == b.palette() && a.info() == b.info();
}

std::unique_ptr<HistoryStep> makeRegionStep(const LayerStack& stack, int layer, const QRect& area) {
  return std::make_unique<RegionStep>(stack, layer, area);
}

std::unique_ptr<HistoryStep> makeLayerPixelsStep(const LayerStack& stack, int layer) {
  return std::make_unique<LayerPixelsStep>(stack, layer);
}

}  // namespace lumo
