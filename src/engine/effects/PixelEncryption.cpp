#include "engine/effects/PixelEncryption.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <cstring>

#include <QCryptographicHash>

#include "engine/effects/ColorSamples.h"
#include "engine/text/AnsiText.h"
#include "platform/ParallelFor.h"

namespace lumo {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 32;

constexpr size_t kLanes = 16;
using Lanes = uint32_t __attribute__((vector_size(4 * kLanes)));

void storeWord(uint8_t* out, uint32_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  std::memcpy(out, &word, 4);
}

// Sixteen blocks at once in vectors of sixteen lanes: the same steps as the reference,
// which the compiler spreads over SSE2, AVX2 or AVX-512 registers; two or more
// independent registers per step keep the core's pipelines busy.
[[gnu::target_clones("avx512f", "avx2", "default")]] void keyStreamBlocks(const TeaKey& key, uint64_t first, size_t blocks,
                                                              uint8_t* out) {
  size_t b = 0;
  for (; b + kLanes <= blocks; b += kLanes) {
    Lanes v0, v1;
    for (size_t lane = 0; lane < kLanes; ++lane) {
      const uint64_t counter = first + b + lane;
      v0[lane] = uint32_t(counter);
      v1[lane] = uint32_t(counter >> 32);
    }
    uint32_t sum = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      sum += kDelta;
      v0 += ((v1 << 4) + key[0]) ^ (v1 + sum) ^ ((v1 >> 5) + key[1]);
      v1 += ((v0 << 4) + key[2]) ^ (v0 + sum) ^ ((v0 >> 5) + key[3]);
    }
    for (size_t lane = 0; lane < kLanes; ++lane) {
      storeWord(out + 8 * (b + lane), v0[lane]);
      storeWord(out + 8 * (b + lane) + 4, v1[lane]);
    }
  }
  for (; b < blocks; ++b) {
    const uint64_t counter = first + b;
    uint32_t v0 = uint32_t(counter), v1 = uint32_t(counter >> 32);
    teaEncryptBlock(v0, v1, key);
    storeWord(out + 8 * b, v0);
    storeWord(out + 8 * b + 4, v1);
  }
}

// The colour bytes of one row: how many, and which of each pixel's bytes they are.
struct RowBytes {
  size_t count = 0;      // colour bytes in a row
  int pixelBytes = 1;    // bytes of one pixel in memory
  int colourBytes = 1;   // of which the first this many are colour
  uint8_t lastMask = 0xFF;  // bits of the row's last byte that are pixels (1-bit rows)
};

std::optional<RowBytes> rowBytesOf(const Bitmap& picture) {
  if (picture.format() == PixelFormat::ie1g) {
    const int tail = picture.width() % 8;
    return RowBytes{size_t(picture.width() + 7) / 8, 1, 1, uint8_t(tail ? 0xFF << (8 - tail) : 0xFF)};
  }
  const auto layout = colorSampleLayout(picture.format());
  if (!layout) return std::nullopt;
  const int colour = layout->samples * layout->bytesPerSample;
  return RowBytes{size_t(picture.width()) * size_t(colour), layout->pixelBytes, colour, 0xFF};
}

// XORs one row's colour bytes, which start at byte `start` of the stream.
void scrambleRow(const TeaKey& key, const RowBytes& r, uint64_t start, uint8_t* row) {
  constexpr size_t kChunkBlocks = 512;
  alignas(32) uint8_t stream[kChunkBlocks * 8];
  const bool packed = r.pixelBytes == r.colourBytes;
  size_t done = 0;  // colour bytes of the row handled
  while (done < r.count) {
    const uint64_t at = start + done;
    const uint64_t firstBlock = at / 8;
    const size_t skip = size_t(at % 8);
    const size_t take = std::min(r.count - done, kChunkBlocks * 8 - skip);
    keyStreamBlocks(key, firstBlock, (skip + take + 7) / 8, stream);
    const uint8_t* s = stream + skip;
    if (packed) {
      uint8_t* p = row + done;
      for (size_t i = 0; i < take; ++i) p[i] ^= s[i];
    } else {
      const size_t colour = size_t(r.colourBytes), gap = size_t(r.pixelBytes - r.colourBytes);
      size_t inPixel = done % colour;
      uint8_t* p = row + done / colour * size_t(r.pixelBytes) + inPixel;
      for (size_t i = 0; i < take; ++i) {
        *p++ ^= s[i];
        if (++inPixel == colour) inPixel = 0, p += gap;
      }
    }
    done += take;
  }
}

}  // namespace

void teaEncryptBlock(uint32_t& v0, uint32_t& v1, const TeaKey& key) {
  uint32_t sum = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    sum += kDelta;
    v0 += ((v1 << 4) + key[0]) ^ (v1 + sum) ^ ((v1 >> 5) + key[1]);
    v1 += ((v0 << 4) + key[2]) ^ (v0 + sum) ^ ((v0 >> 5) + key[3]);
  }
}

void teaKeyStream(const TeaKey& key, uint64_t first, size_t blocks, uint8_t* out) {
  keyStreamBlocks(key, first, blocks, out);
}

TeaKey teaKeyOfPassword(const QString& password) {
  const QByteArray hash =
      QCryptographicHash::hash(text::ansiOrUtf8(password, false), QCryptographicHash::Sha256);
  TeaKey key{};
  for (size_t w = 0; w < key.size(); ++w)
    for (size_t b = 0; b < 4; ++b) key[w] |= uint32_t(uint8_t(hash[qsizetype(4 * w + b)])) << (8 * b);
  return key;
}

bool canEncryptPixels(PixelFormat format) {
  return format == PixelFormat::ie1g || colorSampleLayout(format).has_value();
}

bool encryptPixels(Bitmap& picture, const TeaKey& key) {
  if (picture.isNull() || !canEncryptPixels(picture.format())) return false;
  const RowBytes r = *rowBytesOf(picture);
  uint8_t* bits = picture.mutableBits();
  const size_t rowBytes = picture.rowBytes();
  constexpr int kBandRows = 16;
  const int height = picture.height();
  parallelFor(size_t((height + kBandRows - 1) / kBandRows), [&](size_t band) {
    const int y0 = int(band) * kBandRows, y1 = std::min(height, y0 + kBandRows);
    for (int y = y0; y < y1; ++y) {
      uint8_t* row = bits + rowBytes * size_t(y);
      const uint8_t last = row[r.count - 1];
      scrambleRow(key, r, uint64_t(y) * r.count, row);
      // The padding bits of a 1-bit row stay as they were.
      row[r.count - 1] = uint8_t((row[r.count - 1] & r.lastMask) | (last & ~r.lastMask));
    }
  });
  return true;
}

bool decryptPixels(Bitmap& picture, const TeaKey& key) { return encryptPixels(picture, key); }

}  // namespace lumo
