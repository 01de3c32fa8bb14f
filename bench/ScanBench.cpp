// Putting a scan together: an A4 page at 300 dots per inch (2480 × 3508) as it arrives
// from the scanner in 64 KB reads, in one colour frame, in three passes and at 16 bits,
// against plain copying of the same reads into one buffer, measured in the same run.
#include <QByteArray>
#include <QImage>

#include "BenchPhoto.h"
#include "BenchReport.h"
#include "shell/ScanFrames.h"

using namespace lumo;
using bench::report;

namespace {

constexpr int kWidth = 2480, kHeight = 3508, kBlock = 64 * 1024;

QByteArray scannerBytes(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 2654435761u) >> 24);
  return bytes;
}

template <class Take>
void inBlocks(const QByteArray& bytes, Take&& take) {
  for (qsizetype at = 0; at < bytes.size(); at += kBlock) take(bytes.constData() + at, std::min<qsizetype>(kBlock, bytes.size() - at));
}

// Seconds to put together `frames` frames of `kind` and `depth` from `bytes` each.
double assemble(const QByteArray& bytes, std::initializer_list<FrameKind> frames, int depth) {
  return bench::fastestSeconds(3, [&] {
    ScanFrames scan(qint64(kWidth) * kHeight);
    for (FrameKind kind : frames) {
      const int samples = kind == FrameKind::Rgb ? 3 : 1;
      if (!scan.beginFrame({kind, depth, kWidth, kWidth * samples * depth / 8, kHeight})) bench::die("frame refused");
      inBlocks(bytes, [&](const char* data, qsizetype size) {
        if (!scan.add(data, size)) bench::die("block refused");
      });
    }
    if (scan.picture().size() != QSize(kWidth, kHeight)) bench::die("no picture");
  });
}

}  // namespace

int main() {
  const QByteArray colour = scannerBytes(qsizetype(kWidth) * kHeight * 3);
  const QByteArray plane = colour.left(qsizetype(kWidth) * kHeight);
  const QByteArray deep = scannerBytes(qsizetype(kWidth) * kHeight * 6);
  const double megabytes = colour.size() / 1e6;

  const double copy = bench::fastestSeconds(3, [&] {
    QByteArray all;
    inBlocks(colour, [&](const char* data, qsizetype size) { all.append(data, size); });
    if (all.size() != colour.size()) bench::die("copy lost bytes");
  });
  const double onePass = assemble(colour, {FrameKind::Rgb}, 8);
  const double threePasses = assemble(plane, {FrameKind::Red, FrameKind::Green, FrameKind::Blue}, 8);
  const double sixteenBits = assemble(deep, {FrameKind::Rgb}, 16);
  report("scan_copy_a4_300dpi", megabytes / copy, "MB/s", ">", 0);
  report("scan_colour_a4_300dpi", megabytes / onePass, "MB/s", ">=", 100);
  report("scan_colour_vs_copy", onePass / copy, "ratio", "<=", 4);
  report("scan_three_pass_vs_copy", threePasses / copy, "ratio", "<=", 8);
  report("scan_16bit_vs_copy", sixteenBits / copy, "ratio", "<=", 12);
  return 0;
}
