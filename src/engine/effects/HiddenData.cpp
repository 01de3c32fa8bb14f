/*
 * Hides a byte string in the lowest bit of each colour sample, walking samples row by row. The
 * record is a 4-byte signature, then the data's length and CRC-32 as 4-byte words with the lowest
 * byte first, then the data. Each byte fills eight consecutive samples, most significant bit
 * first. Reading checks the signature, the length against the space and then the checksum, so a
 * picture without a record yields nothing.
 */
#include "engine/effects/HiddenData.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/effects/ColorSamples.h"

namespace lumo {

namespace {

constexpr std::array<uint8_t, 4> kSignature = {'L', 'm', 'H', 't'};
// The signature plus the two words.
constexpr size_t kHeaderBytes = 12;

// Visits the colour samples of a picture in the order of the scheme, giving the byte
// that holds each one's lowest bit.
template <class Byte>
class SampleWalk {
 public:
  SampleWalk(Byte* bits, size_t rowBytes, int width, const ColorSampleLayout& layout)
      : bits_(bits),
        rowBytes_(rowBytes),
        layout_(layout),
        perRow_(size_t(width) * size_t(layout.samples)),
        low_(layout.bytesPerSample == 2 && std::endian::native == std::endian::big ? 1 : 0) {}

  Byte* next() {
    // column_ counts samples along the row: with 3 samples a pixel, column 5 is sample 2 of pixel
    // 1. There is no end check, so callers stay within hiddenDataSpace.
    const size_t pixel = column_ / size_t(layout_.samples), sample = column_ % size_t(layout_.samples);
    Byte* at = bits_ + rowBytes_ * row_ + pixel * size_t(layout_.pixelBytes) +
               sample * size_t(layout_.bytesPerSample) + low_;
    if (++column_ == perRow_) column_ = 0, ++row_;
    return at;
  }

  uint8_t readByte() {
    uint8_t byte = 0;
    // The first bit read becomes the highest, so 0x41 comes from the bits 0, 1, 0, 0, 0, 0, 0, 1.
    for (int bit = 0; bit < 8; ++bit) byte = uint8_t(byte << 1 | (*next() & 1));
    return byte;
  }

  void writeByte(uint8_t byte) {
    for (int bit = 7; bit >= 0; --bit) {
      Byte* at = next();
      *at = uint8_t((*at & 0xFE) | ((byte >> bit) & 1));
    }
  }

  uint32_t readWord() {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= uint32_t(readByte()) << (8 * i);
    return word;
  }

  void writeWord(uint32_t word) {
    for (int i = 0; i < 4; ++i) writeByte(uint8_t(word >> (8 * i)));
  }

 private:
  Byte* bits_;
  size_t rowBytes_;
  ColorSampleLayout layout_;
  size_t perRow_;
  size_t low_;
  size_t row_ = 0;
  size_t column_ = 0;
};

uint32_t checksum(const QByteArray& data) {
  uLong sum = crc32(0, nullptr, 0);
  const auto* bytes = reinterpret_cast<const Bytef*>(data.constData());
  // zlib takes lengths of 32 bits.
  for (qsizetype at = 0; at < data.size();) {
    // Chunks of at most 2^30 bytes fit zlib's uInt length. For empty data the loop never runs and
    // the start value is returned.
    const uInt part = uInt(std::min<qsizetype>(data.size() - at, qsizetype(1) << 30));
    sum = crc32(sum, bytes + at, part);
    at += part;
  }
  return uint32_t(sum);
}

}  // namespace

size_t hiddenDataSpace(const Bitmap& picture) {
  const auto layout = colorSampleLayout(picture.format());
  if (picture.isNull() || !layout) return 0;
  // One bit per sample: a 10 × 10 picture with 3 samples a pixel holds 300 / 8 = 37 bytes, which
  // leaves 25 after the header.
  const size_t bytes = size_t(picture.width()) * size_t(picture.height()) * size_t(layout->samples) / 8;
  return bytes > kHeaderBytes ? bytes - kHeaderBytes : 0;
}

std::optional<QByteArray> readHiddenData(const Bitmap& picture) {
  const size_t space = hiddenDataSpace(picture);
  if (space == 0) return std::nullopt;
  SampleWalk<const uint8_t> walk(picture.bits(), picture.rowBytes(), picture.width(),
                                 *colorSampleLayout(picture.format()));
  for (const uint8_t expected : kSignature)
    if (walk.readByte() != expected) return std::nullopt;
  const uint32_t length = walk.readWord();
  const uint32_t sum = walk.readWord();
  // Rejects an impossible length before allocating it.
  if (length > space) return std::nullopt;
  QByteArray data(qsizetype(length), Qt::Uninitialized);
  for (char& c : data) c = char(walk.readByte());
  if (checksum(data) != sum) return std::nullopt;
  return data;
}

bool writeHiddenData(Bitmap& picture, const QByteArray& data) {
  const size_t space = hiddenDataSpace(picture);
  // Fails without touching the picture; the size must also fit the 32-bit length word. Only the
  // low bits of the first 8 × (12 + size) samples change.
  if (space == 0 || size_t(data.size()) > space || uint64_t(data.size()) > UINT32_MAX) return false;
  SampleWalk<uint8_t> walk(picture.mutableBits(), picture.rowBytes(), picture.width(),
                           *colorSampleLayout(picture.format()));
  for (const uint8_t b : kSignature) walk.writeByte(b);
  walk.writeWord(uint32_t(data.size()));
  walk.writeWord(checksum(data));
  for (const char c : data) walk.writeByte(uint8_t(c));
  return true;
}

}  // namespace lumo
