/*
 * Turns each dab of a retouching stroke into a read, a kernel and a weighted write on the layer's
 * bitmap. The constructor fixes the dab's shape and gives DabPath a callback into dab(), which
 * works out the dab's coverage, reads a window around it, runs the mode through retouchWindow and
 * hands the result to write(). Modes other than Smudge and Blur read pre-stroke pixels kept in 64
 * × 64 tiles that tileAt() fills on the first write, and they track each pixel's highest coverage
 * so far. Smudge instead carries the last dab's blurred pixels on to the next dab. takeChanged()
 * hands out the union of written rows and clears it.
 */
#include "engine/paint/RetouchStroke.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/paint/DabShape.h"
#include "engine/paint/RetouchKernels.h"

namespace lumo {

namespace {

// Tile keys pack the tile row into the high 32 bits and the column into the low 32 bits.
constexpr int kTile = 64;
// Dabs up to this many pixels are worked out once for the stroke.
constexpr double kSpriteLimit = 1 << 22;

// Maps a 0 ... 255 float level back to 16 bits, clamped first: 255 gives 65535, and 128 gives
// 32896 (128 × 257 + 0.5, truncated).
uint16_t level16(float v) { return uint16_t(std::clamp(v, 0.0f, 255.0f) * 257.0f + 0.5f); }

}  // namespace

// The pixels of a tile before the stroke first wrote there, and the coverage the
// stroke has given each of them so far.
struct RetouchStroke::Tile {
  int x0, y0, w, h;
  std::vector<PaintPixel> before;
  // The highest coverage (0 ... 255) any dab has given each pixel, row by row like before; only
  // the non-cumulative path of write() raises it.
  std::vector<uint8_t> coverage;
};

// Smudge: the colours the last dab left over its area, carried on to the next.
struct RetouchStroke::Carried {
  // The whole last dab area after that dab wrote, blurred, and not only its covered pixels.
  cv::Mat pixels;
  QRect area;
  QPointF centre;  // bitmap coordinates
};

// An empty selection is dropped, so coverage() skips the per-pixel selection lookup; only Smudge
// and Blur compound dab on dab.
RetouchStroke::RetouchStroke(ImageLayer& layer, const SelectionMask* selection, const BrushOptions& dabShape,
                             RetouchOptions options, BeforeWrite beforeWrite)
    : bitmap_(layer.bitmap),
      layer_(layer),
      selection_(selection && !selection->isEmpty() ? selection : nullptr),
      dab_(dabShape),
      o_(options),
      placement_(layer, layer.bitmap.width(), layer.bitmap.height()),
      beforeWrite_(std::move(beforeWrite)),
      run_(layer.bitmap),
      cumulative_(o_.mode == RetouchMode::Smudge || o_.mode == RetouchMode::Blur) {
  dab_.width = std::clamp(dab_.width, 1, kMaxBrushSize);
  dab_.height = std::clamp(dab_.height, 1, kMaxBrushSize);
  dab_.feathering = std::max(0, dab_.feathering);
  dab_.step = 0;
  dab_.fill = BrushFill::Solid;
  // The sprite is indexed by bitmap pixel, which lines up only when the layer sits on the
  // picture's pixel grid; dabs over 1 << 22 pixels are computed per pixel instead.
  if (placement_.aligned() && double(dab_.width) * dab_.height <= kSpriteLimit) sprite_ = makeDabSprite(dab_);
  path_ = DabPath(dab_, placement_, bitmap_.width(), bitmap_.height(), [this](const QPointF& centre) { dab(centre); });
}

RetouchStroke::~RetouchStroke() = default;

QRect RetouchStroke::takeChanged() { return std::exchange(changed_, QRect()); }

void RetouchStroke::dab(const QPointF& point) {
  // A null bitmap or a NaN or infinite point makes no dab and is not counted.
  if (bitmap_.isNull() || !std::isfinite(point.x()) || !std::isfinite(point.y())) return;
  ++dabs_;
  QPointF centre = point;
  const QRect area = placeDab(dab_, placement_, selection_, centre);
  // An empty area, or one where no pixel is covered, leaves the layer as it was.
  if (area.isEmpty()) return;
  const cv::Mat cover = coverage(centre, area);
  if (!cv::countNonZero(cover)) return;
  if (o_.mode == RetouchMode::Smudge) {
    smudge(centre, area, cover);
    return;
  }
  // The reach is bounded by the dab's longer side, so a 30 × 10 dab reads at most 30 pixels beyond
  // each side before the window is clipped to the bitmap.
  const int reach = retouchReach(o_, std::max(area.width(), area.height()));
  const QRect window = area.adjusted(-reach, -reach, reach, reach) & QRect(0, 0, bitmap_.width(), bitmap_.height());
  // Non-cumulative modes run on the pre-stroke pixels, so brushing a spot again does not compound
  // the effect.
  const cv::Mat pixels = read(window, !cumulative_);
  // When clipping cuts the window, the offset shrinks with it: an area at x = 2 with reach 4 gives
  // a window from x = 0 and an offset of 2.
  const cv::Rect inWindow(area.x() - window.x(), area.y() - window.y(), area.width(), area.height());
  cv::Mat mask;
  if (o_.mode == RetouchMode::Inpaint) {
    // The heal fills everything the stroke has brushed so far from what it has not.
    mask = strokeMask(window);
    // This is a view, so max() raises the mask in place; the current dab counts as brushed even
    // though the tiles receive its coverage only in the write that follows.
    cv::Mat underDab = mask(inWindow);
    cv::max(underDab, cover, underDab);
  }
  write(area, pixels(inWindow), retouchWindow(o_, pixels, inWindow, window.topLeft(), mask), cover);
}

// Tiles the stroke has not written leave zeros, so those pixels read as unbrushed.
cv::Mat RetouchStroke::strokeMask(const QRect& area) const {
  cv::Mat mask = cv::Mat::zeros(area.height(), area.width(), CV_8U);
  for (int ty = area.top() / kTile; ty <= area.bottom() / kTile; ++ty)
    for (int tx = area.left() / kTile; tx <= area.right() / kTile; ++tx) {
      const auto found = tiles_.find(uint64_t(uint32_t(ty)) << 32 | uint32_t(tx));
      if (found == tiles_.end()) continue;
      const Tile& t = *found->second;
      const QRect part = area & QRect(t.x0, t.y0, t.w, t.h);
      const cv::Mat covered(t.h, t.w, CV_8U, const_cast<uint8_t*>(t.coverage.data()));
      covered(cv::Rect(part.x() - t.x0, part.y() - t.y0, part.width(), part.height()))
          .copyTo(mask(cv::Rect(part.x() - area.x(), part.y() - area.y(), part.width(), part.height())));
    }
  return mask;
}

cv::Mat RetouchStroke::coverage(const QPointF& centre, const QRect& area) const {
  cv::Mat cover(area.height(), area.width(), CV_8U);
  const bool aligned = placement_.aligned();
  const QPoint offset = placement_.offset();
  // The sprite's top left is the centre minus half the dab size, rounded. Bitmap column x maps to
  // sprite column x + offset − spriteLeft, and any pixel outside the sprite gets no coverage.
  const int spriteLeft = int(std::lround(centre.x() - dab_.width / 2.0)), spriteTop = int(std::lround(centre.y() - dab_.height / 2.0));
  for (int y = area.top(); y <= area.bottom(); ++y) {
    uint8_t* row = cover.ptr<uint8_t>(y - area.top());
    const int sy = y + offset.y() - spriteTop;
    for (int x = area.left(); x <= area.right(); ++x) {
      // The dab is measured from pixel centres (+0.5); an unaligned placement maps them through
      // toPicture instead of adding the offset.
      const QPointF p = aligned ? QPointF(x + offset.x() + 0.5, y + offset.y() + 0.5) : placement_.toPicture(QPointF(x + 0.5, y + 0.5));
      const int sx = x + offset.x() - spriteLeft;
      uint32_t c = sprite_.coverage.empty() ? dabCoverage(dab_, p.x() - centre.x(), p.y() - centre.y())
                   : sx >= 0 && sy >= 0 && sx < sprite_.width && sy < sprite_.height
                       ? sprite_.coverage[size_t(sy) * size_t(sprite_.width) + size_t(sx)]
                       : 0;
      // Scales the coverage by the selection, rounded: coverage 200 at selection 128 gives (25600
      // + 127) / 255 = 100.
      if (c && selection_) c = (c * selection_->at(int(std::floor(p.x())), int(std::floor(p.y()))) + 127) / 255;
      row[x - area.left()] = uint8_t(c);
    }
  }
  return cover;
}

// Copies the tile's current pixels, alpha included, as its pre-stroke state. write() calls this
// before writing the row, so the first write into a tile comes after the copy.
RetouchStroke::Tile& RetouchStroke::tileAt(int tx, int ty) {
  std::unique_ptr<Tile>& slot = tiles_[uint64_t(uint32_t(ty)) << 32 | uint32_t(tx)];
  if (slot) return *slot;
  auto t = std::make_unique<Tile>();
  t->x0 = tx * kTile, t->y0 = ty * kTile;
  // Edge tiles are narrower: on a 100-pixel-wide bitmap, tile column 1 starts at 64 and is 36
  // wide.
  t->w = std::min(kTile, bitmap_.width() - t->x0), t->h = std::min(kTile, bitmap_.height() - t->y0);
  t->before.resize(size_t(t->w) * size_t(t->h));
  t->coverage.assign(t->before.size(), 0);
  for (int y = 0; y < t->h; ++y)
    run_.read(bitmap_.scanline(t->y0 + y), bitmap_.hasAlpha() ? bitmap_.alphaScanline(t->y0 + y) : nullptr, t->x0, t->w,
              t->before.data() + size_t(y) * size_t(t->w));
  slot = std::move(t);
  return *slot;
}

// Divides 16-bit channels by 257, so 65535 reads as 255.0. With before, pixels under existing
// tiles take their stored values; pixels the stroke has not written are still pre-stroke on the
// bitmap.
cv::Mat RetouchStroke::read(const QRect& area, bool before) {
  cv::Mat pixels(area.height(), area.width(), CV_32FC3);
  row_.resize(size_t(area.width()));
  for (int y = area.top(); y <= area.bottom(); ++y) {
    run_.read(bitmap_.scanline(y), nullptr, area.left(), area.width(), row_.data());
    if (before)
      for (int tx = area.left() / kTile; tx <= area.right() / kTile; ++tx) {
        const auto found = tiles_.find(uint64_t(uint32_t(y / kTile)) << 32 | uint32_t(tx));
        if (found == tiles_.end()) continue;
        const Tile& t = *found->second;
        const int x0 = std::max(area.left(), t.x0), x1 = std::min(area.right() + 1, t.x0 + t.w);
        std::copy_n(t.before.data() + size_t(y - t.y0) * size_t(t.w) + size_t(x0 - t.x0), x1 - x0,
                    row_.data() + (x0 - area.left()));
      }
    float* out = pixels.ptr<float>(y - area.top());
    for (const PaintPixel& p : row_) *out++ = p.r / 257.0f, *out++ = p.g / 257.0f, *out++ = p.b / 257.0f;
  }
  return pixels;
}

// Each row is handled only from its first to its last covered pixel, and beforeWrite_ sees that
// run before it changes.
void RetouchStroke::write(const QRect& area, const cv::Mat& now, const cv::Mat& result, const cv::Mat& cover) {
  std::vector<uint8_t> only;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uint8_t* c = cover.ptr<uint8_t>(y - area.top());
    int first = 0, last = area.width() - 1;
    while (first <= last && !c[first]) ++first;
    while (last >= first && !c[last]) --last;
    if (first > last) continue;
    const int x0 = area.left() + first, n = last - first + 1;
    if (beforeWrite_) beforeWrite_(QRect(x0, y, n, 1));
    row_.resize(size_t(n));
    only.assign(size_t(n), 0);
    uint8_t* alpha = bitmap_.hasAlpha() ? bitmap_.mutableAlphaScanline(y) : nullptr;
    run_.read(bitmap_.scanline(y), alpha, x0, n, row_.data());
    const cv::Vec3f* base = now.ptr<cv::Vec3f>(y - area.top()) + first;
    const cv::Vec3f* done = result.ptr<cv::Vec3f>(y - area.top()) + first;
    for (int i = 0; i < n; ++i) {
      float share = c[first + i] / 255.0f;
      if (!cumulative_) {
        // Modes that work on the pixels before the stroke: a pixel changes only where
        // this dab covers it more than the stroke did so far; the heal, whose result
        // grows with the brushed area, writes its latest result under the whole dab.
        const int x = x0 + i;
        Tile& t = tileAt(x / kTile, y / kTile);
        uint8_t& most = t.coverage[size_t(y - t.y0) * size_t(t.w) + size_t(x - t.x0)];
        // If an earlier dab covered a pixel at 100 and this one covers it at 200, the pixel
        // becomes before + (result − before) × 200/255; a later dab at 150 leaves it alone.
        if (c[first + i] <= most && o_.mode != RetouchMode::Inpaint) continue;
        most = std::max(most, c[first + i]);
        share = most / 255.0f;
      }
      // In cumulative modes share is this dab's coverage alone, mixed over the current pixels, so
      // overlapping dabs compound.
      if (share <= 0) continue;
      const cv::Vec3f mixed = base[i] + (done[i] - base[i]) * share;
      row_[size_t(i)].r = level16(mixed[0]), row_[size_t(i)].g = level16(mixed[1]), row_[size_t(i)].b = level16(mixed[2]);
      only[size_t(i)] = 1;
    }
    run_.write(bitmap_.mutableScanline(y), alpha, x0, n, row_.data(), only.data());
    changed_ |= QRect(x0, y, n, 1);
  }
  layer_.Changed = true;
}

