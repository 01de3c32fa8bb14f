/*
 * Loads an image by reading the whole file (mapped or copied), settling its type from the file
 * name and a signature sniff, decoding it through the codec table and then filling the metadata
 * from the same bytes. It saves by encoding with the codec for the extension, adding metadata to
 * the encoded bytes and committing them through QSaveFile. Decoding works on copies of the bitmap
 * and parameters, so the caller's `out` and `params` change only when the whole load succeeds.
 */
#include "engine/io/ImageFile.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "engine/io/FileTypeRegistry.h"
#include "engine/io/CodecTable.h"
#include "engine/io/ImageCodecs.h"
#include "engine/io/Metadata.h"

namespace lumo {

namespace {

// Stores the message only when the caller passed an error pointer, and always returns false so
// callers can return its result directly.
bool fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

// The camera RAW decoder reports a few EXIF facts itself, also from files whose metadata
// the metadata library cannot read; they stay where the metadata has none.
void keepDecoderFacts(const IOParams& decoded, IOParams& found) {
  auto keepText = [](const QString& from, QString& to) {
    if (to.isEmpty()) to = from;
  };
  auto keepReal = [](double from, double& to) {
    if (std::isnan(to)) to = from;
  };
  keepText(decoded.EXIF_DateTimeOriginal, found.EXIF_DateTimeOriginal);
  keepText(decoded.EXIF_LensMake, found.EXIF_LensMake);
  keepText(decoded.EXIF_LensModel, found.EXIF_LensModel);
  keepReal(decoded.EXIF_FNumber, found.EXIF_FNumber);
  keepReal(decoded.EXIF_FocalLength, found.EXIF_FocalLength);
  keepReal(decoded.EXIF_ExposureTime, found.EXIF_ExposureTime);
  // Integers mark a missing tag with kNoExifInt rather than NaN, so they need their own test.
  if (found.EXIF_ISOSpeedRatings == kNoExifInt) found.EXIF_ISOSpeedRatings = decoded.EXIF_ISOSpeedRatings;
}

// Reads the bytes as the type `code`; `shown` names the file in errors.
bool decodeAs(int32_t code, const uint8_t* data, size_t size, const QString& nameHint, const QString& shown,
              Bitmap& out, IOParams& params, QString* error) {
  const FileTypeInfo* type = fileTypeByCode(code);
  if (!type) return fail(error, QString("%1 is not an image file of a known type").arg(shown));
  // Project files are refused before the codec lookup, even though the registry knows their type.
  if (code == FileTypeCode::LMRD)
    return fail(error, QString("%1 is a Lumora project; it opens as a document, not as one image").arg(shown));
  const Codec* codec = codecOf(code);
  if (!codec || !codec->read) return fail(error, QString("Reading %1 files is not supported").arg(type->name));

  Bitmap image;
  // Write options stay as the caller set them; what describes the file comes from the file.
  IOParams found = params;
  // These fields describe the file, so they are reset to keep values from an earlier load from
  // surviving when the reader leaves them unset; DPI goes back to the default of 96.
  found.DpiX = found.DpiY = IOParams{}.DpiX;
  found.Orientation = 1;
  found.RAW_Camera.clear();
  found.ImageCount = 1;  // a reader that counts frames or pages may say more
  found.DamageReason.clear();
  QString message;
  // On failure only `found` and `image` have been touched, so the caller's bitmap and parameters
  // stay as they were.
  if (!codec->read(data, size, image, found, message)) return fail(error, QString("%1: %2").arg(shown, message));
  // Records whether the reader turned the picture upright, meaning orientation 2 ... 8 with
  // adjustment enabled, and passes that to the metadata reader.
  const bool turned = found.EnableAdjustOrientation && found.Orientation >= 2 && found.Orientation <= 8;
  // A snapshot taken before readMetadata, which may overwrite the decoder's EXIF facts, so
  // keepDecoderFacts can restore them where the metadata has none.
  const IOParams decoded = found;
  readMetadata(data, size, turned, image.width(), image.height(), found);
  keepDecoderFacts(decoded, found);
  found.FileName = nameHint;
  found.FileType = code;
  // Both sizes come from the decoded bitmap, so after a turn they give the upright size.
  found.Width = found.OriginalWidth = image.width();
  found.Height = found.OriginalHeight = image.height();
  out = std::move(image);
  params = std::move(found);
  return true;
}

QString shownName(const QString& nameHint) {
  return nameHint.isEmpty() ? QString("The image") : QFileInfo(nameHint).fileName();
}

// `read` over the whole file, mapped where the file system allows.
template <typename Read>
bool readFile(const QString& path, QString* error, Read read) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(error, QString("Cannot open %1: %2").arg(path, file.errorString()));
  const qint64 size = file.size();
  if (size <= 0) return fail(error, QString("%1 is empty").arg(path));
  const uint8_t* data = file.map(0, size);
  QByteArray copy;
  if (!data) {  // not mappable (a pipe, some file systems): read it instead
    copy = file.readAll();
    // A short read fails here rather than decoding truncated data.
    if (copy.size() != size) return fail(error, QString("Cannot read %1").arg(path));
    data = reinterpret_cast<const uint8_t*>(copy.constData());
  }
  // `data` points into the mapping or into `copy`, and both live until `read` returns.
  return read(data, size_t(size));
}

}  // namespace

