#include "engine/paint/FloodFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/paint/BitmapPlacement.h"
#include "engine/paint/PaintPixels.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

namespace {

// What is known of each pixel while the region grows.
enum : uint8_t { kUnread = 0, kOutside, kSimilar, kFilled };

class Region {
 public:
  Region(const Bitmap& bitmap, const SelectionMask* selection, const BitmapPlacement& placement, int tolerance)
      : b_(bitmap),
        selection_(selection),
        placement_(placement),
        run_(bitmap),
        w_(bitmap.width()),
        tolerance_(std::clamp(tolerance, 0, 255)),
        state_(size_t(bitmap.width()) * size_t(bitmap.height()), kUnread),
        px_(size_t(bitmap.width())) {}

  // The states of row `y`, read and judged the first time it is asked for.
  uint8_t* row(int y) {
    uint8_t* s = state_.data() + size_t(y) * size_t(w_);
    if (s[0] != kUnread) return s;
    if (b_.format() == PixelFormat::ie24RGB && !b_.hasAlpha() && !selection_) {
      // The common case compared byte by byte, without the 16-bit round trip.
      const uint8_t* p = b_.scanline(y);
      for (int x = 0; x < w_; ++x, p += 3)
        s[x] = std::abs(p[2] - seed_[0]) <= tolerance_ && std::abs(p[1] - seed_[1]) <= tolerance_ &&
                       std::abs(p[0] - seed_[2]) <= tolerance_
                   ? kSimilar
                   : kOutside;
      return s;
    }
    run_.read(b_.scanline(y), b_.hasAlpha() ? b_.alphaScanline(y) : nullptr, 0, w_, px_.data());
    for (int x = 0; x < w_; ++x) {
      const PaintPixel& p = px_[size_t(x)];
      const bool near = std::abs(eight(p.r) - seed_[0]) <= tolerance_ && std::abs(eight(p.g) - seed_[1]) <= tolerance_ &&
                        std::abs(eight(p.b) - seed_[2]) <= tolerance_ && std::abs(int(p.a) - seed_[3]) <= tolerance_;
      s[x] = near && selected(x, y) ? kSimilar : kOutside;
    }
    return s;
  }

  // The states, for the caller to keep once the region has grown.
  std::vector<uint8_t> takeStates() { return std::move(state_); }

  void setSeed(const QPoint& at) {
    PaintPixel p;
    run_.read(b_.scanline(at.y()), b_.hasAlpha() ? b_.alphaScanline(at.y()) : nullptr, at.x(), 1, &p);
    seed_[0] = eight(p.r), seed_[1] = eight(p.g), seed_[2] = eight(p.b), seed_[3] = p.a;
  }

  uint8_t coverage(int x, int y) const {
    if (!selection_) return 255;
    QPoint at(x, y);
    if (placement_.aligned()) at += placement_.offset();
    else {
      const QPointF centre = placement_.toPicture(QPointF(x + 0.5, y + 0.5));
      at = QPoint(int(std::floor(centre.x())), int(std::floor(centre.y())));
    }
    if (at.x() < 0 || at.y() < 0 || at.x() >= selection_->width() || at.y() >= selection_->height()) return 0;
    return selection_->row(at.y())[at.x()];
  }

 private:
  static int eight(uint16_t v) { return (v + 128) / 257; }
  bool selected(int x, int y) const { return coverage(x, y) != 0; }

  const Bitmap& b_;
  const SelectionMask* selection_;
  const BitmapPlacement& placement_;
  PixelRun run_;
  int w_, tolerance_;
  int seed_[4] = {};
  std::vector<uint8_t> state_;
  std::vector<PaintPixel> px_;
};

struct Span {
  int y, left, right;  // a run of row y to look beside, inclusive
};

// Scanline growth from `seed` (a similar pixel): each filled run looks for similar pixels
// in the rows above and below. `first` and `last` get each row's filled extent.
void grow(Region& region, const QPoint& seed, int w, int h, std::vector<int>& first, std::vector<int>& last) {
  std::vector<Span> pending;
  auto fillRun = [&](int y, int x) {
    uint8_t* s = region.row(y);
    int l = x, r = x;
    while (l > 0 && s[l - 1] == kSimilar) --l;
    while (r + 1 < w && s[r + 1] == kSimilar) ++r;
    std::fill(s + l, s + r + 1, uint8_t(kFilled));
    first[size_t(y)] = std::min(first[size_t(y)], l);
    last[size_t(y)] = std::max(last[size_t(y)], r);
    pending.push_back({y, l, r});
    return r;
  };
  fillRun(seed.y(), seed.x());
  while (!pending.empty()) {
    const Span span = pending.back();
    pending.pop_back();
    for (const int y : {span.y - 1, span.y + 1}) {
      if (y < 0 || y >= h) continue;
      const uint8_t* s = region.row(y);
      for (int x = span.left; x <= span.right; ++x)
        if (s[x] == kSimilar) x = fillRun(y, x);
    }
  }
}

}  // namespace