// The first dab only picks up its area. From the second dab on, colours are dragged and written,
// then read again so the next carry holds the written result.
void RetouchStroke::smudge(const QPointF& centre, const QRect& area, const cv::Mat& cover) {
  const QPointF at = placement_.toBitmap(centre);
  cv::Mat now = read(area, false);
  if (carried_) {
    // Each pixel takes some of the colour the last dab left one step back along the way.
    const QRect& from = carried_->area;
    // The whole-pixel step from the previous centre. Each pixel reads the carried colour that far
    // behind it; pixels whose source falls outside the previous area keep their own colour.
    const QPoint shift(int(std::lround(at.x() - carried_->centre.x())), int(std::lround(at.y() - carried_->centre.y())));
    // Pressure 5 gives 0.25, so a pixel of 100 under a carried 200 becomes 125, before write()
    // weighs it by this dab's coverage.
    const float pressure = std::clamp(o_.smudgePressure, 0, 20) / 20.0f;
    cv::Mat dragged = now.clone();
    for (int y = area.top(); y <= area.bottom(); ++y) {
      cv::Vec3f* d = dragged.ptr<cv::Vec3f>(y - area.top());
      const int sourceRow = y - shift.y();
      if (sourceRow < from.top() || sourceRow > from.bottom()) continue;
      const cv::Vec3f* carried = carried_->pixels.ptr<cv::Vec3f>(sourceRow - from.top());
      for (int x = area.left(); x <= area.right(); ++x) {
        const int source = x - shift.x();
        if (source < from.left() || source > from.right()) continue;
        cv::Vec3f& pixel = d[x - area.left()];
        pixel += (carried[source - from.left()] - pixel) * pressure;
      }
    }
    write(area, now, dragged, cover);
    now = read(area, false);
  }
  carried_ = std::make_unique<Carried>(Carried{blurred(now, o_.smudgeBlur), area, at});
}

}  // namespace lumo
