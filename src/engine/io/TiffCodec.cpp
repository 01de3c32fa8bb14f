/*
 * Reads and writes TIFF images held entirely in memory through libtiff, with a MemoryFile as the
 * client I/O handle: the caller's bytes when reading, a growing QByteArray when writing. readTiff
 * opens the bytes, checks the declared size against the input length, then decodes with
 * readRowsDirectly for contiguous 8- or 16-bit grey or RGB strips, keeping 16-bit samples, or with
 * readThroughRgba for everything else. Both decoders report a partial read through a Damage record
 * that the caller's AcceptDamaged flag controls. writeTiff converts the bitmap to a layout TIFF
 * can store with the chosen compression, sets the tags and writes scanlines into the sink.
 * libtiff's first error message lands in MemoryFile::error through onError, and the code checks it
 * after libtiff calls even when they report success.
 */
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include <tiffio.h>

#include <QtGlobal>

#include "engine/io/ImageCodecs.h"
#include "engine/io/ImageProgress.h"
#include "engine/pixels/PixelConvert.h"

namespace lumo {

namespace {

// The file in memory: read-only over the caller's bytes, or growing into a QByteArray.
struct MemoryFile {
  // The caller's bytes when reading; memRead ignores it once sink is set and reads from the sink's
  // buffer instead.
  const uint8_t* data = nullptr;
  // Non-null only when writing; memWrite refuses with -1 while it is null.
  QByteArray* sink = nullptr;
  uint64_t size = 0;
  // May be moved past size by memSeek; reads there return 0 and a write there zero-fills the gap.
  uint64_t pos = 0;
  // Holds only the first libtiff error, since onError leaves it alone once it is set.
  QString error;
};

// Copies at most what remains after pos, e.g. size 100, pos 90, n 32 gives 10 bytes; a negative
// request or a position at or past the end gives 0.
tmsize_t memRead(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  const uint8_t* src = f->sink ? reinterpret_cast<const uint8_t*>(f->sink->constData()) : f->data;
  if (n < 0 || f->pos >= f->size) return 0;
  const uint64_t take = std::min<uint64_t>(uint64_t(n), f->size - f->pos);
  std::memcpy(buf, src + f->pos, size_t(take));
  f->pos += take;
  return tmsize_t(take);
}

// Writes at pos, growing the sink with zero bytes when the write ends beyond it: pos 10 and n 4 on
// a 12-byte sink resize it to 14.
tmsize_t memWrite(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (!f->sink || n < 0) return -1;
  const uint64_t end = f->pos + uint64_t(n);
  if (end > uint64_t(f->sink->size())) f->sink->resize(qsizetype(end), '\0');
  std::memcpy(f->sink->data() + f->pos, buf, size_t(n));
  f->pos = end;
  f->size = std::max(f->size, end);
  return n;
}

// SEEK_SET and any other whence count from 0, SEEK_CUR from pos, SEEK_END from size; the offset is
// read as signed, so a wrapped negative SEEK_CUR moves back. A target before 0 returns -1 and
// leaves pos unchanged, while targets past the end are allowed.
toff_t memSeek(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  uint64_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
  const int64_t target = int64_t(base) + int64_t(off);
  if (target < 0) return toff_t(-1);
  f->pos = uint64_t(target);
  return f->pos;
}

// Closing does nothing because the MemoryFile and its buffers belong to the caller; mapping
// returns 0, so libtiff does not map the data.
int memClose(thandle_t) { return 0; }
toff_t memSize(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
int memMap(thandle_t, void**, toff_t*) { return 0; }
void memUnmap(thandle_t, void*, toff_t) {}

// libtiff's messages go into the file's error text instead of stderr.
int onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  // The user pointer is the MemoryFile given at open. The text is cut to 511 characters, prefixed
  // with the module or "TIFF", and returning 1 keeps libtiff's global handler from also printing
  // it.
  auto* f = static_cast<MemoryFile*>(user);
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, ap);
  if (f->error.isEmpty()) f->error = QString("%1: %2").arg(module ? module : "TIFF", text);
  return 1;
}

// Warnings are dropped, and returning 1 likewise keeps them from the global handler.
int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// TIFFClose runs when a TiffPtr leaves scope; when writing, that is where the last data gets
// flushed.
struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// Returns a null TiffPtr when libtiff cannot open the data, usually with file.error filled.
TiffPtr openMemory(MemoryFile& file, const char* mode) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, &file);
  // Caps any single libtiff allocation at four bytes per pixel of the largest allowed image, the
  // size of one RGBA raster.
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxImagePixels) * 4);
  TIFF* t = TIFFClientOpenExt("memory", mode, &file, memRead, memWrite, memSeek, memClose, memSize, memMap, memUnmap,
                              opts);
  TIFFOpenOptionsFree(opts);
  return TiffPtr(t);
}

