/*
 * Makes a thumbnail that fits a side by side square for one file, returning a null image when the
 * file cannot be read. JPEG files first try a libjpeg decode already reduced by a power of two,
 * with their EXIF orientation applied; RAW files try their embedded pictures; everything else, and
 * JPEGs that path rejects, goes through loadImageFile. The decoded bitmap is block-averaged by a
 * whole factor, turned into ARGB32 and resampled to the exact size.
 */
#include "engine/widgets/ThumbnailMaker.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <QFile>

#include <jpeglib.h>

#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageCodecs.h"
#include "engine/io/ImageFile.h"
#include "engine/io/Metadata.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/ReduceBitmap.h"
#include "engine/render/Resample.h"

namespace lumo {
namespace {

// mgr must stay the first member: jpegFail casts libjpeg's error-manager pointer back to the whole
// struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Fatal libjpeg errors jump back to the setjmp in decodeJpegReduced instead of the library's
// default exit; jpegQuiet drops warnings.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

// libjpeg scales by 1/2, 1/4 or 1/8 while decoding, which skips most of the work for a
// thumbnail. Colour and grey files only; anything else goes the general way.
bool decodeJpegReduced(const QByteArray& file, int side, Bitmap& out) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = jpegFail;
  error.mgr.emit_message = jpegQuiet;
  Bitmap image;
  // Reached a second time after jpegFail: the decoder is freed and false sends the caller to the
  // general loader.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()), static_cast<unsigned long>(file.size()));
  // CMYK and other colour spaces, and pictures over kMaxImagePixels, are left to the general
  // loader.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_GRAYSCALE &&
       info.jpeg_color_space != JCS_RGB) ||
      uint64_t(info.image_width) * info.image_height > uint64_t(kMaxImagePixels)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const unsigned longest = std::max(info.image_width, info.image_height);
  unsigned denom = 1;
  while (denom < 8 && longest / (denom * 2) >= unsigned(side)) denom *= 2;
  info.scale_num = 1;
  info.scale_denom = denom;
  info.out_color_space = JCS_EXT_BGR;
  // Fast DCT and plain upsampling trade quality for speed; the picture is reduced further anyway.
  info.dct_method = JDCT_IFAST;
  info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&info);
  image = Bitmap(int(info.output_width), int(info.output_height), PixelFormat::ie24RGB);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.mutableScanline(int(info.output_scanline));
    // Each decoded scanline goes straight into its row of the bitmap.
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out = std::move(image);
  return true;
}

bool loadJpegReduced(const QString& path, int side, Bitmap& out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray file = f.readAll();
  if (!decodeJpegReduced(file, side, out)) return false;
  IOParams params;
  readMetadata(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), false, out.width(),
               out.height(), params);
  // Values 2 to 8 rotate or mirror the picture; 1 and out-of-range values leave it as decoded.
  if (params.EXIF_Orientation > 1 && params.EXIF_Orientation <= 8) out = applyOrientation(out, params.EXIF_Orientation);
  return true;
}

// Camera RAW: the embedded preview, else the embedded thumbnail, else a half-size decode.
bool loadRaw(const QString& path, Bitmap& out, QString* error) {
  IOParams preview;
  preview.RAW_GetEmbeddedJpeg = true;
  if (loadImageFile(path, out, preview, nullptr)) return true;
  IOParams thumbnail;
  thumbnail.GetThumbnail = true;
  // Each attempt falls through to the next; only the last one reports an error.
  if (loadImageFile(path, out, thumbnail, nullptr)) return true;
  IOParams half;
  half.RAW_HalfSize = true;
  return loadImageFile(path, out, half, error);
}

}  // namespace

QImage makeThumbnail(const QString& path, int side, QString* error) {
  // At least 1, so the size arithmetic below never divides by zero.
  side = std::max(side, 1);
  Bitmap image;
  const FileTypeInfo* type = fileTypeOfFileName(path);
  bool loaded = false;
  if (type && type->code == FileTypeCode::JPEG) loaded = loadJpegReduced(path, side, image);
  // A failed JPEG fast path also falls back here.
  if (!loaded) {
    if (type && type->code == FileTypeCode::RAW) {
      loaded = loadRaw(path, image, error);
    } else {
      IOParams params;
      loaded = loadImageFile(path, image, params, error);
    }
  }
  if (!loaded || image.isNull()) return {};

  const int longest = std::max(image.width(), image.height());
  const int width = std::max(1, int(int64_t(image.width()) * side / std::max(longest, side)));
  // Scales so the longest side becomes side, never enlarging. Example: 4000x3000 with side 120
  // gives 120x90; 60x40 stays 60x40.
  const int height = std::max(1, int(int64_t(image.height()) * side / std::max(longest, side)));
  // A whole-factor block average first, then the exact size from the small copy.
  const int factor = std::max(1, std::min(image.width() / width, image.height() / height) / 2);
  if (factor > 1) image = reduceBitmap(image, factor);
  const QImage small = toQImage(image).convertToFormat(QImage::Format_ARGB32);
  // Already the exact size: no resampling.
  if (small.width() == width && small.height() == height) return small;
  return resampleImage(small, width, height);
}

}  // namespace lumo
