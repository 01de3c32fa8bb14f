#include <utility>
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

#include <QtGlobal>

#include "engine/io/ImageCodecs.h"
#include "engine/io/ImageProgress.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {

namespace {

struct ReadSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
  // The length field of a chunk the file ends inside, read as the bytes that are there.
  size_t cutChunkAt = SIZE_MAX;
  uint8_t cutLength[4] = {};
};

// libpng takes a chunk's data only once all of it has been read. So that a file cut
// inside its last data chunk gives the rows that data holds, that chunk's length is read
// as what is left of the file; its missing checksum then ends the reading there.
void shortenCutChunk(ReadSource& s) {
  for (size_t at = 8; at + 8 <= s.size;) {
    const uint32_t length = uint32_t(s.data[at]) << 24 | uint32_t(s.data[at + 1]) << 16 |
                            uint32_t(s.data[at + 2]) << 8 | s.data[at + 3];
    if (length > s.size - at - 8) {
      const size_t left = s.size - at - 8;
      s.cutChunkAt = at;
      for (int k = 0; k < 4; ++k) s.cutLength[k] = uint8_t(left >> (24 - 8 * k));
      return;
    }
    at += 12 + size_t(length);
  }
}

struct ErrorState {
  char message[256];
};

void onError(png_structp png, png_const_charp msg) {
  auto* e = static_cast<ErrorState*>(png_get_error_ptr(png));
  std::snprintf(e->message, sizeof e->message, "%s", msg);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<ReadSource*>(png_get_io_ptr(png));
  if (length > s->size - s->pos) png_error(png, "the file ends early");
  std::memcpy(out, s->data + s->pos, length);
  for (size_t k = 0; k < 4 && s->cutChunkAt < s->size; ++k)
    if (s->cutChunkAt + k >= s->pos && s->cutChunkAt + k < s->pos + length) out[s->cutChunkAt + k - s->pos] = s->cutLength[k];
  s->pos += length;
}

void writeBytes(png_structp png, png_bytep in, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(in), qsizetype(length));
}

void flushBytes(png_structp) {}

// Everything that must survive a longjmp lives here, on the heap side of the jump.
struct Decoded {
  Bitmap image;
  ByteBuffer rows;
  std::vector<png_bytep> rowPointers;
  png_uint_32 width = 0, height = 0;
  int depth = 0;
  bool alpha = false;  // rows are read interleaved with alpha into `rows`
  size_t rowBytes = 0;
  int passes = 1;
  // How far the reading came: while the rows are being read, the rows that hold picture
  // data (of the first interlace pass, drawn as blocks); then whether the rows were all
  // read.
  bool readingRows = false;
  png_uint_32 rowsCovered = 0;
  int pass = 0;
  bool rowsDone = false;
  bool stopped = false;  // the progress listener asked to stop: never taken as damage
};

// The rows of `d` are read as far as the data goes. For a caller that takes damaged
// files, interlaced rows are read "as rectangles": each pass draws its pixels as blocks,
// so that a picture whose later passes are missing is whole but coarse. Otherwise each
// pass writes only its own pixels, which is less work.
void readRows(png_structp png, Decoded& d, bool asRectangles) {
  d.readingRows = true;
  RowProgress reached(int64_t(d.passes) * d.height);
  for (d.pass = 0; d.pass < d.passes; ++d.pass)
    for (png_uint_32 y = 0; y < d.height; ++y) {
      png_bytep row = d.rowPointers[y];
      png_read_row(png, asRectangles ? nullptr : row, asRectangles ? row : nullptr);
      if (d.pass == 0) d.rowsCovered = y + 1;
      if (!reached.at(int64_t(d.pass) * d.height + y + 1)) {
        d.stopped = true;
        png_error(png, "stopped");
      }
    }
  d.rowsDone = true;
}

// Why a damaged file's picture is incomplete, or empty when nothing of it was read.
QString damageOf(const Decoded& d, const char* message) {
  if (d.rowsDone) return QString("The PNG file is damaged after its picture data (%1)").arg(message);
  if (!d.readingRows || d.rowsCovered == 0) return {};
  if (d.rowsCovered < d.height)
    return QString("The PNG data breaks off after row %1 of %2 (%3); the rows below are transparent")
        .arg(d.rowsCovered)
        .arg(d.height)
        .arg(message);
  return QString("The PNG data breaks off in interlace pass %1 of 7 (%2); the picture lacks the finer passes")
      .arg(d.pass + 1)
      .arg(message);
}

}  // namespace

