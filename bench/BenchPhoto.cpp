/*
 * Makes and writes the synthetic photos the benchmarks read. benchPhoto scales one wallpaper photo
 * smoothly to the requested size as 24-bit pixels and adds grain from a generator started by
 * `seed`; writeBenchJpegs encodes a few of them once and writes those bytes under many file names;
 * die reports a failure with the program's name and exits with status 1.
 */
#include "BenchPhoto.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QFile>
#include <QImage>
#include <vector>

#include "engine/io/ImageFile.h"

namespace lumo::bench {

Bitmap benchPhoto(int width, int height, uint32_t seed) {
  static const char* kPhoto = "/usr/share/wallpapers/Path/contents/images/2560x1600.jpg";
  QImage photo(QString::fromLatin1(kPhoto));
  if (photo.isNull()) {
    std::fprintf(stderr, "missing %s (Debian package plasma-workspace-wallpapers)\n", kPhoto);
    std::exit(1);
  }
  const QImage big =
      photo.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_BGR888);
  Bitmap b(width, height, PixelFormat::ie24RGB);
  uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = big.constScanLine(y);
    uint8_t* dst = b.mutableScanline(y);
    // Runs over bytes, not pixels, so each of the three channels gets its own grain.
    for (int x = 0; x < width * 3; ++x) {
      state = state * 1664525u + 1013904223u;
      // Grain lies in -2..2; a sample of 254 with +2 clamps to 255.
      const int grain = int((state >> 24) % 5) - 2;  // sensor noise of a couple of levels
      dst[x] = uint8_t(std::clamp(int(src[x]) + grain, 0, 255));
    }
  }
  return b;
}

QStringList writeBenchJpegs(const QString& folder, int count, int width, int height, int distinct) {
  auto fail = [](const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
  };
  // A `distinct` of zero or less still encodes one photo, so the modulo below never divides by
  // zero.
  std::vector<QByteArray> encoded(size_t(std::max(distinct, 1)));
  for (size_t i = 0; i < encoded.size(); ++i)
    if (!encodeImage("jpg", benchPhoto(width, height, uint32_t(i)), IOParams{}, encoded[i], nullptr))
      fail("cannot encode a bench photo");
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    paths << QString("%1/photo%2.jpg").arg(folder).arg(i, 3, 10, QChar('0'));
    // Files repeat the encodings in turn: with count 8 and distinct 4, photo004 gets the bytes of
    // photo000.
    const QByteArray& bytes = encoded[size_t(i) % encoded.size()];
    QFile f(paths.back());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) fail("cannot write a bench photo");
  }
  return paths;
}

void die(const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::exit(1);
}

}  // namespace lumo::bench