// Maps libtiff's compression tag to TiffCompression; any code not listed, including ones this
// codec does not name, is reported as Uncompressed.
TiffCompression compressionOf(TIFF* t) {
  uint16_t c = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &c);
  switch (c) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW: return TiffCompression::CCITT1D;
    case COMPRESSION_CCITTFAX3: {
      uint32_t options = 0;
      // A missing Group 3 options tag leaves options at 0, which counts as 1D.
      TIFFGetField(t, TIFFTAG_GROUP3OPTIONS, &options);
      return (options & GROUP3OPT_2DENCODING) ? TiffCompression::G3FAX2D : TiffCompression::G3FAX1D;
    }
    case COMPRESSION_CCITTFAX4: return TiffCompression::G4FAX;
    case COMPRESSION_LZW: return TiffCompression::LZW;
    case COMPRESSION_OJPEG: return TiffCompression::OldJPEG;
    case COMPRESSION_JPEG: return TiffCompression::JPEG;
    case COMPRESSION_PACKBITS: return TiffCompression::Packbits;
    case COMPRESSION_ADOBE_DEFLATE: return TiffCompression::ZIP;
    case COMPRESSION_DEFLATE: return TiffCompression::Deflate;
    default: return TiffCompression::Uncompressed;
  }
}

bool isFax(TiffCompression c) {
  return c == TiffCompression::CCITT1D || c == TiffCompression::G3FAX1D || c == TiffCompression::G3FAX2D ||
         c == TiffCompression::G4FAX;
}

// What a damaged file's reading came to.
struct Damage {
  bool accept = false;  // the caller takes the part that could be read
  QString reason;       // set when the picture is incomplete
};

// Strips of 8- or 16-bit grey or RGB, with at most one unassociated alpha sample, are
// read sample by sample: the RGBA interface would premultiply alpha and cut 16 bits to 8.
// Rows after one that cannot be read are transparent when the damage is accepted.
bool readRowsDirectly(TIFF* t, uint32_t w, uint32_t h, uint16_t bps, uint16_t spp, bool colour, bool alpha,
                      Bitmap& image, MemoryFile& file, Damage& damage, QString& error) {
  // 16-bit data keeps its depth (ie48RGB or ie16g), and 8-bit data gets ie24RGB or ie8g.
  const PixelFormat format = colour ? (bps == 16 ? PixelFormat::ie48RGB : PixelFormat::ie24RGB)
                                    : (bps == 16 ? PixelFormat::ie16g : PixelFormat::ie8g);
  // For 16-bit RGB with alpha: sampleBytes 2, pixelBytes 8, colourBytes 6.
  const size_t sampleBytes = bps / 8;
  const size_t pixelBytes = sampleBytes * spp;
  const size_t colourBytes = sampleBytes * (colour ? 3 : 1);
  const tmsize_t lineSize = TIFFScanlineSize(t);
  // A scanline too short for w whole pixels is rejected before the bitmap is allocated.
  if (lineSize <= 0 || size_t(lineSize) < pixelBytes * w) {
    error = "Invalid TIFF data: inconsistent row size";
    return false;
  }
  image = Bitmap(int(w), int(h), format);
  if (alpha) image.addAlpha();
  ByteBuffer line(static_cast<size_t>(lineSize));
  RowProgress reached(h);
  for (uint32_t y = 0; y < h; ++y) {
    // A false progress check aborts the read with an error, even when damage would be accepted.
    if (!reached.at(y)) {
      error = stoppedMessage();
      return false;
    }
    if (TIFFReadScanline(t, line.data(), y, 0) < 0) {
      const QString why = file.error.isEmpty() ? QString("cannot decode row %1").arg(y) : file.error;
      // A failure on row 0 always fails because nothing was read; otherwise accepted damage adds
      // alpha and clears it from the failing row down, e.g. h 100 failing at y 40 makes rows 40 to
      // 99 transparent and the reason says row 41 of 100.
      if (!damage.accept || y == 0) {
        error = "Invalid TIFF data: " + why;
        return false;
      }
      image.addAlpha();
      for (uint32_t missing = y; missing < h; ++missing)
        std::memset(image.mutableAlphaScanline(int(missing)), 0, image.alphaRowBytes());
      damage.reason =
          QString("The TIFF data breaks off at row %1 of %2 (%3); the rows below are transparent").arg(y + 1).arg(h).arg(why);
      return true;
    }
    const uint8_t* s = line.data();
    uint8_t* d = image.mutableScanline(int(y));
    uint8_t* a = alpha ? image.mutableAlphaScanline(int(y)) : nullptr;
    for (uint32_t x = 0; x < w; ++x, s += pixelBytes) {
      // The 8-bit colour bitmap stores blue-green-red, so samples are swapped; grey and 16-bit
      // samples are copied in the file's order.
      if (format == PixelFormat::ie24RGB) {  // red-green-blue to blue-green-red
        d[x * 3] = s[2];
        d[x * 3 + 1] = s[1];
        d[x * 3 + 2] = s[0];
      } else {
        std::memcpy(d + x * colourBytes, s, colourBytes);
      }
      if (a) {
        // 16-bit alpha keeps its high byte only, so 0xABCD becomes 0xAB.
        if (sampleBytes == 2) {
          uint16_t v;
          std::memcpy(&v, s + colourBytes, 2);
          a[x] = uint8_t(v >> 8);
        } else {
          a[x] = s[colourBytes];
        }
      }
    }
  }
  // An error libtiff reported without any row read failing still rejects the image.
  if (!file.error.isEmpty()) {
    error = "Invalid TIFF data: " + file.error;
    return false;
  }
  return true;
}

