#include "engine/paint/FloodFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/paint/BitmapPlacement.h"
#include "engine/paint/PaintPixels.h"
#include "engine/pixels/ByteScan.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {

namespace {

// What is known of each pixel while the region grows.
enum : uint8_t { kUnread = 0, kOutside, kSimilar, kFilled };

// Judges `n` 24-bit pixels from `p` against the seed's blue, green and red levels: the
// largest channel distance within `tolerance` is similar. Written so that the compiler
// turns it into vector code, sixteen or thirty-two pixels at a time.
[[gnu::target_clones("default", "avx2"), gnu::optimize("-fvect-cost-model=dynamic")]]
void judgePlain(const uint8_t* __restrict p, uint8_t* __restrict states, int n, const uint8_t* seed, uint8_t tolerance) {
  const uint8_t b0 = seed[0], g0 = seed[1], r0 = seed[2];
  for (int x = 0; x < n; ++x) {
    const uint8_t b = p[3 * x], g = p[3 * x + 1], r = p[3 * x + 2];
    const uint8_t db = b > b0 ? b - b0 : b0 - b, dg = g > g0 ? g - g0 : g0 - g, dr = r > r0 ? r - r0 : r0 - r;
    const uint8_t most = std::max(std::max(db, dg), dr);
    states[x] = uint8_t(kOutside + (most <= tolerance));
  }
}

class Region {
 public:
  Region(const Bitmap& bitmap, const SelectionMask* selection, const BitmapPlacement& placement, int tolerance)
      : b_(bitmap),
        selection_(selection),
        placement_(placement),
        run_(bitmap),
        w_(bitmap.width()),
        tolerance_(std::clamp(tolerance, 0, 255)),
        blocks_((bitmap.width() + kBlock - 1) / kBlock),
        state_(size_t(bitmap.width()) * size_t(bitmap.height()), kUnread),
        judged_(size_t(blocks_) * size_t(bitmap.height()), 0),
        px_(size_t(kBlock)) {}

  // The states of row `y`; only the blocks passed to judge() hold their verdicts.
  uint8_t* row(int y) { return state_.data() + size_t(y) * size_t(w_); }

  // Judges pixels `l` ... `r` of row `y`, a block of kBlock pixels at a time, each block
  // the first time the search reaches it: a region that stays in part of the picture
  // never reads the rest of its rows.
  void judge(int y, int l, int r) {
    uint8_t* done = judged_.data() + size_t(y) * size_t(blocks_);
    for (int b = l / kBlock, last = r / kBlock; b <= last; ++b) {
      if (done[b]) continue;
      done[b] = 1;
      judgeRun(y, b * kBlock, std::min(w_, (b + 1) * kBlock));
    }
  }

  // The states, for the caller to keep once the region has grown.
  std::vector<uint8_t> takeStates() { return std::move(state_); }

  void setSeed(const QPoint& at) {
    PaintPixel p;
    run_.read(b_.scanline(at.y()), b_.hasAlpha() ? b_.alphaScanline(at.y()) : nullptr, at.x(), 1, &p);
    seed_[0] = eight(p.r), seed_[1] = eight(p.g), seed_[2] = eight(p.b), seed_[3] = p.a;
    for (int k = 0; k < 3; ++k) seedBgr_[k] = uint8_t(seed_[2 - k]);
  }

  // 24-bit pixels without alpha, filled wherever similar: compared and painted byte by byte.
  bool plain() const { return b_.format() == PixelFormat::ie24RGB && !b_.hasAlpha() && !selection_; }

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
  static constexpr int kBlock = 64;
  static int eight(uint16_t v) { return (v + 128) / 257; }
  bool selected(int x, int y) const { return coverage(x, y) != 0; }

  void judgeRun(int y, int from, int to) {
    uint8_t* s = row(y);
    if (plain()) {  // the common case, compared byte by byte without the 16-bit round trip
      judgePlain(b_.scanline(y) + 3 * size_t(from), s + from, to - from, seedBgr_, uint8_t(tolerance_));
      return;
    }
    run_.read(b_.scanline(y), b_.hasAlpha() ? b_.alphaScanline(y) : nullptr, from, to - from, px_.data());
    for (int x = from; x < to; ++x) {
      const PaintPixel& p = px_[size_t(x - from)];
      const bool near = std::abs(eight(p.r) - seed_[0]) <= tolerance_ && std::abs(eight(p.g) - seed_[1]) <= tolerance_ &&
                        std::abs(eight(p.b) - seed_[2]) <= tolerance_ && std::abs(int(p.a) - seed_[3]) <= tolerance_;
      s[x] = near && selected(x, y) ? kSimilar : kOutside;
    }
  }