bool readPng(const uint8_t* data, size_t size, Bitmap& out, IOParams& params, QString& error) {
  ErrorState err{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!png) {
    error = "Out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  ReadSource src{data, size, 0};
  auto decoded = std::make_unique<Decoded>();
  Decoded& d = *decoded;
  const bool acceptDamaged = params.AcceptDamaged;
  QString damage;
  if (!info) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "Out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    // Damage after the header: a caller that takes what was read gets it.
    damage = acceptDamaged && !d.stopped ? damageOf(d, err.message) : QString();
    if (damage.isEmpty()) {
      png_destroy_read_struct(&png, &info, nullptr);
      error = d.stopped ? stoppedMessage() : QString("Invalid PNG data: %1").arg(err.message);
      return false;
    }
  } else {
    if (acceptDamaged) shortenCutChunk(src);
    png_set_read_fn(png, &src, readBytes);
    png_set_user_limits(png, png_uint_32(kMaxImageSide), png_uint_32(kMaxImageSide));
    png_set_chunk_malloc_max(png, 64u << 20);
    png_read_info(png, info);

    d.width = png_get_image_width(png, info);
    d.height = png_get_image_height(png, info);
    d.depth = png_get_bit_depth(png, info);
    const int colour = png_get_color_type(png, info);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    params.BitsPerSample = d.depth;
    params.SamplesPerPixel = png_get_channels(png, info);

    // Choose what the rows become.
    PixelFormat format;
    d.alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || trns;
    if (trns) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_PALETTE && !trns) {
      format = PixelFormat::ie8p;
      if (d.depth < 8) png_set_packing(png);
    } else if (colour == PNG_COLOR_TYPE_PALETTE) {
      png_set_palette_to_rgb(png);
      png_set_bgr(png);
      format = PixelFormat::ie24RGB;
    } else if ((colour & PNG_COLOR_MASK_COLOR) == 0) {
      if (d.depth == 1 && !d.alpha) {
        format = PixelFormat::ie1g;  // same bit order and sense as the bitmap
      } else {
        if (d.depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        format = d.depth == 16 ? PixelFormat::ie16g : PixelFormat::ie8g;
      }
    } else {
      format = d.depth == 16 ? PixelFormat::ie48RGB : PixelFormat::ie24RGB;
      if (d.depth != 16) png_set_bgr(png);
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (d.depth == 16) png_set_swap(png);  // 16-bit samples in the machine's order
#endif
    d.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    d.rowBytes = png_get_rowbytes(png, info);
    if (!checkDeclaredSize(d.width, d.height, double(d.rowBytes) / double(d.width), size, error)) {
      png_destroy_read_struct(&png, &info, nullptr);
      return false;
    }

    d.image = Bitmap(int(d.width), int(d.height), format);
    d.rowPointers.resize(d.height);
    if (d.alpha) {
      d.rows.resize(d.rowBytes * d.height);
      for (png_uint_32 y = 0; y < d.height; ++y) d.rowPointers[y] = d.rows.data() + d.rowBytes * y;
    } else {
      for (png_uint_32 y = 0; y < d.height; ++y) d.rowPointers[y] = d.image.mutableScanline(int(y));
    }
    readRows(png, d, acceptDamaged);
    png_read_end(png, nullptr);
  }

  Bitmap& image = d.image;
  if (image.format() == PixelFormat::ie8p) {
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    std::vector<PaletteEntry> pal(256);
    for (int i = 0; i < count && i < 256; ++i) pal[size_t(i)] = {palette[i].blue, palette[i].green, palette[i].red};
    image.setPalette(std::move(pal));
    image.info().paletteUsed = count;
  }
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX && resY) {
    params.DpiX = int(resX * 0.0254 + 0.5);
    params.DpiY = int(resY * 0.0254 + 0.5);
  }
  png_destroy_read_struct(&png, &info, nullptr);

  // Rows the data never reached are transparent.
  const png_uint_32 w = d.width, h = d.height, covered = d.rowsDone ? h : d.rowsCovered;
  if (d.alpha || covered < h) image.addAlpha();
  if (d.alpha) {
    // Split the interleaved alpha off; 16-bit alpha keeps its high byte.
    const size_t sampleBytes = d.depth == 16 ? 2 : 1;
    const size_t channels = d.rowBytes / (w * sampleBytes);
    const size_t colourBytes = (channels - 1) * sampleBytes;
    for (png_uint_32 y = 0; y < covered; ++y) {
      const uint8_t* s = d.rowPointers[y];
      uint8_t* c = image.mutableScanline(int(y));
      uint8_t* a = image.mutableAlphaScanline(int(y));
      for (png_uint_32 x = 0; x < w; ++x, s += colourBytes + sampleBytes) {
        std::memcpy(c + x * colourBytes, s, colourBytes);
        a[x] = sampleBytes == 2 ? s[colourBytes + 1] : s[colourBytes];
      }
    }
  }
  for (png_uint_32 y = covered; y < h; ++y) {
    std::memset(image.mutableScanline(int(y)), 0, image.rowBytes());
    std::memset(image.mutableAlphaScanline(int(y)), 0, image.alphaRowBytes());
  }
  if (image.hasAlpha()) image.setAlphaFull(image.isOpaque());
  params.DamageReason = damage;
  out = std::move(image);
  return true;
}

