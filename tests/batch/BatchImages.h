#pragma once
// Small generated pictures for the batch tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QString>

#include "engine/io/ImageFile.h"

namespace lumo::test {

// A w × h 24-bit picture with a smooth pattern, so that resizing and compression have
// something to work on; `seed` varies it.
inline Bitmap patternPicture(int w, int h, int seed = 0) {
  Bitmap b(w, h, PixelFormat::ie24RGB);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.mutableScanline(y);
    for (int x = 0; x < w; ++x, p += 3) {
      p[0] = uint8_t((x * 255) / std::max(1, w - 1));
      p[1] = uint8_t((y * 255) / std::max(1, h - 1));
      p[2] = uint8_t((x + y + seed * 40) % 256);
    }
  }
  return b;
}

// Writes the picture in the type the name's extension gives.
// A w × h photo-like picture: smooth shading with detail of a few pixels' size.
inline Bitmap photoPicture(int w, int h) {
  Bitmap b(w, h, PixelFormat::ie24RGB);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.mutableScanline(y);
    for (int x = 0; x < w; ++x, p += 3) {
      const double detail = 30 * std::sin(x * 0.15) * std::cos(y * 0.12);
      p[0] = uint8_t(std::clamp(60 + 120.0 * x / w + detail, 0.0, 255.0));
      p[1] = uint8_t(std::clamp(40 + 150.0 * y / h - detail, 0.0, 255.0));
      p[2] = uint8_t(std::clamp(200 - 100.0 * (x + y) / (w + h) + detail / 2, 0.0, 255.0));
    }
  }
  return b;
}

inline void writePicture(const QString& path, const Bitmap& picture, const IOParams& params = IOParams{}) {
  QString error;
  ASSERT_TRUE(saveImageFile(path, picture, params, &error)) << error.toStdString();
}

inline Bitmap readPicture(const QString& path, IOParams* found = nullptr) {
  Bitmap b;
  IOParams params;
  EXPECT_TRUE(loadImageFile(path, b, params, nullptr)) << path.toStdString();
  if (found) *found = params;
  return b;
}

inline QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace lumo::test