  const Bitmap& b_;
  const SelectionMask* selection_;
  const BitmapPlacement& placement_;
  PixelRun run_;
  int w_, tolerance_, blocks_;
  int seed_[4] = {};
  uint8_t seedBgr_[3] = {};
  std::vector<uint8_t> state_;
  std::vector<uint8_t> judged_;  // a flag per block of each row
  std::vector<PaintPixel> px_;
};

// The states become a mask: filled pixels 255, all others 0.
[[gnu::optimize("-fvect-cost-model=dynamic")]] void statesToMask(uint8_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i) s[i] = uint8_t(-int(s[i] == kFilled));
}

struct Span {
  int y, left, right;  // a run of row y to look beside, inclusive
};

// Scanline growth from `seed` (a similar pixel): each filled run looks for similar pixels
// in the rows above and below. `first` and `last` get each row's filled extent; `onRun`
// is told of each run (y, left, right) as it is found.
template <class OnRun>
void grow(Region& region, const QPoint& seed, int w, int h, std::vector<int>& first, std::vector<int>& last,
          OnRun&& onRun) {
  std::vector<Span> pending;
  constexpr int kStep = 256;  // how far a run's end is judged ahead at a time
  auto fillRun = [&](int y, int x) {
    uint8_t* s = region.row(y);
    int l = x, r = x;
    for (int stop = l; l > 0 && l == stop;) {
      stop = std::max(0, l - kStep);
      region.judge(y, stop, l - 1);
      l = lastOtherThan(s, stop, l, kSimilar) + 1;
    }
    for (int stop = r; r + 1 < w && r == stop;) {
      stop = std::min(w - 1, r + kStep);
      region.judge(y, r + 1, stop);
      r = firstOtherThan(s, r + 1, stop + 1, kSimilar) - 1;
    }
    std::fill(s + l, s + r + 1, uint8_t(kFilled));
    first[size_t(y)] = std::min(first[size_t(y)], l);
    last[size_t(y)] = std::max(last[size_t(y)], r);
    pending.push_back({y, l, r});
    onRun(y, l, r);
    return r;
  };
  fillRun(seed.y(), seed.x());
  while (!pending.empty()) {
    const Span span = pending.back();
    pending.pop_back();
    for (const int y : {span.y - 1, span.y + 1}) {
      if (y < 0 || y >= h) continue;
      region.judge(y, span.left, span.right);
      const uint8_t* s = region.row(y);
      // memchr finds the next similar pixel many bytes at a time.
      for (int x = span.left; x <= span.right; ++x) {
        const void* found = std::memchr(s + x, kSimilar, size_t(span.right - x + 1));
        if (!found) break;
        x = fillRun(y, int(static_cast<const uint8_t*>(found) - s));
      }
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
  region.judge(seed.y(), seed.x(), seed.x());
  std::vector<int> first(static_cast<size_t>(h), w), last(static_cast<size_t>(h), -1);
  grow(region, seed, w, h, first, last, [](int, int, int) {});
  std::vector<uint8_t> states = region.takeStates();
  statesToMask(states.data(), states.size());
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
  region.judge(seed.y(), seed.x(), seed.x());
  if (region.row(seed.y())[seed.x()] != kSimilar) return {};

  const bool alphaFill = options.mode == FillMode::Alpha;
  // The plain case paints each run as soon as it is found, while its bytes are at hand.
  const bool plain = region.plain() && !alphaFill;
  const uint8_t bgr[3] = {uint8_t(colorBlue(options.colour)), uint8_t(colorGreen(options.colour)), uint8_t(colorRed(options.colour))};
  QRect changed;
  const int w = b.width(), h = b.height();
  std::vector<int> first(static_cast<size_t>(h), w), last(static_cast<size_t>(h), -1);
  grow(region, seed, w, h, first, last, [&](int y, int l, int r) {
    if (!plain) return;
    const QRect area(l, y, r - l + 1, 1);
    if (beforeWrite) beforeWrite(area);
    uint8_t* p = b.mutableScanline(y) + 3 * size_t(l);
    for (int i = l; i <= r; ++i, p += 3) p[0] = bgr[0], p[1] = bgr[1], p[2] = bgr[2];
    changed |= area;
  });

  if (alphaFill && !b.hasAlpha()) b.addAlpha(255);
  const PixelRun run(b);
  const PaintSource colour = paintSource(options.colour);
  std::vector<PaintPixel> px(static_cast<size_t>(w));
  std::vector<uint8_t> only(static_cast<size_t>(w));
  for (int y = 0; y < h && !plain; ++y) {
    const int l = first[size_t(y)], r = last[size_t(y)];
    if (r < l) continue;
    const int n = r - l + 1;
    const QRect area(l, y, n, 1);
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
