/*
 * Builds and writes the pictures the widget tests share; a file that cannot be written fails the
 * running test through gtest assertions.
 */
#include "WidgetsFixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include "engine/io/ImageFile.h"

namespace lumo::testing {

Bitmap testPicture(int width, int height, int seed) {
  Bitmap image(width, height, PixelFormat::ie24RGB);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.mutableScanline(y);
    for (int x = 0; x < width; ++x) {
      // Byte 0 runs with x and byte 1 with y from 0 toward 255; for width 160, x 80 gives 127.
      // Byte 2 is seed*40, cut to 8 bits.
      row[3 * x] = uint8_t(x * 255 / width);
      row[3 * x + 1] = uint8_t(y * 255 / height);
      row[3 * x + 2] = uint8_t(seed * 40);
    }
  }
  return image;
}

void writePicture(const QString& path, const Bitmap& image) {
  QString error;
  ASSERT_TRUE(saveImageFile(path, image, IOParams{}, &error)) << error.toStdString();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace lumo::testing
