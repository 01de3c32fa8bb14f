/*
 * Assembles a scanner's frames into one QImage. beginFrame checks each frame's format and resets
 * the row state. add cuts incoming bytes into rows and converts each row to 8 bits a sample into
 * its plane. picture copies or interleaves the planes into the image. A one-frame scan fills plane
 * 0 only; a three-pass scan fills one plane per colour, all at the same width.
 */
#include "shell/ScanFrames.h"

#include <algorithm>
#include <cstring>

namespace lumo {
namespace {

int samplesOf(FrameKind kind) { return kind == FrameKind::Rgb ? 3 : 1; }
int planeOf(FrameKind kind) { return kind == FrameKind::Green ? 1 : kind == FrameKind::Blue ? 2 : 0; }
bool isSeparate(FrameKind kind) { return kind == FrameKind::Red || kind == FrameKind::Green || kind == FrameKind::Blue; }

// One row at 8 bits a sample: 1-bit samples (set means black), 8-bit ones as they are,
// 16-bit ones by their high byte.
void appendEightBitRow(QByteArray& out, const uchar* row, int count, int depth) {
  const qsizetype start = out.size();
  out.resize(start + count);
  auto* o = reinterpret_cast<uchar*>(out.data()) + start;
  for (int i = 0; i < count; ++i) {
    if (depth == 1) {
      // Samples are packed from the high bit down, so sample 9 is bit 0x40 of byte 1; a set bit
      // gives 0, black.
      o[i] = (row[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;
    } else if (depth == 16) {
      uint16_t v;
      // memcpy avoids an unaligned read; 0xABCD keeps 0xAB.
      std::memcpy(&v, row + 2 * i, 2);
      o[i] = uchar(v >> 8);
    } else {
      o[i] = row[i];
    }
  }
}

}  // namespace

bool ScanFrames::beginFrame(const FrameFormat& format) {
  const int samples = samplesOf(format.kind);
  if (format.depth != 1 && format.depth != 8 && format.depth != 16) return false;
  if (format.pixelsPerLine <= 0 || format.bytesPerLine <= 0 || format.pixelsPerLine > maxPixels_) return false;
  // A row must hold every sample's bits rounded up to bytes: 10 one-bit grey pixels need 2 bytes,
  // and 100 eight-bit RGB pixels need 300.
  if (qint64(format.bytesPerLine) < (qint64(format.pixelsPerLine) * samples * format.depth + 7) / 8) return false;
  if (format.kind == FrameKind::Rgb && format.depth == 1) return false;
  if (frames_ > 0 && (format.pixelsPerLine != width_ || isSeparate(format.kind) != separate_ ||
                      !isSeparate(format.kind)))
    return false;  // only the colours of a three-pass scan come in several frames
  if (frames_ >= 3) return false;
  format_ = format;
  width_ = format.pixelsPerLine;
  separate_ = isSeparate(format.kind);
  // Colour stays set once any frame was not grey.
  colour_ = colour_ || format.kind != FrameKind::Gray;
  gray_ = format.kind == FrameKind::Gray;
  planes_[planeOf(format.kind)].clear();
  pending_.clear();
  frameRows_ = 0;
  ++frames_;
  return true;
}

bool ScanFrames::add(const char* data, qint64 size) {
  if (frames_ == 0 || size < 0) return false;
  const int samples = samplesOf(format_.kind);
  QByteArray& plane = planes_[planeOf(format_.kind)];
  const qint64 bpl = format_.bytesPerLine;
  while (size > 0) {
    // Whole rows straight from the data when nothing is pending; the rest waits.
    const qint64 take = std::min(size, bpl - qint64(pending_.size()));
    // pending_ collects one row across calls. With 300 bytes a row, 100 pending and 500 arriving,
    // 200 complete the row and the other 300 make the next one.
    pending_.append(data, take);
    data += take;
    size -= take;
    if (pending_.size() < bpl) break;
    // The pixel limit is checked before a row is stored. Only the first width times samples bytes
    // of a row are converted, so padding bytes are dropped.
    if ((frameRows_ + 1) * width_ > maxPixels_) return false;
    appendEightBitRow(plane, reinterpret_cast<const uchar*>(pending_.constData()), width_ * samples, format_.depth);
    pending_.clear();
    ++frameRows_;
  }
  return true;
}

double ScanFrames::progress() const {
  if (frames_ == 0) return 0;
  if (format_.lines <= 0) return -1;
  const double frames = separate_ ? 3.0 : 1.0;
  // In a three-pass scan of 100 lines, 50 rows into the second frame give (1 + 0.5) / 3 = 0.5.
  return std::min(1.0, (frames_ - 1 + std::min(1.0, double(frameRows_) / format_.lines)) / frames);
}

QImage ScanFrames::picture() const {
  if (frames_ == 0 || width_ <= 0) return {};
  const qint64 rowBytes = qint64(width_) * (separate_ || gray_ ? 1 : 3);
  // Only whole rows count; in a three-pass scan the shortest plane sets the height.
  qint64 rows = planes_[0].size() / rowBytes;
  if (separate_) {
    if (planes_[1].isEmpty() || planes_[2].isEmpty()) return {};
    rows = std::min({rows, planes_[1].size() / rowBytes, planes_[2].size() / rowBytes});
  }
  if (rows <= 0) return {};
  QImage image(width_, int(rows), colour_ ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
  if (image.isNull()) return {};
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    if (!separate_) {
      std::memcpy(line, planes_[0].constData() + y * rowBytes, size_t(rowBytes));
      continue;
    }
    const qint64 at = qint64(y) * width_;
    for (int x = 0; x < width_; ++x)
      for (int c = 0; c < 3; ++c) line[x * 3 + c] = uchar(planes_[c].at(at + x));
  }
  return image;
}

}  // namespace lumo
