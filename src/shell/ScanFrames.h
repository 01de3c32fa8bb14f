#pragma once
// The frames a scanner sends, put together into one picture: grey or colour in one
// frame, or red, green and blue in one frame each, at 1, 8 or 16 bits a sample, of known
// or unknown height. The bytes come from the scanner's driver, so every size is checked
// before it is used.
#include <QByteArray>
#include <QImage>

namespace lumo {

enum class FrameKind { Gray, Rgb, Red, Green, Blue };

struct FrameFormat {
  FrameKind kind = FrameKind::Gray;
  int depth = 8;           // bits a sample: 1, 8 or 16 (16 in the machine's byte order)
  int pixelsPerLine = 0;
  int bytesPerLine = 0;    // at least what the pixels need
  int lines = -1;          // below 1: not known until the frame ends
};

class ScanFrames {
 public:
  // A picture may hold at most `maxPixels` pixels.
  explicit ScanFrames(qint64 maxPixels) : maxPixels_(maxPixels) {}

  // False for a frame no scanner may send: another depth, too few bytes a line, a width
  // other than the earlier frames', 1-bit colour.
  bool beginFrame(const FrameFormat& format);
  // The next bytes of the frame; false when the picture would grow past the limit.
  bool add(const char* data, qint64 size);
  // The part of the whole scan done so far (0 ... 1); below 0 while the height is unknown.
  double progress() const;
  // The picture once the frames are complete (grey: Grayscale8, colour: RGB888); null
  // when a frame or a colour is missing or no row came.
  QImage picture() const;

 private:
  qint64 maxPixels_;
  FrameFormat format_;
  int frames_ = 0;   // frames begun
  int width_ = 0;
  bool colour_ = false, separate_ = false, gray_ = false;
  QByteArray pending_;    // the bytes of an incomplete row
  QByteArray planes_[3];  // 8 bits a sample: grey or RGB in plane 0, or red, green, blue
  qint64 frameRows_ = 0;
};

}  // namespace lumo
