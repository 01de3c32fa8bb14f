// Steps that keep pixels: the tiles of a layer that a change reached, or whole bitmaps.
#include <algorithm>
#include <cstring>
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

// The pixels of a layer, kept row span by row span the first time a change reaches
// them: a stroke that grows while it is drawn stores what it touched, not its bounding
// box. A span keeps only the bytes that hold its pixels; in 1-bit and 4-bit rows spans
// start and end on whole bytes, so a few neighbours ride along (the change never
// touches them, so exchanging them changes nothing).
class RegionStep final : public HistoryStep {
 public:
  RegionStep(const LayerStack& stack, int layer) : layer_(layer) {
    const Bitmap& b = imageLayerAt(stack, layer).bitmap;
    width_ = b.width();
    height_ = b.height();
    format_ = b.format();
    hasAlpha_ = b.hasAlpha();
    bpp_ = bitsPerPixel(format_);
    pixelsPerByte_ = bpp_ < 8 ? int(8 / bpp_) : 1;
  }

  void capture(const LayerStack& stack, const QRect& requested) override {
    const QRect area = requested.intersected(QRect(0, 0, width_, height_));
    if (area.isEmpty()) return;
    const Bitmap& b = imageLayerAt(stack, layer_).bitmap;
    checkFits(b);
    reachRows(area.top(), area.bottom());
    area_ |= area;
    const int x0 = area.left() / pixelsPerByte_ * pixelsPerByte_;
    const int x1 = std::min(width_, (area.right() + pixelsPerByte_) / pixelsPerByte_ * pixelsPerByte_);
    // What is not kept yet, measured first so the bytes arrive in one allocation.
    size_t pixelBytes = 0, alphaBytes = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      forEachGap(row(y), x0, x1, [&](int g0, int g1) {
        pixelBytes += byteOf(g1) - byteOf(g0);
        alphaBytes += hasAlpha_ ? size_t(g1 - g0) : 0;
      });
    // Grown by half at least, so that a stroke captured dab by dab costs no more than
    // one capture of all it reached.
    growFor(pixels_, pixelBytes);
    growFor(alpha_, alphaBytes);
    for (int y = area.top(); y <= area.bottom(); ++y) {
      std::vector<Span>& spans = row(y);
      const size_t before = spans.size();
      forEachGap(spans, x0, x1, [&](int g0, int g1) { spans.push_back(keep(b, y, g0, g1)); });
      if (spans.size() != before) sortRow(spans);
    }
  }

  void exchange(LayerStack& stack) override {
    ImageLayer& image = imageLayerAt(stack, layer_);
    Bitmap& b = image.bitmap;
    checkFits(b);
    if (pixels_.empty()) return;
    uint8_t* bits = b.mutableBits();
    uint8_t* alphaBits = hasAlpha_ ? b.mutableAlphaBits() : nullptr;
    for (size_t i = 0; i < rows_.size(); ++i)
      for (const Span& span : rows_[i]) {
        const size_t y = size_t(firstRow_) + i;
        const size_t first = byteOf(span.x0), length = byteOf(span.x1) - first;
        std::swap_ranges(pixels_.begin() + ptrdiff_t(span.pixels), pixels_.begin() + ptrdiff_t(span.pixels + length),
                         bits + b.rowBytes() * y + first);
        if (hasAlpha_)
          std::swap_ranges(alpha_.begin() + ptrdiff_t(span.alpha),
                           alpha_.begin() + ptrdiff_t(span.alpha) + (span.x1 - span.x0),
                           alphaBits + b.alphaRowBytes() * y + size_t(span.x0));
      }
    image.Changed = true;
  }

  // A step that gathered many small spans (a stroke's dabs) keeps them joined up.
  void settle(const LayerStack& /*stack*/) override {
    size_t spans = 0, rows = 0;
    for (const auto& row : rows_) spans += row.size(), rows += row.empty() ? 0 : 1;
    if (spans > rows) compact();
  }