// What the RGBA interface makes of an image.
struct RasterKind {
  // The source's bits per sample; 1 with grey selects a 1-bit bitmap.
  uint16_t bps;
  bool grey;           // one grey sample: kept grey
  bool alpha;          // an alpha sample
  bool premultiplied;  // the raster's colour is multiplied by its alpha
};

// A colour sample of a premultiplied raster with its alpha divided back out.
uint8_t straightened(uint8_t v, uint8_t alpha) {
  // Rounds v·255/alpha and clamps it to 255: v 64 at alpha 128 gives (16320 + 64) / 128 = 128;
  // zero alpha gives 0.
  return alpha == 0 ? 0 : uint8_t(std::min(255, (v * 255 + alpha / 2) / alpha));
}

// Any other image through libtiff's RGBA interface. It stops at the first strip or tile
// it cannot read; when the damage is accepted, what it drew before stays and the rest of
// the raster, which starts transparent, stays so.
bool readThroughRgba(TIFF* t, uint32_t w, uint32_t h, RasterKind kind, Bitmap& image, MemoryFile& file,
                     Damage& damage, QString& error) {
  char message[1024] = {0};
  // Fails with libtiff's explanation when the RGBA interface cannot render this photometric or bit
  // depth.
  if (!TIFFRGBAImageOK(t, message)) {
    error = QString("Unsupported TIFF image: %1").arg(message);
    return false;
  }
  auto raster = std::make_unique<ByteBuffer>(size_t(w) * h * 4);
  // Zeroing only when damage may be accepted makes the unread area transparent and lets the check
  // below tell whether anything was decoded.
  if (damage.accept) std::memset(raster->data(), 0, raster->size());
  // The last argument makes libtiff stop at the first strip or tile it cannot read.
  if (!TIFFReadRGBAImageOriented(t, w, h, reinterpret_cast<uint32_t*>(raster->data()), ORIENTATION_TOPLEFT, 1) ||
      !file.error.isEmpty()) {
    const QString why = file.error.isEmpty() ? QString("cannot decode the image") : file.error;
    // Counts as drawn only if some byte is non-zero, so a decoded part that is entirely black and
    // transparent is treated as nothing read.
    const bool drawn = damage.accept && std::any_of(raster->begin(), raster->end(), [](uint8_t v) { return v != 0; });
    if (!drawn) {
      error = "Invalid TIFF data: " + why;
      return false;
    }
    damage.reason = QString("The TIFF data breaks off (%1); the part of the picture after it is transparent").arg(why);
    // Forces an alpha channel so the unread area stays transparent in the bitmap.
    kind.alpha = true;
  }
  // The raster holds red, green, blue, alpha bytes per pixel, in that order in memory.
  const PixelFormat format =
      kind.grey ? (kind.bps == 1 ? PixelFormat::ie1g : PixelFormat::ie8g) : PixelFormat::ie24RGB;
  image = Bitmap(int(w), int(h), format);
  if (kind.alpha) image.addAlpha();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* s = raster->data() + size_t(y) * w * 4;
    uint8_t* d = image.mutableScanline(int(y));
    uint8_t* a = kind.alpha ? image.mutableAlphaScanline(int(y)) : nullptr;
    for (uint32_t x = 0; x < w; ++x, s += 4) {
      // Only partly transparent pixels are straightened; opaque ones pass through unchanged.
      if (kind.premultiplied && s[3] < 255)
        for (int c = 0; c < 3; ++c) s[c] = straightened(s[c], s[3]);
      if (format == PixelFormat::ie1g) {
        // Thresholds the expanded grey at 128 and sets bits for light pixels only, leaving dark
        // ones as the new bitmap holds them.
        if (s[0] >= 128) d[x >> 3] |= uint8_t(0x80 >> (x & 7));
      } else if (format == PixelFormat::ie8g) {
        // Grey expands to equal red, green and blue in the raster, so red alone is kept.
        d[x] = s[0];
      } else {
        d[x * 3] = s[2];
        d[x * 3 + 1] = s[1];
        d[x * 3 + 2] = s[0];
      }
      if (a) a[x] = s[3];
    }
  }
  return true;
}

}  // namespace

