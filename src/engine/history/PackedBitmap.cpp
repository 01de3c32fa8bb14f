/*
 * Deflates a bitmap's pixel plane and, when it has one, its alpha plane with libdeflate at the
 * fastest level, keeping size, format, palette, alpha-full flag and info beside them as they are.
 * unpack builds a bitmap of the same size and format and inflates each plane straight into its
 * memory, then restores the rest. Each call makes its own compressor or decompressor, freed on
 * every path by its owning pointer; a failed allocation throws std::bad_alloc.
 */
#include "engine/history/PackedBitmap.h"

#include <libdeflate.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace lumo {

namespace {

// The fastest level: packing runs while the user waits for the next step, and photos
// gain little from the slower ones.
constexpr int kLevel = 1;

ByteBuffer deflate(const uint8_t* data, size_t size) {
  std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> c(libdeflate_alloc_compressor(kLevel),
                                                                                  &libdeflate_free_compressor);
  if (!c) throw std::bad_alloc();
  // Sized to libdeflate's bound for `size` input bytes so compression has room; a return of zero
  // still means it failed.
  ByteBuffer out(libdeflate_deflate_compress_bound(c.get(), size));
  const size_t packed = libdeflate_deflate_compress(c.get(), data, size, out.data(), out.size());
  if (packed == 0) throw std::runtime_error("pixels could not be packed");
  // Only the packed bytes are copied out, so the kept buffer does not hold the bound's slack.
  return ByteBuffer(out.begin(), out.begin() + ptrdiff_t(packed));
}

void inflate(const ByteBuffer& packed, uint8_t* out, size_t size) {
  std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> d(libdeflate_alloc_decompressor(),
                                                                                      &libdeflate_free_decompressor);
  if (!d) throw std::bad_alloc();
  size_t actual = 0;
  // The plane must fill exactly `size` bytes: a stream that fails or inflates shorter counts as
  // damaged.
  if (libdeflate_deflate_decompress(d.get(), packed.data(), packed.size(), out, size, &actual) != LIBDEFLATE_SUCCESS ||
      actual != size)
    throw std::runtime_error("packed pixels are damaged");
}

}  // namespace

PackedBitmap::PackedBitmap(const Bitmap& b)
    : width_(b.width()),
      height_(b.height()),
      bitAlignment_(b.bitAlignment()),
      format_(b.format()),
      hasAlpha_(b.hasAlpha()),
      alphaFull_(b.alphaFull()),
      palette_(b.palette()),
      info_(b.info()) {
  // A null bitmap keeps its description but no planes.
  if (b.isNull()) return;
  pixels_ = deflate(b.bits(), b.byteCount());
  // The alpha plane is alphaRowBytes bytes per row over every row.
  if (hasAlpha_) alpha_ = deflate(b.alphaBits(), b.alphaRowBytes() * size_t(height_));
}

Bitmap PackedBitmap::unpack() const {
  Bitmap b(width_, height_, format_, bitAlignment_);
  if (!b.isNull()) {
    inflate(pixels_, b.mutableBits(), b.byteCount());
    if (hasAlpha_) {
      // The alpha plane is added first so there is memory to inflate into.
      b.addAlpha();
      inflate(alpha_, b.mutableAlphaBits(), b.alphaRowBytes() * size_t(height_));
    }
  }
  b.setPalette(palette_);
  b.setAlphaFull(alphaFull_);
  b.info() = info_;
  return b;
}

}  // namespace lumo