  void absorb(HistoryStep& later) override {
    auto& other = dynamic_cast<RegionStep&>(later);
    if (other.layer_ != layer_) throw std::logic_error("the steps guard different layers");
    if (other.rows_.empty()) return;
    reachRows(other.firstRow_, other.firstRow_ + int(other.rows_.size()) - 1);
    for (size_t i = 0; i < other.rows_.size(); ++i) {
      std::vector<Span>& spans = row(other.firstRow_ + int(i));
      const size_t before = spans.size();
      for (const Span& theirs : other.rows_[i])
        forEachGap(spans, theirs.x0, theirs.x1, [&](int g0, int g1) {
          spans.push_back(appended(&other.pixels_[theirs.pixels + byteOf(g0) - byteOf(theirs.x0)],
                                   other.hasAlpha_ ? &other.alpha_[theirs.alpha + size_t(g0 - theirs.x0)] : nullptr,
                                   g0, g1));
        });
      if (spans.size() != before) sortRow(spans);
    }
    area_ |= other.area_;
  }

  HistoryChange change() const override { return {.kind = StepKind::Region, .layers = {layer_}, .area = area_}; }

  size_t bytes() const override {
    size_t bytes = sizeof(*this) + pixels_.size() + alpha_.size() + rows_.size() * sizeof(std::vector<Span>);
    for (const auto& row : rows_) bytes += row.capacity() * sizeof(Span);
    return bytes;
  }

 private:
  struct Span {
    int x0, x1;            // pixel columns [x0, x1)
    size_t pixels, alpha;  // where its bytes are kept
  };

  size_t byteOf(int x) const { return (size_t(x) * bpp_ + 7) / 8; }

  // The spans of picture row `y`, which reachRows made room for.
  std::vector<Span>& row(int y) { return rows_[size_t(y - firstRow_)]; }

  // Makes room for the spans of rows `top` to `bottom`: only the rows a change reached
  // are held.
  void reachRows(int top, int bottom) {
    if (rows_.empty()) {
      firstRow_ = top;
      rows_.resize(size_t(bottom - top + 1));
      return;
    }
    if (top < firstRow_) {
      rows_.insert(rows_.begin(), size_t(firstRow_ - top), {});
      firstRow_ = top;
    }
    if (bottom >= firstRow_ + int(rows_.size())) rows_.resize(size_t(bottom - firstRow_ + 1));
  }

  // Runs `gap` for every part of [x0, x1) that no span of `row` covers.
  template <class Gap>
  static void forEachGap(const std::vector<Span>& row, int x0, int x1, Gap&& gap) {
    int at = x0;
    const size_t count = row.size();  // `gap` may add spans behind these
    for (size_t i = 0; i < count && at < x1; ++i) {
      const Span span = row[i];  // `gap` may move the row
      if (span.x1 <= at) continue;
      if (span.x0 >= x1) break;
      if (span.x0 > at) gap(at, span.x0);
      at = std::max(at, span.x1);
    }
    if (at < x1) gap(at, x1);
  }

  static void growFor(ByteBuffer& buffer, size_t more) {
    const size_t needed = buffer.size() + more;
    if (needed > buffer.capacity()) buffer.reserve(std::max(needed, buffer.capacity() + buffer.capacity() / 2));
  }

  static void sortRow(std::vector<Span>& row) {
    std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  }

  // Adds `count` bytes at the end of `buffer`, copied as one block (an insert would
  // construct the pixel allocator's bytes one by one).
  static void append(ByteBuffer& buffer, const uint8_t* bytes, size_t count) {
    const size_t at = buffer.size();
    buffer.resize(at + count);
    std::memcpy(buffer.data() + at, bytes, count);
  }

  Span appended(const uint8_t* pixels, const uint8_t* alpha, int x0, int x1) {
    Span span{x0, x1, pixels_.size(), alpha_.size()};
    append(pixels_, pixels, byteOf(x1) - byteOf(x0));
    if (alpha) append(alpha_, alpha, size_t(x1 - x0));
    return span;
  }

  Span keep(const Bitmap& b, int y, int x0, int x1) {
    return appended(b.scanline(y) + byteOf(x0), hasAlpha_ ? b.alphaScanline(y) + x0 : nullptr, x0, x1);
  }

  // Joins touching spans and keeps every row's bytes together, in row order.
  void compact() {
    ByteBuffer pixels, alpha;
    pixels.reserve(pixels_.size());
    alpha.reserve(alpha_.size());
    for (auto& row : rows_) {
      std::vector<Span> joined;
      for (const Span& span : row) {
        const size_t length = byteOf(span.x1) - byteOf(span.x0);
        if (joined.empty() || joined.back().x1 != span.x0)
          joined.push_back({span.x0, span.x1, pixels.size(), alpha.size()});
        else
          joined.back().x1 = span.x1;
        append(pixels, pixels_.data() + span.pixels, length);
        if (hasAlpha_) append(alpha, alpha_.data() + span.alpha, size_t(span.x1 - span.x0));
      }
      row = std::move(joined);
    }
    pixels_ = std::move(pixels);
    alpha_ = std::move(alpha);
  }

