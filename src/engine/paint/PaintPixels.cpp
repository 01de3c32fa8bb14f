/*
 * Moves runs of pixels between a bitmap row's own format and PaintPixel, and paints or erases them
 * in that wide form. PixelRun keeps the format, alignment and palette from construction, and it
 * builds a nearest-colour lookup only for palette bitmaps. read() widens 8-bit channels by 257 and
 * write() narrows them with rounding, so an 8-bit value survives the round trip exactly. Formats
 * outside the plain list go through a one-row 24-bit bitmap on each call. paintRun composes a
 * source over the pixels in 16-bit channels with 8-bit alpha, taking the results of non-normal
 * blends from the compositor's row functions.
 */
#include "engine/paint/PaintPixels.h"

#include <algorithm>
#include <cstring>

#include "engine/paint/BrushOptions.h"
#include "engine/pixels/NearestColour.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/render/BlendOps.h"

namespace lumo {

namespace {

inline uint16_t wide(uint8_t v) { return uint16_t(v * 257); }
// Rounded inverse of wide(): wide(128) = 32896, and (32896 + 128) / 257 = 128.
inline uint8_t narrow(uint16_t v) { return uint8_t((uint32_t(v) + 128) / 257); }

// memcpy reads the 16-bit word in host byte order, whatever the pointer's alignment.
uint16_t word(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
void putWord(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Formats without a plain layout of their own pass through one row of 24-bit RGB.
bool plainLayout(PixelFormat f) {
  switch (f) {
    case PixelFormat::ie1g:
    case PixelFormat::ie8p:
    case PixelFormat::ie8g:
    case PixelFormat::ie16g:
    case PixelFormat::ie24RGB:
    case PixelFormat::ie32RGB:
    case PixelFormat::ie48RGB: return true;
    default: return false;
  }
}

}  // namespace

PixelRun::PixelRun(const Bitmap& bitmap)
    : format_(bitmap.format()), bitAlignment_(bitmap.bitAlignment()), palette_(bitmap.palette()) {
  if (format_ == PixelFormat::ie8p) nearest_ = std::make_unique<NearestColour>(palette_);
}

PixelRun::~PixelRun() = default;

void PixelRun::read(const uint8_t* row, const uint8_t* alpha, int x, int n, PaintPixel* out) const {
  // Alpha is filled first for every format; a null alpha plane reads as opaque 255.
  for (int i = 0; i < n; ++i) out[i].a = alpha ? alpha[x + i] : 255;
  switch (format_) {
    case PixelFormat::ie1g:
      for (int i = 0; i < n; ++i) {
        const int at = x + i;
        // The most significant bit comes first: pixel 10 is in byte 1, at shift 7 - 2 = 5.
        const uint16_t v = (row[at >> 3] >> (7 - (at & 7)) & 1) ? 65535 : 0;
        out[i].r = out[i].g = out[i].b = v;
      }
      return;
    case PixelFormat::ie8p:
      for (int i = 0; i < n; ++i) {
        const uint8_t index = row[x + i];
        // An index past the palette's end reads as a default PaletteEntry.
        const PaletteEntry e = index < palette_.size() ? palette_[index] : PaletteEntry{};
        out[i].r = wide(e.r), out[i].g = wide(e.g), out[i].b = wide(e.b);
      }
      return;
    case PixelFormat::ie8g:
      for (int i = 0; i < n; ++i) out[i].r = out[i].g = out[i].b = wide(row[x + i]);
      return;
    case PixelFormat::ie16g:
      for (int i = 0; i < n; ++i) out[i].r = out[i].g = out[i].b = word(row + 2 * size_t(x + i));
      return;
    case PixelFormat::ie24RGB:
    case PixelFormat::ie32RGB: {
      const int step = format_ == PixelFormat::ie24RGB ? 3 : 4;
      const uint8_t* p = row + size_t(x) * size_t(step);
      // Both formats store blue, green, red; the fourth byte of 32-bit pixels is skipped.
      for (int i = 0; i < n; ++i, p += step) out[i].b = wide(p[0]), out[i].g = wide(p[1]), out[i].r = wide(p[2]);
      return;
    }
    case PixelFormat::ie48RGB: {
      const uint8_t* p = row + size_t(x) * 6;
      // 48-bit pixels store red first, unlike the 24- and 32-bit orders.
      for (int i = 0; i < n; ++i, p += 6) out[i].r = word(p), out[i].g = word(p + 2), out[i].b = word(p + 4);
      return;
    }
    default: {
      // Byte offsets here use whole bytes per pixel, bitsPerPixel / 8.
      const size_t bytes = size_t(bitsPerPixel(format_)) / 8;
      Bitmap one(n, 1, format_, bitAlignment_);
      std::memcpy(one.mutableBits(), row + size_t(x) * bytes, size_t(n) * bytes);
      const Bitmap rgb = convertToRGB24(one);
      const uint8_t* p = rgb.scanline(0);
      for (int i = 0; i < n; ++i, p += 3) out[i].b = wide(p[0]), out[i].g = wide(p[1]), out[i].r = wide(p[2]);
      return;
    }
  }
}

void PixelRun::write(uint8_t* row, uint8_t* alpha, int x, int n, const PaintPixel* in, const uint8_t* only) const {
  auto wanted = [only](int i) { return !only || only[i]; };
  auto grey8 = [](const PaintPixel& p) {
    return p.r == p.g && p.g == p.b ? narrow(p.r) : luminance(narrow(p.b), narrow(p.g), narrow(p.r));
  };
  if (alpha)
    for (int i = 0; i < n; ++i)
      if (wanted(i)) alpha[x + i] = in[i].a;
  // Every pixel of the run is narrowed and converted, but only the wanted ones are copied back
  // byte for byte.
  if (!plainLayout(format_)) {
    const size_t bytes = size_t(bitsPerPixel(format_)) / 8;
    Bitmap rgb(n, 1, PixelFormat::ie24RGB, bitAlignment_);
    uint8_t* p = rgb.mutableBits();
    for (int i = 0; i < n; ++i, p += 3) p[0] = narrow(in[i].b), p[1] = narrow(in[i].g), p[2] = narrow(in[i].r);
    const Bitmap back = convertFromRGB24(rgb, format_);
    for (int i = 0; i < n; ++i)
      if (wanted(i)) std::memcpy(row + size_t(x + i) * bytes, back.scanline(0) + size_t(i) * bytes, bytes);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (!wanted(i)) continue;
    const PaintPixel& p = in[i];
    const size_t at = size_t(x + i);
    switch (format_) {
      case PixelFormat::ie1g: {
        const uint8_t bit = uint8_t(0x80 >> (at & 7));
        // Only this pixel's bit is set or cleared; the other seven pixels sharing the byte keep
        // theirs.
        if (grey8(p) >= 128) row[at >> 3] |= bit;
        else row[at >> 3] &= uint8_t(~bit);
        break;
      }
      // nearest_ exists only for ie8p, as built in the constructor.
      case PixelFormat::ie8p: row[at] = uint8_t((*nearest_)(narrow(p.b), narrow(p.g), narrow(p.r))); break;
      case PixelFormat::ie8g: row[at] = grey8(p); break;
      case PixelFormat::ie16g:
        // Unequal channels are weighted 299/587/114 per thousand with rounding: r = 65535, g = b =
        // 0 gives (65535·299 + 500) / 1000 = 19595.
        putWord(row + 2 * at, p.r == p.g && p.g == p.b ? p.r : uint16_t((p.r * 299u + p.g * 587u + p.b * 114u + 500) / 1000));
        break;
      case PixelFormat::ie24RGB:
        row[3 * at] = narrow(p.b), row[3 * at + 1] = narrow(p.g), row[3 * at + 2] = narrow(p.r);
        break;
      case PixelFormat::ie32RGB:
        // The fourth byte of the pixel keeps its old value.
        row[4 * at] = narrow(p.b), row[4 * at + 1] = narrow(p.g), row[4 * at + 2] = narrow(p.r);
        break;
      case PixelFormat::ie48RGB:
        putWord(row + 6 * at, p.r), putWord(row + 6 * at + 2, p.g), putWord(row + 6 * at + 4, p.b);
        break;
      default: break;
    }
  }
}

PaintSource paintSource(TColor colour) {
  return {wide(colorRed(colour)), wide(colorGreen(colour)), wide(colorBlue(colour))};
}

namespace {

// W3C source-over with blend B, in 16-bit channels: the premultiplied result
// S a (1 - ab) + Cb ab (1 - a) + B a ab over the new alpha a + ab (1 - a).
inline void compose(PaintPixel& p, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t br, uint32_t bg, uint32_t bb,
                    uint32_t a) {
  const uint32_t ab = p.a;
  // a = 128 over ab = 255 gives 128·255 + 255·127 = 65025 = 255·255, which is full opacity.
  const uint64_t outA = uint64_t(a) * 255 + uint64_t(ab) * (255 - a);  // × 255
  // When both alphas are 0 the pixel is left as it was.
  if (outA == 0) return;
  // Source alone, backdrop alone and blend where both overlap; the three weights add up to outA,
  // so each channel is a weighted average.
  const uint64_t ws = uint64_t(a) * (255 - ab), wb = uint64_t(ab) * (255 - a), wB = uint64_t(a) * ab;
  auto channel = [&](uint32_t s, uint32_t cb, uint32_t B) {
    return uint16_t(std::min<uint64_t>(65535, (s * ws + cb * wb + B * wB + outA / 2) / outA));
  };
  p.r = channel(sr, p.r, br), p.g = channel(sg, p.g, bg), p.b = channel(sb, p.b, bb);
  // Rounds the new alpha from 255² units back to 0 ... 255.
  p.a = uint8_t((outA + 127) / 255);
}

}  // namespace

void paintRun(PaintPixel* px, const PaintSource* source, const uint8_t* alpha, int n, RenderOperation operation) {
  // Normal blending, and operations past the brush list, use the source itself as the blend
  // result.
  if (operation == RenderOperation::ielNormal || int(operation) >= kBrushOperationCount) {
    for (int i = 0; i < n; ++i)
      if (alpha[i]) {
        const PaintSource& s = source[i];
        compose(px[i], s.r, s.g, s.b, s.r, s.g, s.b, alpha[i]);
      }
    return;
  }
  // The blend result comes from the compositor's rows: the source fully over an opaque
  // backdrop of the pixels' colours leaves exactly the blend result.
  const BlendRow row = blendRowFor(operation, SourceLayout::Bgr24Alpha);
  constexpr int kChunk = 64;
  uint32_t backdrop[kChunk];
  uint8_t bgr[3 * kChunk + 4], full[kChunk];
  std::fill(full, full + kChunk, uint8_t(255));
  for (int at = 0; at < n; at += kChunk) {
    const int m = std::min(kChunk, n - at);
    for (int i = 0; i < m; ++i) {
      const PaintPixel& p = px[at + i];
      const PaintSource& s = source[at + i];
      // The backdrop is packed as opaque 0xAARRGGBB from 8-bit channels, so the blend result has
      // only 8-bit precision.
      backdrop[i] = 0xFF000000u | uint32_t(narrow(p.r)) << 16 | uint32_t(narrow(p.g)) << 8 | narrow(p.b);
      bgr[3 * i] = narrow(s.b), bgr[3 * i + 1] = narrow(s.g), bgr[3 * i + 2] = narrow(s.r);
    }
    // row() writes its blend result into backdrop in place, and that result is read back below.
    row(backdrop, bgr, full, m, 1u << 16, 0);
    for (int i = 0; i < m; ++i) {
      if (!alpha[at + i]) continue;
      const PaintSource& s = source[at + i];
      const uint32_t B = backdrop[i];
      compose(px[at + i], s.r, s.g, s.b, wide(uint8_t(B >> 16)), wide(uint8_t(B >> 8)), wide(uint8_t(B)), alpha[at + i]);
    }
  }
}

void eraseRun(PaintPixel* px, const uint8_t* alpha, int n) {
  for (int i = 0; i < n; ++i)
    if (alpha[i]) px[i].a = uint8_t((uint32_t(px[i].a) * (255 - alpha[i]) + 127) / 255);
}

}  // namespace lumo