SelectionMask similarRegion(const Bitmap& bitmap, const QPoint& seed, int tolerance) {
  const int w = bitmap.width(), h = bitmap.height();
  if (bitmap.isNull() || !QRect(0, 0, w, h).contains(seed)) return {};
  ImageLayer plain;  // no selection: the placement is never asked
  plain.Width = w, plain.Height = h;
  const BitmapPlacement placement(plain, w, h);
  Region region(bitmap, nullptr, placement, tolerance);
  region.setSeed(seed);
  region.row(seed.y());
  std::vector<int> first(static_cast<size_t>(h), w), last(static_cast<size_t>(h), -1);
  grow(region, seed, w, h, first, last);
  // The states become the coverage in place: filled pixels 255, all others 0.
  std::vector<uint8_t> states = region.takeStates();
  for (int y = 0; y < h; ++y) {
    uint8_t* s = states.data() + size_t(y) * size_t(w);
    if (s[0] == kUnread) continue;  // a row never read holds zeros
    for (int x = 0; x < w; ++x) s[x] = s[x] == kFilled ? 255 : 0;
  }
  return SelectionMask(w, h, std::move(states));
}

QRect floodFill(ImageLayer& layer, const QPoint& seed, const SelectionMask* selection, const FillOptions& options,
                const std::function<void(const QRect&)>& beforeWrite) {
  Bitmap& b = layer.bitmap;
  if (b.isNull() || !QRect(0, 0, b.width(), b.height()).contains(seed)) return {};
  if (selection && selection->isEmpty()) selection = nullptr;
  const BitmapPlacement placement(layer, b.width(), b.height());
  Region region(b, selection, placement, options.tolerance);
  region.setSeed(seed);
  if (region.row(seed.y())[seed.x()] != kSimilar) return {};

  const int w = b.width(), h = b.height();
  std::vector<int> first(static_cast<size_t>(h), w), last(static_cast<size_t>(h), -1);
  grow(region, seed, w, h, first, last);

  const bool alphaFill = options.mode == FillMode::Alpha;
  if (alphaFill && !b.hasAlpha()) b.addAlpha(255);
  const PixelRun run(b);
  const PaintSource colour = paintSource(options.colour);
  const bool plain = b.format() == PixelFormat::ie24RGB && !b.hasAlpha() && !selection && !alphaFill;
  const uint8_t bgr[3] = {uint8_t(colorBlue(options.colour)), uint8_t(colorGreen(options.colour)), uint8_t(colorRed(options.colour))};
  std::vector<PaintPixel> px(static_cast<size_t>(w));
  std::vector<uint8_t> only(static_cast<size_t>(w));
  QRect changed;
  for (int y = 0; y < h; ++y) {
    const int l = first[size_t(y)], r = last[size_t(y)];
    if (r < l) continue;
    const int n = r - l + 1;
    const QRect area(l, y, n, 1);
    if (plain) {
      if (beforeWrite) beforeWrite(area);
      const uint8_t* s = region.row(y);
      uint8_t* p = b.mutableScanline(y);
      for (int x = l; x <= r; ++x)
        if (s[x] == kFilled) std::copy_n(bgr, 3, p + 3 * size_t(x));
      changed |= area;
      continue;
    }
    uint8_t* alpha = b.hasAlpha() ? b.mutableAlphaScanline(y) : nullptr;
    run.read(b.scanline(y), alpha, l, n, px.data());
    const uint8_t* s = region.row(y) + l;
    for (int i = 0; i < n; ++i) {
      only[size_t(i)] = s[i] == kFilled;
      if (!only[size_t(i)]) continue;
      PaintPixel& p = px[size_t(i)];
      const int share = region.coverage(l + i, y);
      auto toward = [share](int from, int to) { return from + ((to - from) * share + (to > from ? 127 : -127)) / 255; };
      if (alphaFill) {
        p.a = uint8_t(toward(p.a, options.alpha));
      } else {
        p.r = uint16_t(toward(p.r, colour.r)), p.g = uint16_t(toward(p.g, colour.g)), p.b = uint16_t(toward(p.b, colour.b));
        p.a = uint8_t(toward(p.a, 255));
      }
    }
    if (beforeWrite) beforeWrite(area);
    run.write(b.mutableScanline(y), alpha, l, n, px.data(), only.data());
    changed |= area;
  }
  if (!changed.isEmpty()) layer.Changed = true;
  return changed;
}

}  // namespace lumo