  void checkFits(const Bitmap& b) const {
    if (b.width() != width_ || b.height() != height_ || b.format() != format_ || b.hasAlpha() != hasAlpha_)
      throw std::logic_error("the layer's bitmap is not the one the step was made for");
  }

  int layer_;
  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::ieNull;
  bool hasAlpha_ = false;
  size_t bpp_ = 0;
  int pixelsPerByte_ = 1;
  int firstRow_ = 0;
  std::vector<std::vector<Span>> rows_;  // per row from firstRow_: disjoint spans by column
  ByteBuffer pixels_, alpha_;
  QRect area_;  // what the change asked to keep, within the bitmap
};

// Whole bitmaps, shared with the layers until the change writes to them or replaces
// them. A bitmap that the change left as it was is let go, so that a later write does
// not copy the plane for nothing. An older step keeps its bitmaps packed.
class LayerPixelsStep final : public HistoryStep {
 public:
  LayerPixelsStep(const LayerStack& stack, const std::vector<int>& layers) {
    for (int layer : layers) kept_.push_back({layer, imageLayerAt(stack, layer).bitmap, std::nullopt});
  }

  void exchange(LayerStack& stack) override {
    for (const Kept& k : kept_) imageLayerAt(stack, k.layer);  // every layer first, so nothing half done
    for (Kept& k : kept_) {
      if (k.unchanged) continue;
      if (k.packed) {
        k.bitmap = k.packed->unpack();
        k.packed.reset();
      }
      ImageLayer& image = imageLayerAt(stack, k.layer);
      std::swap(image.bitmap, k.bitmap);
      image.Changed = true;
    }
  }

  void settle(const LayerStack& stack) override {
    for (Kept& k : kept_) {
      if (k.unchanged || k.packed || !sharesBitmap(k.bitmap, imageLayerAt(stack, k.layer).bitmap)) continue;
      k.bitmap = Bitmap();
      k.unchanged = true;
    }
  }

  void pack() override {
    for (Kept& k : kept_) {
      if (k.unchanged || k.packed || k.bitmap.isNull()) continue;
      k.packed.emplace(k.bitmap);
      k.bitmap = Bitmap();
    }
  }

  // A layer this step let go of as unchanged is kept as the later step found it, which
  // is still the state before the run.
  void absorb(HistoryStep& later) override {
    for (Kept& k : dynamic_cast<LayerPixelsStep&>(later).kept_) {
      auto mine = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& m) { return m.layer == k.layer; });
      if (mine == kept_.end())
        kept_.push_back(std::move(k));
      else if (mine->unchanged)
        *mine = std::move(k);
    }
  }

  HistoryChange change() const override {
    HistoryChange c{.kind = StepKind::LayerPixels};
    for (const Kept& k : kept_) c.layers.push_back(k.layer);
    return c;
  }

  size_t bytes() const override {
    size_t bytes = sizeof(*this);
    for (const Kept& k : kept_)
      bytes += sizeof(Kept) + (k.packed ? k.packed->bytes() : 0) + k.bitmap.byteCount() +
               (k.bitmap.hasAlpha() ? k.bitmap.alphaRowBytes() * size_t(k.bitmap.height()) : 0);
    return bytes;
  }

 private:
  struct Kept {
    int layer;
    Bitmap bitmap;
    std::optional<PackedBitmap> packed;
    bool unchanged = false;
  };
  std::vector<Kept> kept_;
};

}  // namespace

bool sharesBitmap(const Bitmap& a, const Bitmap& b) {
  return !a.isNull() && a.bits() == b.bits() && a.width() == b.width() && a.height() == b.height() &&
         a.format() == b.format() && a.rowBytes() == b.rowBytes() && a.alphaBits() == b.alphaBits() &&
         a.alphaFull() == b.alphaFull() && a.palette() == b.palette() && a.info() == b.info();
}

std::unique_ptr<HistoryStep> makeRegionStep(const LayerStack& stack, int layer) {
  return std::make_unique<RegionStep>(stack, layer);
}

std::unique_ptr<HistoryStep> makeLayerPixelsStep(const LayerStack& stack, const std::vector<int>& layers) {
  return std::make_unique<LayerPixelsStep>(stack, layers);
}

}  // namespace lumo