bool decodeImage(const uint8_t* data, size_t size, const QString& nameHint, Bitmap& out, IOParams& params,
                 QString* error) {
  const QString shown = shownName(nameHint);
  if (size == 0) return fail(error, QString("%1 is empty").arg(shown));
  const FileTypeInfo* byName = nameHint.isEmpty() ? nullptr : fileTypeOfFileName(nameHint);
  bool weak = false;
  const int32_t sniffed = detectFileType(data, std::min(size, kDetectBytes), &weak);
  int32_t code = byName ? byName->code : 0;
  // Many camera RAW files are TIFF containers, so a TIFF signature says nothing against
  // a RAW name (any other signature does); a weak guess never overrules a known extension.
  const bool rawInTiff = code == FileTypeCode::RAW && sniffed == FileTypeCode::TIFF;
  // Examples: "a.raw" sniffed as TIFF stays RAW; "a.jpg" sniffed firmly as PNG becomes PNG; a weak
  // sniff keeps a known extension; with no name hint the sniffed code is used.
  if (sniffed && sniffed != code && !rawInTiff && !(weak && code)) code = sniffed;
  return decodeAs(code, data, size, nameHint, shown, out, params, error);
}

bool loadImageFile(const QString& path, Bitmap& out, IOParams& params, QString* error) {
  return readFile(path, error, [&](const uint8_t* data, size_t size) {
    return decodeImage(data, size, path, out, params, error);
  });
}

bool loadImageFileCovering(const QString& path, const std::function<QSize(QSize)>& needed, Bitmap& out,
                           IOParams& params, QString* error) {
  return readFile(path, error, [&](const uint8_t* data, size_t size) {
    IOParams reduced = params;
    int width = 0, height = 0, orientation = 1;
    if (detectFileType(data, std::min(size, kDetectBytes)) == FileTypeCode::JPEG &&
        readJpegHeader(data, size, width, height, orientation) && width > 0 && height > 0) {
      // Orientations 5 ... 8 swap the sides. A stored 4000 × 3000 picture with orientation 6 is
      // 3000 × 4000 upright, so `needed` sees that size. Its answer is transposed back, because
      // jpegScaleCovering works on the stored width and height.
      const bool sideways = reduced.EnableAdjustOrientation && orientation >= 5;
      const QSize upright = sideways ? QSize(height, width) : QSize(width, height);
      const QSize need = needed(upright);
      reduced.JPEG_Scale = jpegScaleCovering(width, height, sideways ? need.transposed() : need);
    }
    if (!decodeImage(data, size, path, out, reduced, error)) return false;
    // The reduced scale applies to this load only; the caller's own JPEG_Scale goes back into the
    // parameters it receives.
    reduced.JPEG_Scale = params.JPEG_Scale;
    params = std::move(reduced);
    return true;
  });
}

bool loadImageFileAs(const QString& path, int32_t type, Bitmap& out, IOParams& params, QString* error) {
  return readFile(path, error, [&](const uint8_t* data, size_t size) {
    // A nonzero `type` forces that decoder. Otherwise only the signature decides, and the file
    // name plays no part, unlike in decodeImage.
    const int32_t code = type ? type : detectFileType(data, std::min(size, kDetectBytes));
    return decodeAs(code, data, size, path, shownName(path), out, params, error);
  });
}

bool encodeImage(const QString& extension, const Bitmap& image, const IOParams& params, QByteArray& out,
                 QString* error) {
  if (image.isNull()) return fail(error, "There is no image to save");
  const FileTypeInfo* type = fileTypeByExtension(extension);
  if (!type) return fail(error, QString("\"%1\" is not a known image file type").arg(extension));
  if (type->code == FileTypeCode::LMRD)
    return fail(error, "Lumora projects are saved as documents, not as one image");
  const Codec* codec = codecOf(type->code);
  if (!codec || !codec->write) return fail(error, QString("Saving %1 files is not supported").arg(type->name));
  QString message;
  QByteArray bytes;
  // Codecs receive the extension lower-cased and without a leading dot: ".TIF" becomes "tif".
  if (!codec->write(image, params, extension.toLower().remove(0, extension.startsWith('.') ? 1 : 0), bytes, message))
    return fail(error, message);
  // Metadata goes into the bytes the codec produced, so a metadata failure fails the whole save.
  if (!writeMetadata(type->code, params, image, bytes, message)) return fail(error, message);
  out = std::move(bytes);
  return true;
}

bool saveImageFile(const QString& path, const Bitmap& image, const IOParams& params, QString* error) {
  QByteArray bytes;
  // Nothing reaches the disk unless encoding succeeds.
  return encodeImage(QFileInfo(path).suffix(), image, params, bytes, error) && writeFileBytes(path, bytes, error);
}

bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(error, QString("Cannot write %1: %2").arg(path, file.errorString()));
  // QSaveFile replaces the target only on a successful commit, so a failed or short write leaves
  // any existing file as it was.
  if (file.write(bytes) != bytes.size() || !file.commit())
    return fail(error, QString("Cannot write %1: %2").arg(path, file.errorString()));
  return true;
}

}  // namespace lumo
