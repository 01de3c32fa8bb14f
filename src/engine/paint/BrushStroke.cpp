/*
 * Paints one stroke of a brush into an image layer's bitmap, dab by dab, without overlapping dabs
 * of the same stroke building up. The bitmap is cut into 64-pixel tiles that are made on first
 * touch. Each tile keeps its bytes and alpha from before the stroke and a coverage mask. A dab
 * raises the mask where it covers more, and each run of raised pixels is composed again from the
 * saved bytes. The constructor clamps the options and prepares colours, texture, clone source,
 * sprite and DabPath, whose callback calls dab for each centre; dabPixels fills one dab's
 * coverage, row spans and colours, dab merges them into the tiles, and takeChanged hands out the
 * area changed since the last call.
 */
#include "engine/paint/BrushStroke.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/effects/ColourHandOver.h"
#include "engine/paint/GradientShare.h"
#include "engine/render/ResampleFilter.h"

namespace lumo {

namespace {

// A tile is 64 pixels square, cut at the bitmap's right and bottom; a composed run never leaves
// one tile, which compose's 64-entry buffers rely on.
constexpr int kTile = 64;
// Dabs up to this many pixels are worked out once for the stroke; larger ones pixel by
// pixel where they reach the layer, so that no buffer grows with the brush alone.
constexpr double kSpriteLimit = 1 << 22;

inline uint32_t div255(uint32_t x) {
  x += 128;
  // Division by 255 rounded to nearest, without a divide, for products of two bytes: 255 × 255
  // gives 255, and 128 × 255 gives 128.
  return (x + (x >> 8)) >> 8;
}

uint32_t nextRandom(uint32_t& state) {
  // An xorshift step; a zero state would stay zero, which is why the constructor turns seed 0 into
  // 1.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

PaintSource mix(const PaintSource& a, const PaintSource& b, double t) {
  // Each 16-bit channel mixed linearly and rounded: t 0 gives a, 1 gives b.
  auto channel = [t](uint16_t x, uint16_t y) { return uint16_t(std::lround(x + (double(y) - x) * t)); };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

}  // namespace

struct BrushStroke::Tile {
  int x0, y0, w, h;                  // bitmap pixels
  // The highest coverage each pixel has had so far in this stroke; a dab changes a pixel only by
  // raising it.
  std::vector<uint8_t> coverage;     // the stroke's mask, w × h
  std::vector<PaintSource> colour;   // per pixel, for fills that vary
  // A copy taken when the tile is first made, so each compose starts again from the layer as it
  // was before the stroke.
  ByteBuffer pixels;                 // the bitmap's bytes before the stroke
  size_t rowBytes = 0;
  std::vector<uint8_t> alpha;        // and its alpha
};

BrushStroke::BrushStroke(ImageLayer& layer, const SelectionMask* selection, BrushOptions options,
                         PixelFormat colourMode, BeforeWrite beforeWrite, uint32_t seed)
    : layer_(layer),
      bitmap_(layer.bitmap),
      selection_(selection && !selection->isEmpty() ? selection : nullptr),
      o_(std::move(options)),
      placement_(layer, layer.bitmap.width(), layer.bitmap.height()),
      beforeWrite_(std::move(beforeWrite)),
      run_(layer.bitmap),
      random_(seed ? seed : 1) {
  // Sizes of at least 1, feathering not negative and strengths in range; a density or opacity that
  // is not a number counts as 0.
  o_.width = std::max(1, o_.width);
  o_.height = std::max(1, o_.height);
  o_.feathering = std::max(0, o_.feathering);
  o_.transparency = std::clamp(o_.transparency, 0, 255);
  o_.sprayDensity = std::clamp(std::isfinite(o_.sprayDensity) ? o_.sprayDensity : 0.0, 0.0, 1.0);
  o_.eraserOpacity = std::clamp(std::isfinite(o_.eraserOpacity) ? o_.eraserOpacity : 0.0, 0.0, 1.0);
  solid_ = paintSource(colourEnteringImage(o_.colour, colourMode));
  second_ = paintSource(colourEnteringImage(o_.colour2, colourMode));
  const bool erasing = o_.fill == BrushFill::Eraser || o_.fill == BrushFill::SmartEraser;
  // Erasing lowers alpha, so a bitmap without an alpha channel gets one at 255 first.
  if (erasing && !bitmap_.isNull() && !bitmap_.hasAlpha()) bitmap_.addAlpha(255);
  // Image and texture fills without an image fall back to the solid colour.
  if ((o_.fill == BrushFill::Image || o_.fill == BrushFill::Textured) && o_.image.isNull()) o_.fill = BrushFill::Solid;
  if (o_.fill == BrushFill::Image) texture_ = o_.image.convertToFormat(QImage::Format_ARGB32);
  if (o_.fill == BrushFill::Textured) texture_ = o_.image.convertToFormat(QImage::Format_Grayscale8);
  // Erasers take their strength from eraserOpacity and every other fill from transparency; for
  // example, opacity 0.5 gives 128.
  strength_ = erasing ? uint32_t(std::lround(o_.eraserOpacity * 255)) : uint32_t(o_.transparency);
  // These fills give each pixel its own colour, so tiles keep a colour per pixel and the sprite
  // shortcut stays off.
  perPixelColour_ = o_.fill == BrushFill::Gradient || o_.fill == BrushFill::Image || o_.fill == BrushFill::Textured ||
                    o_.fill == BrushFill::Clone;
  if (o_.fill == BrushFill::Clone) {
    // Shared until the stroke first writes; the offset is the same for every pixel of
    // the bitmap, however the layer lies on the picture.
    cloneSource_ = bitmap_;
    // The difference of two mapped points cancels the layer's position, so only its scale, flip
    // and turn change the offset.
    const QPointF shift = placement_.toBitmap(o_.cloneOffset) - placement_.toBitmap(QPointF(0, 0));
    // An offset that is not a number takes from nowhere.
    auto whole = [](double v) { return std::isfinite(v) ? int(std::lround(std::clamp(v, -1e9, 1e9))) : INT_MAX / 2; };
    // INT_MAX / 2 puts every source pixel beyond the bitmap without overflowing when a coordinate
    // is added.
    cloneShift_ = QPoint(whole(shift.x()), whole(shift.y()));
  }
  // 1 << 22 is 4,194,304 pixels, a 2048 × 2048 brush; a larger one has no sprite, and its coverage
  // is worked out pixel by pixel.
  if (double(o_.width) * o_.height <= kSpriteLimit) sprite_ = makeDabSprite(o_);
  // Made last, after the sprite and colours that dab reaches through the callback are ready.
  path_ = DabPath(o_, placement_, bitmap_.width(), bitmap_.height(), [this](const QPointF& centre) { dab(centre); });
}

BrushStroke::~BrushStroke() = default;

// Hands out the union of the areas changed since the last call and starts an empty one.
QRect BrushStroke::takeChanged() { return std::exchange(changed_, QRect()); }

BrushStroke::Tile& BrushStroke::tileAt(int tx, int ty) {
  // ty goes in the high 32 bits and tx in the low 32.
  const uint64_t key = uint64_t(uint32_t(ty)) << 32 | uint32_t(tx);
  std::unique_ptr<Tile>& slot = tiles_[key];
  if (slot) return *slot;
  auto t = std::make_unique<Tile>();
  t->x0 = tx * kTile, t->y0 = ty * kTile;
  // Edge tiles keep only what is left of the bitmap; for example, a 100-pixel-wide bitmap has a
  // tile 1 that is 36 wide.
  t->w = std::min(kTile, bitmap_.width() - t->x0), t->h = std::min(kTile, bitmap_.height() - t->y0);
  t->coverage.assign(size_t(t->w) * size_t(t->h), 0);
  if (perPixelColour_) t->colour.resize(t->coverage.size());
  const int bpp = bitsPerPixel(bitmap_.format());
  const size_t first = size_t(t->x0) * size_t(bpp) / 8;
  // Offsets and row lengths come from bits per pixel, rounded up to whole bytes for formats under
  // 8 bits.
  t->rowBytes = (size_t(t->w) * size_t(bpp) + 7) / 8;
  t->pixels.resize(t->rowBytes * size_t(t->h));
  for (int y = 0; y < t->h; ++y)
    std::memcpy(t->pixels.data() + size_t(y) * t->rowBytes, bitmap_.scanline(t->y0 + y) + first, t->rowBytes);
  // Alpha is copied only when the bitmap has it; compose then treats a missing alpha as opaque.
  if (bitmap_.hasAlpha()) {
    t->alpha.resize(t->coverage.size());
    for (int y = 0; y < t->h; ++y)
      std::memcpy(t->alpha.data() + size_t(y) * size_t(t->w), bitmap_.alphaScanline(t->y0 + y) + t->x0, size_t(t->w));
  }
  slot = std::move(t);
  return *slot;
}

void BrushStroke::dab(const QPointF& point) {
  if (bitmap_.isNull() || !std::isfinite(point.x()) || !std::isfinite(point.y())) return;
  // Every dab with a finite centre is counted, even one that paints nothing, such as a spray of
  // density 0.
  ++dabs_;
  if (o_.fill == BrushFill::Spray && o_.sprayDensity <= 0) return;
  QPointF centre = point;
  // placeDab can move centre and gives the bitmap area the dab may reach; an empty area paints
  // nothing.
  const QRect area = placeDab(o_, placement_, selection_, centre);
  if (area.isEmpty()) return;
  if (o_.fill == BrushFill::SmartEraser && !keyTaken_) {
    // The colour under the first dab's centre, as the layer had it.
    const QPointF b = placement_.toBitmap(point);
    const int x = int(std::floor(b.x())), y = int(std::floor(b.y()));
    // A first dab centred off the bitmap takes no key, and a later dab tries again.
    if (x >= 0 && y >= 0 && x < bitmap_.width() && y < bitmap_.height()) {
      Tile& t = tileAt(x / kTile, y / kTile);
      // Read from the tile's saved bytes, so the key is the colour from before the stroke.
      run_.read(t.pixels.data() + size_t(y - t.y0) * t.rowBytes, t.alpha.empty() ? nullptr : t.alpha.data() + size_t(y - t.y0) * size_t(t.w),
                x - t.x0, 1, &key_);
      keyTaken_ = true;
    }
  }
  dabPixels(centre, area);
  // A dab that covered no pixel leaves the changed area, the Changed flag and the history alone.
  if (reached_.isEmpty()) return;
  changed_ |= reached_;
  layer_.Changed = true;
  // Row by row what the dab covers, so that the history keeps the stroke's own shape
  // rather than the boxes of its dabs.
  if (beforeWrite_)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (const auto [x0, x1] = rowSpans_[size_t(y - area.top())]; x0 <= x1) beforeWrite_(QRect(x0, y, x1 - x0 + 1, 1));
  // The dab into the stroke's mask; only pixels whose coverage grows are composed anew.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto [first, last] = rowSpans_[size_t(y - area.top())];
    // first > last marks a row the dab does not cover.
    if (first > last) continue;
    const uint8_t* cov = coverageRows_[size_t(y - area.top())];
    uint8_t* row = bitmap_.mutableScanline(y);
    uint8_t* alphaRow = bitmap_.hasAlpha() ? bitmap_.mutableAlphaScanline(y) : nullptr;
    const PaintSource* col = perPixelColour_ ? colours_.data() + size_t(y - area.top()) * size_t(area.width()) : nullptr;
    // Only the tiles the dab reaches in this row are made.
    for (int tx = first / kTile; tx <= last / kTile; ++tx) {
      const int x0 = std::max(first, tx * kTile), x1 = std::min(last + 1, tx * kTile + kTile);
      Tile& t = tileAt(tx, y / kTile);
      // The tile's row, and the dab's, from column x0 on.
      uint8_t* mask = t.coverage.data() + size_t(y - t.y0) * size_t(t.w) + size_t(x0 - t.x0);
      PaintSource* colour = perPixelColour_ ? t.colour.data() + size_t(y - t.y0) * size_t(t.w) + size_t(x0 - t.x0) : nullptr;
      const uint8_t* dabRow = cov + (x0 - area.left());
      const PaintSource* dabColour = col ? col + (x0 - area.left()) : nullptr;
      int runStart = -1;
      // The loop runs one step past the last column (x == x1), so a run reaching the end is still
      // composed. A pixel is composed again only when its coverage grows: over 200, a dab of 150
      // changes nothing, while 230 recomposes the pixel from the saved bytes with 230 rather than
      // painting over the earlier result.
      for (int x = x0; x <= x1; ++x) {
        const int i = x - x0;
        const bool grows = x < x1 && dabRow[i] > mask[i];
        if (grows) {
          mask[i] = dabRow[i];
          if (colour) colour[i] = dabColour[i];
          if (runStart < 0) runStart = x;
        } else if (runStart >= 0) {
          compose(t, y, runStart, x, row, alphaRow);
          runStart = -1;
        }
      }
    }
  }
}

void BrushStroke::dabPixels(const QPointF& centre, const QRect& area) {
  area_ = area;
  reached_ = QRect();
  const size_t count = size_t(area.width()) * size_t(area.height());
  coverageRows_.assign(size_t(area.height()), nullptr);
  // The sprite is read in place only when the bitmap lies on whole pixels, colours do not vary,
  // nothing is selected and no spray is drawn; its rows are then pointed at, not copied.
  const bool sprite = placement_.aligned() && !sprite_.coverage.empty() && !perPixelColour_ && !selection_ &&
                      o_.fill != BrushFill::Spray;
  if (!sprite) coverage_.assign(count, 0);
  if (perPixelColour_) colours_.resize(count);
  // The top left of the dab's rectangle on the picture; gradients and brush images are measured
  // from it.
  const double left = centre.x() - o_.width / 2.0, top = centre.y() - o_.height / 2.0;
  if (o_.fill == BrushFill::Image) {
    // Only the part of the resized brush image that this dab shows on the layer.
    const QRect local = placement_.pictureRect(area).translated(-left, -top).toAlignedRect().adjusted(-1, -1, 1, 1);
    imagePart(sprite_.coverage.empty() ? local : QRect(0, 0, o_.width, o_.height));
  }
  const bool aligned = placement_.aligned();
  const QPoint offset = placement_.offset();
  const int spriteLeft = int(std::lround(left)), spriteTop = int(std::lround(top));
  // 24 random bits are compared with density × 2^24: 0.25 keeps a pixel when the draw is below
  // 4,194,304, about one in four.
  const uint32_t sprayLimit = uint32_t(o_.sprayDensity * 16777216.0);
  int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;  // what the dab covers at all
  rowSpans_.assign(size_t(area.height()), {INT_MAX, INT_MIN});
  if (sprite) {
    // The common case kept quick: the dab's rows are the sprite's own, read where they lie.
    const int sx0 = area.left() + offset.x() - spriteLeft;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const int sy = y + offset.y() - spriteTop;
      if (sy < 0 || sy >= sprite_.height) continue;
      const auto [from, to] = sprite_.rows[size_t(sy)];
      const int first = std::max(from, sx0), last = std::min(to, sx0 + area.width() - 1);
      if (first > last) continue;
      coverageRows_[size_t(y - area.top())] = sprite_.coverage.data() + size_t(sy) * size_t(sprite_.width) + size_t(sx0);
      rowSpans_[size_t(y - area.top())] = {first - sx0 + area.left(), last - sx0 + area.left()};
      x0 = std::min(x0, first - sx0 + area.left()), x1 = std::max(x1, last - sx0 + area.left());
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (x0 <= x1) reached_ = QRect(QPoint(x0, y0), QPoint(x1, y1));
    return;
  }
  for (int y = area.top(); y <= area.bottom(); ++y) {
    uint8_t* cov = coverage_.data() + size_t(y - area.top()) * size_t(area.width());
    coverageRows_[size_t(y - area.top())] = cov;
    PaintSource* col = perPixelColour_ ? colours_.data() + size_t(y - area.top()) * size_t(area.width()) : nullptr;
    const uint8_t* selectedRow = nullptr;
    if (selection_ && aligned) {
      const int py = y + offset.y();
      // With aligned placement each selection row is fetched once; a row outside the selection is
      // skipped whole.
      selectedRow = py >= 0 && py < selection_->height() ? selection_->row(py) : nullptr;
      if (!selectedRow) continue;
    }
    for (int x = area.left(); x <= area.right(); ++x) {
      const int i = x - area.left();
      // Coverage and colours are measured at pixel centres (+0.5), in picture coordinates.
      const QPointF p = aligned ? QPointF(x + offset.x() + 0.5, y + offset.y() + 0.5) : placement_.toPicture(QPointF(x + 0.5, y + 0.5));
      uint32_t c;
      if (aligned && !sprite_.coverage.empty()) {
        const int sx = x + offset.x() - spriteLeft, sy = y + offset.y() - spriteTop;
        c = sx >= 0 && sy >= 0 && sx < sprite_.width && sy < sprite_.height
                ? sprite_.coverage[size_t(sy) * size_t(sprite_.width) + size_t(sx)]
                : 0;
      } else {
        c = dabCoverage(o_, p.x() - centre.x(), p.y() - centre.y());
      }
      if (!c) continue;
      if (selection_) {
        const int px = int(std::floor(p.x()));
        // The selection scales coverage: a half-selected pixel (128) halves it.
        if (selectedRow) c = px >= 0 && px < selection_->width() ? div255(c * selectedRow[px]) : 0;
        else c = div255(c * selection_->at(px, int(std::floor(p.y()))));
        if (!c) continue;
      }
      switch (o_.fill) {
        case BrushFill::Spray:
          if ((nextRandom(random_) >> 8) >= sprayLimit) c = 0;
          break;
        case BrushFill::Gradient:
          // gradientShareAt divides by the dab's size, so the share runs from 0 to 1 across the
          // dab rectangle.
          col[i] = mix(solid_, second_, gradientShareAt(p.x() - left, p.y() - top));
          break;
        case BrushFill::Image: {
          const int lx = int(std::floor(p.x() - left)) - imagePartRect_.x(), ly = int(std::floor(p.y() - top)) - imagePartRect_.y();
          if (lx < 0 || ly < 0 || lx >= imagePart_.width() || ly >= imagePart_.height()) {
            c = 0;
            break;
          }
          const QRgb texel = reinterpret_cast<const QRgb*>(imagePart_.constScanLine(ly))[lx];
          // The texel's alpha scales the coverage, and × 257 brings 8-bit channels to 16 bits, so
          // 255 becomes 65535.
          c = div255(c * uint32_t(qAlpha(texel)));
          col[i] = {uint16_t(qRed(texel) * 257), uint16_t(qGreen(texel) * 257), uint16_t(qBlue(texel) * 257)};
          break;
        }
        case BrushFill::Textured: {
          // The texture tiled over the picture from its top left corner.
          const int tw = texture_.width(), th = texture_.height();
          // The double modulo keeps negative positions in range: x -1 with a width of 64 gives 63.
          const int tx = ((int(std::floor(p.x())) % tw) + tw) % tw, ty = ((int(std::floor(p.y())) % th) + th) % th;
          const uint32_t bright = texture_.constScanLine(ty)[tx];
          // Brightness 255 keeps the colour, and 0 makes it black.
          col[i] = {uint16_t(solid_.r * bright / 255), uint16_t(solid_.g * bright / 255), uint16_t(solid_.b * bright / 255)};
          break;
        }
        case BrushFill::Clone: {
          const int sx = x + cloneShift_.x(), sy = y + cloneShift_.y();
          if (sx < 0 || sy < 0 || sx >= cloneSource_.width() || sy >= cloneSource_.height()) {
            c = 0;  // nothing to take from beyond the layer
            break;
          }
          PaintPixel from;
          // One pixel read without alpha, so a cloned pixel brings only its colour.
          run_.read(cloneSource_.scanline(sy), nullptr, sx, 1, &from);
          col[i] = {from.r, from.g, from.b};
          break;
        }
        default: break;
      }
      cov[i] = uint8_t(c);
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      auto& span = rowSpans_[size_t(y - area.top())];
      // span.second can simply take x, since x only grows along the row.
      span.first = std::min(span.first, x), span.second = x;
    }
  }
  if (x0 <= x1) reached_ = QRect(QPoint(x0, y0), QPoint(x1, y1));
}

double BrushStroke::gradientShareAt(double x, double y) const {
  return gradientShare(o_.gradient, x / o_.width, y / o_.height);
}

void BrushStroke::imagePart(const QRect& local) {
  const QRect wanted = local.intersected(QRect(0, 0, o_.width, o_.height));
  if (!imagePart_.isNull() && imagePartRect_.contains(wanted)) return;
  imagePartRect_ = wanted;
  // A part already resampled that holds the wanted rectangle is reused; otherwise only `wanted` of
  // the image resized to the full dab size is made.
  imagePart_ = wanted.isEmpty() ? QImage()
                                : resampleWithFilter(texture_, o_.width, o_.height, ResampleFilter::rfWICCubicHQ, wanted)
                                      .convertToFormat(QImage::Format_ARGB32);
}

void BrushStroke::compose(Tile& t, int y, int x0, int x1, uint8_t* row, uint8_t* alphaRow) {
  const int n = x1 - x0, ty = y - t.y0, tx = x0 - t.x0;
  const uint8_t* mask = t.coverage.data() + size_t(ty) * size_t(t.w) + size_t(tx);
  const uint8_t* origin = t.pixels.data() + size_t(ty) * t.rowBytes;
  const uint8_t* originAlpha = t.alpha.empty() ? nullptr : t.alpha.data() + size_t(ty) * size_t(t.w);
  const bool erasing = o_.fill == BrushFill::Eraser || o_.fill == BrushFill::SmartEraser;
  const uint32_t strength = strength_;
  constexpr int kRun = 64;  // a run never leaves its tile
  uint8_t alpha[kRun];
  bool any = false;
  // Coverage times strength: coverage 255 with strength 128 gives 128.
  for (int i = 0; i < n; ++i) any |= (alpha[i] = uint8_t(div255(mask[i] * strength))) != 0;
  if (!any) return;
  // The plain case, opaque colour over 24-bit pixels, without the 16-bit round trip.
  if (bitmap_.format() == PixelFormat::ie24RGB && o_.operation == RenderOperation::ielNormal && !erasing &&
      !perPixelColour_) {
    // 24-bit pixels are stored B, G, R, so the 16-bit channels are brought to 8 bits, rounded, in
    // that order: 65535 gives 255.
    const uint8_t s[3] = {uint8_t((solid_.b + 128) / 257), uint8_t((solid_.g + 128) / 257), uint8_t((solid_.r + 128) / 257)};
    for (int i = 0; i < n; ++i) {
      const uint32_t a = alpha[i];
      if (!a) continue;
      const uint8_t* o = origin + 3 * size_t(tx + i);
      uint8_t* d = row + 3 * size_t(x0 + i);
      const uint32_t ab = originAlpha ? originAlpha[tx + i] : 255;
      if (ab == 255) {
        // Over an opaque pixel a plain mix, and the result stays opaque.
        for (int k = 0; k < 3; ++k) d[k] = uint8_t(div255(o[k] * (255 - a) + s[k] * a));
        if (alphaRow) alphaRow[x0 + i] = 255;
      } else {
        // Over a partly transparent pixel, source-over: outA is the result's alpha times 255, and
        // each channel is weighted by its own alpha; for example, a = 255 over ab = 0 gives the
        // brush colour at alpha 255.
        const uint32_t outA = a * 255 + ab * (255 - a);
        for (int k = 0; k < 3; ++k) d[k] = uint8_t((s[k] * a * 255 + o[k] * ab * (255 - a) + outA / 2) / outA);
        alphaRow[x0 + i] = uint8_t((outA + 127) / 255);
      }
    }
    return;
  }
  PaintPixel px[kRun];
  // The general path works on 16-bit channels read from the saved bytes.
  run_.read(origin, originAlpha, tx, n, px);
  if (o_.fill == BrushFill::SmartEraser) {
    for (int i = 0; i < n; ++i) {
      const int d = std::max({std::abs(px[i].r - key_.r), std::abs(px[i].g - key_.g), std::abs(px[i].b - key_.b)});
      // Without a key, or where any channel differs from it by more than tolerance × 257, nothing
      // is erased; tolerance 10 allows 2570 on the 16-bit scale.
      if (!keyTaken_ || d > o_.tolerance * 257) alpha[i] = 0;
    }
  }
  if (erasing) {
    eraseRun(px, alpha, n);
  } else {
    PaintSource sources[kRun];
    const PaintSource* colour = perPixelColour_ ? t.colour.data() + size_t(ty) * size_t(t.w) + size_t(tx) : nullptr;
    for (int i = 0; i < n; ++i) sources[i] = colour ? colour[i] : solid_;
    paintRun(px, sources, alpha, n, o_.operation);
  }
  run_.write(row, alphaRow, x0, n, px, alpha);
  // Any pixel left not fully opaque clears the bitmap's full-alpha flag.
  if (alphaRow)
    for (int i = 0; i < n; ++i)
      if (alpha[i] && px[i].a != 255) bitmap_.setAlphaFull(false);
}

}  // namespace lumo