bool readTiff(const uint8_t* data, size_t size, Bitmap& out, IOParams& params, QString& error) {
  MemoryFile file;
  file.data = data;
  file.size = size;
  // "r" opens for reading, and "m" tells libtiff not to memory-map the handle.
  TiffPtr tif = openMemory(file, "rm");
  if (!tif) {
    error = "Invalid TIFF data: " + (file.error.isEmpty() ? QString("no image directory") : file.error);
    return false;
  }
  TIFF* t = tif.get();
  uint32_t w = 0, h = 0;
  // These defaults stand when a tag is missing; width and height stay 0 if absent.
  uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISWHITE, orientation = ORIENTATION_TOPLEFT;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &orientation);
  const TiffCompression compression = compressionOf(t);
  // Fax codes can spend a single bit on a whole row, so only the row count is bounded by
  // the file there; for the other codes the general expansion limit holds.
  if (isFax(compression)) {
    // For fax codes checkDeclaredSize gets 0.0 as bytes per pixel, and the height is bounded by
    // one bit per row: a 1000-byte file allows at most 8000 rows.
    if (!checkDeclaredSize(w, h, 0.0, size, error)) return false;
    if (uint64_t(h) > uint64_t(size) * 8) {
      error = "The file is too short for its declared height";
      return false;
    }
  } else if (!checkDeclaredSize(w, h, std::max(1.0, double(bps) * spp / 8.0), size, error)) {
    return false;
  }
  uint16_t extraCount = 0;
  uint16_t* extra = nullptr;
  TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  // Only the first extra sample decides alpha; an associated one means the file's colour is
  // premultiplied.
  const bool associated = extraCount > 0 && extra[0] == EXTRASAMPLE_ASSOCALPHA;
  const bool alpha = associated || (extraCount > 0 && extra[0] == EXTRASAMPLE_UNASSALPHA);
  // libtiff's RGBA raster is premultiplied, except that it keeps a grey image's samples as
  // they are stored.
  const bool greyPhotometric = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
  const bool grey = greyPhotometric && spp == 1;
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  // Anything other than RGB or min-is-black (palette, min-is-white and others) gets 0, which rules
  // out the direct path.
  const int colourSamples = photometric == PHOTOMETRIC_RGB ? 3 : photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
  // For example, striped LZW 8-bit RGB with one unassociated alpha sample has spp 4 = 3 + 1 and
  // reads directly; the same file with associated alpha goes through RGBA.
  const bool direct = !TIFFIsTiled(t) && planar == PLANARCONFIG_CONTIG && (bps == 8 || bps == 16) && colourSamples &&
                      extraCount <= 1 && spp == colourSamples + extraCount &&
                      (extraCount == 0 || extra[0] == EXTRASAMPLE_UNASSALPHA) && compression != TiffCompression::JPEG &&
                      compression != TiffCompression::OldJPEG;
  float xres = 0, yres = 0;
  uint16_t unit = RESUNIT_INCH;
  // The y resolution is read only when the x one is present.
  const bool hasRes = TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &yres);
  TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);

  Bitmap image;
  Damage damage;
  damage.accept = params.AcceptDamaged;
  if (direct) {
    if (!readRowsDirectly(t, w, h, bps, spp, colourSamples == 3, extraCount == 1, image, file, damage, error))
      return false;
    // Direct rows arrive in stored order, so the orientation is applied afterwards; the RGBA path
    // asks libtiff for top-left.
    image = applyOrientation(image, orientation);
  } else if (!readThroughRgba(t, w, h, {bps, grey, alpha, alpha && (!greyPhotometric || associated)}, image, file,
                              damage, error)) {
    return false;
  }
  params.DamageReason = damage.reason;
  if (image.hasAlpha()) image.setAlphaFull(image.isOpaque());

  // These describe the file, not the decoded bitmap.
  params.BitsPerSample = bps;
  params.SamplesPerPixel = spp;
  params.TIFF_Compression = compression;
  // Both paths deliver the image upright.
  params.Orientation = orientation;
  if (hasRes && xres > 0 && yres > 0 && unit != RESUNIT_NONE) {
    // Centimetre units are turned into dots per inch: 118.11 per cm gives 300; without a unit, DPI
    // is left untouched.
    const double f = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    params.DpiX = int(xres * f + 0.5);
    params.DpiY = int(yres * f + 0.5);
  }
  out = std::move(image);
  return true;
}

