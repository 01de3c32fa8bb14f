#pragma once
// PNG files of any kind written with libpng, and libpng's own decoding of them, for the
// tests of the readers that meet PNG data.
#include <png.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <QByteArray>

namespace lumo::testpng {

struct PngCase {
  int colour;  // PNG_COLOR_TYPE_...
  int depth;
  bool trns;  // a tRNS chunk: alpha per palette entry, or one transparent grey or colour
  bool interlaced;

  std::string label() const {
    return "type " + std::to_string(colour) + " depth " + std::to_string(depth) + (trns ? " tRNS" : "") +
           (interlaced ? " Adam7" : "");
  }
};

inline void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

inline void noFlush(png_structp) {}

struct Reading {
  const QByteArray* bytes;
  size_t at;
};

inline void readBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<Reading*>(png_get_io_ptr(png));
  if (r->at + length > size_t(r->bytes->size())) png_error(png, "short");
  std::memcpy(out, r->bytes->constData() + r->at, length);
  r->at += length;
}

inline int channelsOf(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// A w × h file of the case, random samples, with the transparent grey or colour of a
// tRNS chunk on every fifth pixel. Palette entries have red and blue far apart, so a
// swap of the two shows.
inline QByteArray writePng(const PngCase& c, int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  const int channels = channelsOf(c.colour);
  const uint32_t top = (1u << c.depth) - 1;
  png_color_16 key{};
  key.gray = png_uint_16(top / 3);
  key.red = png_uint_16(top / 5);
  key.green = png_uint_16(top / 2);
  key.blue = png_uint_16(top - 1);
  std::vector<std::vector<uint32_t>> samples(size_t(h), std::vector<uint32_t>(size_t(w) * channels));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t* s = samples[size_t(y)].data() + size_t(x) * channels;
      for (int k = 0; k < channels; ++k) s[k] = rng() & top;
      if (c.trns && (x + y) % 5 == 0) {
        if (c.colour == PNG_COLOR_TYPE_GRAY) s[0] = key.gray;
        if (c.colour == PNG_COLOR_TYPE_RGB) {
          s[0] = key.red;
          s[1] = key.green;
          s[2] = key.blue;
        }
      }
    }

  const size_t rowBytes = (size_t(w) * channels * c.depth + 7) / 8;
  std::vector<std::vector<png_byte>> rows(size_t(h), std::vector<png_byte>(rowBytes, 0));
  for (int y = 0; y < h; ++y) {
    png_byte* r = rows[size_t(y)].data();
    for (size_t i = 0; i < size_t(w) * channels; ++i) {
      const uint32_t v = samples[size_t(y)][i];
      if (c.depth == 16) {
        r[2 * i] = png_byte(v >> 8);
        r[2 * i + 1] = png_byte(v);
      } else if (c.depth == 8) {
        r[i] = png_byte(v);
      } else {  // packed, first pixel in the high bits
        const size_t bit = i * size_t(c.depth);
        r[bit / 8] |= png_byte(v << (8 - c.depth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  if (c.colour == PNG_COLOR_TYPE_PALETTE) {
    for (uint32_t i = 0; i <= top; ++i)
      palette.push_back({png_byte(200 - i % 150), png_byte(rng()), png_byte(10 + (i * 37) % 60)});
    // Fewer alphas than entries: the entries after them are opaque.
    for (uint32_t i = 0; i < (top + 1) / 2 + 1 && i <= top; ++i) alphas.push_back(png_byte(i == 0 ? 0 : rng()));
  }

  QByteArray out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write " << c.label();
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), c.depth, c.colour,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (c.colour == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (c.trns) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
  } else if (c.trns) {
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// libpng's own decoding of the file: every pixel as 16-bit red, green, blue and alpha.
inline std::vector<std::array<uint16_t, 4>> libpngRgba16(const QByteArray& bytes, int& w, int& h) {
  std::vector<std::array<uint16_t, 4>> pixels;
  Reading reading{&bytes, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> buffer;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    ADD_FAILURE() << "libpng could not read its own file";
    return {};
  }
  png_set_read_fn(png, &reading, readBytes);
  png_read_info(png, info);
  png_set_expand(png);  // palette to RGB, grey to 8 bits, tRNS to alpha
  png_set_expand_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  w = int(png_get_image_width(png, info));
  h = int(png_get_image_height(png, info));
  const size_t rowBytes = png_get_rowbytes(png, info);
  EXPECT_EQ(rowBytes, size_t(w) * 8);
  buffer.resize(rowBytes * size_t(h));
  for (int y = 0; y < h; ++y) rows.push_back(buffer.data() + rowBytes * size_t(y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  for (size_t i = 0; i + 8 <= buffer.size(); i += 8) {
    std::array<uint16_t, 4> p;
    for (size_t k = 0; k < 4; ++k) p[k] = uint16_t(buffer[i + 2 * k] << 8 | buffer[i + 2 * k + 1]);
    pixels.push_back(p);
  }
  return pixels;
}

}  // namespace lumo::testpng
