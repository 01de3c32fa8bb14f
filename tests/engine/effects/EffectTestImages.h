/*
 * Builds small test pictures from a function that gives each pixel's colour, reads single pixels
 * back and parses effect texts for the kernels. The 24-bit writer stores each pixel as blue,
 * green, red bytes, and the 48-bit writer as red, green, blue words. `pixel` reverses the order
 * that matches the bitmap's format, so a colour written with either maker reads back unchanged as
 * an `Rgb`.
 */
#pragma once
// Small pictures for the effect tests, and reading their pixels back.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/effects/ImageEffect.h"
#include "engine/pixels/Bitmap.h"

namespace lumo::test {

// The defaulted equality lets tests compare whole pixels in EXPECT_EQ and print which one differs.
struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Bitmap makeRgb24(int width, int height, const std::function<Rgb(int, int)>& colour) {
  Bitmap bitmap(width, height, PixelFormat::ie24RGB);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.mutableScanline(y);
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      // Channels go in as bytes with no clamping, so a value of 300 is stored as 44.
      row[3 * x] = uint8_t(c.b), row[3 * x + 1] = uint8_t(c.g), row[3 * x + 2] = uint8_t(c.r);
    }
  }
  return bitmap;
}

inline Bitmap uniform(int width, int height, Rgb c) {
  return makeRgb24(width, height, [c](int, int) { return c; });
}

// Values 0 ... 65535 a channel, red-green-blue words.
inline Bitmap makeRgb48(int width, int height, const std::function<Rgb(int, int)>& colour) {
  Bitmap bitmap(width, height, PixelFormat::ie48RGB);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(bitmap.mutableScanline(y));
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      row[3 * x] = uint16_t(c.r), row[3 * x + 1] = uint16_t(c.g), row[3 * x + 2] = uint16_t(c.b);
    }
  }
  return bitmap;
}

inline Rgb pixel(const Bitmap& b, int x, int y) {
  if (b.format() == PixelFormat::ie48RGB) {
    const auto* p = reinterpret_cast<const uint16_t*>(b.scanline(y)) + 3 * x;
    return {p[0], p[1], p[2]};
  }
  const uint8_t* p = b.scanline(y) + 3 * x;
  return {p[2], p[1], p[0]};
}

// A varied picture: gradients in all three channels.
inline Bitmap gradients(int width = 32, int height = 24) {
  return makeRgb24(width, height, [&](int x, int y) {
    // The std::max(1, …) keeps a one-pixel-wide or one-pixel-tall picture from dividing by zero,
    // and gives that channel 0 throughout. Blue wraps modulo 256, for example (20·7 + 10·13) % 256
    // = 14.
    return Rgb{x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), (x * 7 + y * 13) % 256};
  });
}

// Parses with the C locale, so reals in these texts use a point as their decimal separator.
inline ImageEffect effect(const char* text) { return ImageEffect::fromText(QString::fromLatin1(text), QLocale::c()); }

}  // namespace lumo::test