bool writeTiff(const Bitmap& source, const IOParams& params, const QString& /*extension*/,
               QByteArray& out, QString& error) {
  const TiffCompression compression = params.TIFF_Compression;
  if (compression == TiffCompression::OldJPEG) {
    error = "Legacy JPEG compression cannot be written; choose JPEG instead";
    return false;
  }
  // Fax codes are refused for anything but ie1g, before any conversion.
  if (isFax(compression) && source.format() != PixelFormat::ie1g) {
    error = "CCITT fax compression needs a black-and-white image";
    return false;
  }
  Bitmap image = source;
  // 1-bit and palette images stay unless they have alpha or JPEG is chosen; 16-bit and 48-bit drop
  // to 8 bits only for JPEG, and any other format becomes 24-bit RGB.
  switch (source.format()) {
    case PixelFormat::ie1g:
    case PixelFormat::ie8p:
      if (source.hasAlpha() || compression == TiffCompression::JPEG) image = convertToRGB24(source);
      break;
    case PixelFormat::ie8g:
    case PixelFormat::ie24RGB:
      break;
    case PixelFormat::ie16g:
      if (compression == TiffCompression::JPEG) image = convertPixelFormat(source, PixelFormat::ie8g);
      break;
    case PixelFormat::ie48RGB:
      if (compression == TiffCompression::JPEG) image = convertToRGB24(source);
      break;
    default:
      image = convertToRGB24(source);
  }
  const PixelFormat f = image.format();
  const bool alpha = image.hasAlpha();
  const bool colour = f == PixelFormat::ie24RGB || f == PixelFormat::ie48RGB;
  // For example, ie48RGB with alpha writes bps 16 and spp 4, and ie8p writes bps 8 and spp 1.
  const uint16_t bps = f == PixelFormat::ie1g ? 1 : (f == PixelFormat::ie16g || f == PixelFormat::ie48RGB) ? 16 : 8;
  const uint16_t spp = uint16_t((colour ? 3 : 1) + (alpha ? 1 : 0));

  // Uncompressed and any value not listed write no compression.
  uint16_t code = COMPRESSION_NONE;
  switch (compression) {
    case TiffCompression::CCITT1D: code = COMPRESSION_CCITTRLE; break;
    case TiffCompression::G3FAX1D:
    case TiffCompression::G3FAX2D: code = COMPRESSION_CCITTFAX3; break;
    case TiffCompression::G4FAX: code = COMPRESSION_CCITTFAX4; break;
    case TiffCompression::LZW: code = COMPRESSION_LZW; break;
    case TiffCompression::JPEG: code = COMPRESSION_JPEG; break;
    case TiffCompression::Packbits: code = COMPRESSION_PACKBITS; break;
    case TiffCompression::ZIP: code = COMPRESSION_ADOBE_DEFLATE; break;
    case TiffCompression::Deflate: code = COMPRESSION_DEFLATE; break;
    default: break;
  }

  QByteArray bytes;
  MemoryFile file;
  file.sink = &bytes;
  {
    // The inner scope closes the TIFF, and with it the final flush, before the bytes are checked
    // and handed out.
    TiffPtr tif = openMemory(file, "w");
    if (!tif) {
      error = "Cannot encode the TIFF image: " + file.error;
      return false;
    }
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // ie1g stores 1 = white, which is min-is-black.
    const uint16_t photometric = colour ? PHOTOMETRIC_RGB : f == PixelFormat::ie8p ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK;
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    // libtiff refuses a compression its build has no codec for.
    if (!TIFFSetField(t, TIFFTAG_COMPRESSION, code)) {
      error = "This build's TIFF library cannot write the chosen compression";
      return false;
    }
    if (compression == TiffCompression::G3FAX2D) TIFFSetField(t, TIFFTAG_GROUP3OPTIONS, uint32_t(GROUP3OPT_2DENCODING));
    // JPEG quality is clamped to 1–100; deflate codes get level 6.
    if (code == COMPRESSION_JPEG) TIFFSetField(t, TIFFTAG_JPEGQUALITY, std::clamp(params.JPEG_Quality, 1, 100));
    if (code == COMPRESSION_ADOBE_DEFLATE || code == COMPRESSION_DEFLATE) TIFFSetField(t, TIFFTAG_ZIPQUALITY, 6);
    if (alpha) {
      // Alpha is written unassociated, one extra sample, the form readRowsDirectly reads back.
      const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &kind);
    }
    if (params.DpiX > 0 && params.DpiY > 0) {
      TIFFSetField(t, TIFFTAG_XRESOLUTION, float(params.DpiX));
      TIFFSetField(t, TIFFTAG_YRESOLUTION, float(params.DpiY));
      TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    }
    std::vector<uint16_t> map;
    if (f == PixelFormat::ie8p) {
      // Three tables of 256 16-bit entries; 8-bit channels scale by 257, so 255 becomes 65535 and
      // 128 becomes 32896, and entries past the palette stay 0.
      map.assign(768, 0);
      for (size_t i = 0; i < 256 && i < image.palette().size(); ++i) {
        map[i] = uint16_t(image.palette()[i].r * 257);
        map[256 + i] = uint16_t(image.palette()[i].g * 257);
        map[512 + i] = uint16_t(image.palette()[i].b * 257);
      }
      TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));

    const size_t sampleBytes = bps == 16 ? 2 : 1;
    // Bytes of colour per pixel, e.g. 6 for ie48RGB; it is only used on the alpha path, which ie1g
    // never reaches.
    const size_t colourBytes = size_t(bitsPerPixel(f) / 8);
    // Large enough for either the bitmap's own row or the interleaved samples with alpha.
    ByteBuffer row(std::max<size_t>(image.rowBytes(), size_t(image.width()) * spp * sampleBytes));
    RowProgress reached(image.height());
    for (int y = 0; y < image.height(); ++y) {
      if (!reached.at(y)) {
        error = stoppedMessage();
        return false;
      }
      const uint8_t* s = image.scanline(y);
      uint8_t* d = row.data();
      // Each pixel becomes red, green, blue and, with alpha, its alpha byte: 3 or 4 bytes.
      if (f == PixelFormat::ie24RGB) {  // blue-green-red to red-green-blue
        const uint8_t* a = alpha ? image.alphaScanline(y) : nullptr;
        for (int x = 0; x < image.width(); ++x, s += 3) {
          *d++ = s[2];
          *d++ = s[1];
          *d++ = s[0];
          if (a) *d++ = a[x];
        }
      } else if (alpha) {  // 8g, 16g or 48RGB with alpha, widened to the sample size
        const uint8_t* a = image.alphaScanline(y);
        for (int x = 0; x < image.width(); ++x) {
          std::memcpy(d, s + size_t(x) * colourBytes, colourBytes);
          d += colourBytes;
          if (sampleBytes == 2) {
            // 8-bit alpha widened to 16 bits: 0xAB becomes 0xABAB.
            const uint16_t v = uint16_t(a[x] * 257);
            std::memcpy(d, &v, 2);
          } else {
            *d = a[x];
          }
          d += sampleBytes;
        }
      } else {
        // Without alpha the bitmap's row is already in TIFF's layout, including 1-bit and palette
        // rows.
        std::memcpy(d, s, image.rowBytes());
      }
      if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) {
        error = "Cannot encode the TIFF image: " + file.error;
        return false;
      }
    }
    if (!TIFFWriteDirectory(t) || !file.error.isEmpty()) {
      error = "Cannot encode the TIFF image: " + file.error;
      return false;
    }
  }  // closing flushes the last strip and the directory
  // Catches errors raised while closing flushed the last strip and the directory.
  if (!file.error.isEmpty()) {
    error = "Cannot encode the TIFF image: " + file.error;
    return false;
  }
  out = std::move(bytes);
  return true;
}

}  // namespace lumo