bool writePng(const Bitmap& source, const IOParams& params, const QString& /*extension*/,
               QByteArray& out, QString& error) {
  Bitmap image = source;
  switch (source.format()) {
    case PixelFormat::ie1g:
    case PixelFormat::ie8p:
      if (source.hasAlpha()) image = convertToRGB24(source);
      break;
    case PixelFormat::ie8g:
    case PixelFormat::ie16g:
    case PixelFormat::ie24RGB:
    case PixelFormat::ie48RGB:
      break;
    default:
      image = convertToRGB24(source);
  }
  const PixelFormat f = image.format();
  const bool alpha = image.hasAlpha();
  // Set once before setjmp, so that a longjmp cannot leave them half-assigned.
  const auto [colour, depth] = [&]() -> std::pair<int, int> {
    switch (f) {
      case PixelFormat::ie1g: return {PNG_COLOR_TYPE_GRAY, 1};
      case PixelFormat::ie8p: return {PNG_COLOR_TYPE_PALETTE, 8};
      case PixelFormat::ie8g: return {alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY, 8};
      case PixelFormat::ie16g: return {alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY, 16};
      case PixelFormat::ie48RGB: return {alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 16};
      default: return {alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8};
    }
  }();

  ErrorState err{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onError, onWarning);
  if (!png) {
    error = "Out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  auto rowBuffer = std::make_unique<ByteBuffer>();
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = QString("Cannot encode the PNG image: %1").arg(err.message);
    return false;
  }
  out.clear();
  png_set_write_fn(png, &out, writeBytes, flushBytes);
  png_set_compression_level(png, std::clamp(params.PNG_Compression, 0, 9));
  png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), depth, colour, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (f == PixelFormat::ie8p) {
    const int used = image.info().paletteUsed > 0 ? std::min(image.info().paletteUsed, 256) : 256;
    std::vector<png_color> pal(static_cast<size_t>(used));
    for (int i = 0; i < used; ++i) {
      const PaletteEntry& e = image.palette()[size_t(i)];
      pal[size_t(i)] = {e.r, e.g, e.b};
    }
    png_set_PLTE(png, info, pal.data(), used);
  }
  if (params.DpiX > 0 && params.DpiY > 0)
    png_set_pHYs(png, info, png_uint_32(params.DpiX / 0.0254 + 0.5), png_uint_32(params.DpiY / 0.0254 + 0.5),
                 PNG_RESOLUTION_METER);
  png_write_info(png, info);
  if (depth == 8 && (colour & PNG_COLOR_MASK_COLOR) && colour != PNG_COLOR_TYPE_PALETTE) png_set_bgr(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  if (depth == 16) png_set_swap(png);
#endif

  const int w = image.width();
  const size_t sampleBytes = depth == 16 ? 2 : 1;
  const size_t colourBytes = size_t(bitsPerPixel(f) / 8);
  if (alpha) rowBuffer->resize(size_t(w) * (colourBytes + sampleBytes));
  RowProgress reached(image.height());
  for (int y = 0; y < image.height(); ++y) {
    if (!reached.at(y)) {
      png_destroy_write_struct(&png, &info);
      error = stoppedMessage();
      return false;
    }
    if (!alpha) {
      png_write_row(png, image.scanline(y));
      continue;
    }
    const uint8_t* s = image.scanline(y);
    const uint8_t* a = image.alphaScanline(y);
    uint8_t* d = rowBuffer->data();
    for (int x = 0; x < w; ++x) {
      std::memcpy(d, s + size_t(x) * colourBytes, colourBytes);
      d += colourBytes;
      if (sampleBytes == 2) {  // native order, swapped by libpng like the colour words
        const uint16_t v = uint16_t(a[x] * 257);
        std::memcpy(d, &v, 2);
      } else {
        *d = a[x];
      }
      d += sampleBytes;
    }
    png_write_row(png, rowBuffer->data());
  }
  reached.at(image.height());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace lumo
