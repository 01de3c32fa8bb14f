/*
 * Feeds a ScanFrames collector up to four frames cut from the input. Each frame is a 10-byte
 * header followed by the data length the header names, clipped to the bytes left. A frame the
 * collector refuses, or a block it refuses, ends the run. Data goes in as blocks that grow, and
 * progress is checked after each block. The final picture must be as wide as the first frame and
 * hold at most kMaxPixels pixels. scanFrameBytes writes the same header, and the seeds pass
 * pattern-filled data through it.
 */
#include "ScanFramesFuzz.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>

#include "shell/ScanFrames.h"

namespace lumo {
namespace {

constexpr size_t kHeaderSize = 10;
// 2^20 = 1,048,576 pixels: the cap given to the collector, which is also checked on the finished
// picture.
constexpr qint64 kMaxPixels = qint64(1) << 20;

uint16_t word(const uint8_t* p) { return qFromLittleEndian<uint16_t>(p); }

// A picture of `w` × `h` whose samples all differ, at `depth` bits, `samples` a pixel,
// each line padded to `bytesPerLine`.
QByteArray pattern(int w, int h, int samples, int depth, int bytesPerLine, int seed) {
  // Zero-filled so that padding bytes and unset bits stay zero.
  QByteArray bytes(qsizetype(bytesPerLine) * h, '\0');
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * samples; ++i) {
      const int v = (seed * 31 + y * 7 + i * 13) & 0xFF;
      char* row = bytes.data() + qsizetype(y) * bytesPerLine;
      // Line art packs bits high bit first, so i = 9 sets bit 6 of byte 1. A 16-bit sample repeats
      // the byte, so 0x12 becomes 0x1212.
      if (depth == 1) row[i / 8] = char(row[i / 8] | ((v & 1) << (7 - i % 8)));
      else if (depth == 16) qToUnaligned(uint16_t(v * 257), row + 2 * i);
      else row[i] = char(v);
    }
  return bytes;
}

QByteArray frame(FrameKind kind, int depth, int w, int h, int pad, int lines, int seed) {
  const int samples = kind == FrameKind::Rgb ? 3 : 1;
  // Bits per line are rounded up to bytes, then the padding is added. An Rgb line at 16 bits and
  // width 6 has 288 bits, which is 36 bytes; a grey line at 1 bit and width 21 needs 3 bytes.
  const int bpl = (w * samples * depth + 7) / 8 + pad;
  return scanFrameBytes({kind, depth, w, bpl, lines}, pattern(w, h, samples, depth, bpl, seed));
}

}  // namespace

QByteArray scanFrameBytes(const FrameFormat& format, const QByteArray& data) {
  QByteArray bytes(kHeaderSize, '\0');
  bytes[0] = char(format.kind);
  bytes[1] = char(format.depth);
  qToLittleEndian(uint16_t(format.pixelsPerLine), bytes.data() + 2);
  qToLittleEndian(uint16_t(format.bytesPerLine), bytes.data() + 4);
  qToLittleEndian(int16_t(format.lines), bytes.data() + 6);
  qToLittleEndian(uint16_t(data.size()), bytes.data() + 8);
  return bytes + data;
}

void fuzzScanFrames(const uint8_t* data, size_t size) {
  ScanFrames frames(kMaxPixels);
  int firstWidth = -1;
  size_t at = 0;
  // at never exceeds size, so size - at cannot wrap.
  for (int n = 0; n < 4 && size - at >= kHeaderSize; ++n) {
    const uint8_t* h = data + at;
    // Every first byte maps to a kind through % 5. Lines are read as signed, so 0xFFFF gives -1,
    // the value the hand-scanner seed uses.
    const FrameFormat format{FrameKind(h[0] % 5), h[1], word(h + 2), word(h + 4), int16_t(word(h + 6))};
    const size_t length = std::min<size_t>(word(h + 8), size - at - kHeaderSize);
    at += kHeaderSize;
    if (!frames.beginFrame(format)) return;
    if (firstWidth < 0) firstWidth = format.pixelsPerLine;
    // Blocks of 1, 2, 5, 11, ... bytes, as a driver's reads may end anywhere.
    for (size_t done = 0, block = 1; done < length; done += block, block = block * 2 + 1) {
      // Block sizes run 1, 3, 7, 15 and so on, with the last one clipped; for example, 10 bytes go
      // in as 1, 3 and 6.
      block = std::min(block, length - done);
      if (!frames.add(reinterpret_cast<const char*>(data + at + done), qint64(block))) return;
      const double part = frames.progress();
      if (part < -1 || part > 1) std::abort();
    }
    at += length;
  }
  const QImage picture = frames.picture();
  if (!picture.isNull() && (picture.width() != firstWidth || qint64(picture.width()) * picture.height() > kMaxPixels))
    std::abort();
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> makeSeedScans() {
  // The arguments to frame are kind, depth, width, rows of data, padding, lines in the header and
  // seed. The hand-scanner frame declares -1 lines over 12 rows of data. The two three-pass scans
  // use the same seeds, so only their order differs.
  const std::pair<const char*, QByteArray> scans[] = {
      {"gray", frame(FrameKind::Gray, 8, 17, 9, 0, 9, 1)},
      {"colour", frame(FrameKind::Rgb, 8, 13, 7, 0, 7, 2)},
      {"line-art", frame(FrameKind::Gray, 1, 21, 5, 0, 5, 3)},
      {"sixteen-bit", frame(FrameKind::Rgb, 16, 6, 4, 0, 4, 4)},
      {"padded", frame(FrameKind::Gray, 8, 10, 6, 3, 6, 5)},
      {"hand-scanner", frame(FrameKind::Rgb, 8, 8, 12, 0, -1, 6)},
      {"three-pass", frame(FrameKind::Red, 8, 9, 5, 0, 5, 7) + frame(FrameKind::Green, 8, 9, 5, 0, 5, 8) +
                         frame(FrameKind::Blue, 8, 9, 5, 0, 5, 9)},
      {"three-pass-bgr", frame(FrameKind::Blue, 8, 9, 5, 0, 5, 7) + frame(FrameKind::Green, 8, 9, 5, 0, 5, 8) +
                             frame(FrameKind::Red, 8, 9, 5, 0, 5, 9)},
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  for (const auto& [name, bytes] : scans) seeds.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  return seeds;
}

}  // namespace lumo
