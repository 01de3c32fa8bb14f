#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QSize>
#include <QString>

#include "engine/io/IOParams.h"
#include "engine/pixels/Bitmap.h"

namespace lumo {

// Reads the first image of a file. The type comes from the extension; when the file's
// own signature names another type (a renamed file), the signature wins. On success
// `params` describes what was read (type, size, depth, resolution, orientation); on
// failure `out` and `params` are left as they were and `error` says why. A JPEG, PNG or
// TIFF file whose picture data breaks off is refused, unless params.AcceptDamaged asks
// for the part that was read: the picture then has its whole size and
// params.DamageReason says what is missing and how it is filled.
bool loadImageFile(const QString& path, Bitmap& out, IOParams& params, QString* error);
// The same, for a picture that is to be made at least as small as `needed` says of its
// upright stored size: a JPEG file then decodes reduced to 1/2, 1/4 or 1/8 as far as the
// result stays well above that size (jpegScaleCovering; params.Width and Height tell the
// size read). Other types load at full size.
bool loadImageFileCovering(const QString& path, const std::function<QSize(QSize)>& needed, Bitmap& out,
                           IOParams& params, QString* error);
// The same, read as the type `type` (a registry code) whatever the name and signature
// say; with `type` 0, as the type the signature shows whatever the name says.
bool loadImageFileAs(const QString& path, int32_t type, Bitmap& out, IOParams& params, QString* error);
// The same for a file already in memory; `nameHint` (a file name, or empty) gives the
// type when the bytes' own signature is weak or absent, and names the file in errors.
bool decodeImage(const uint8_t* data, size_t size, const QString& nameHint, Bitmap& out, IOParams& params,
                 QString* error);

// Writes `image` in the type its extension names, with the options of `params`. The
// file is written beside the target and renamed over it, so a failed save leaves the
// previous file untouched.
bool saveImageFile(const QString& path, const Bitmap& image, const IOParams& params, QString* error);
// Writes `bytes` as the file `path` beside the target and renames it over it.
bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error);
// Encodes `image` as the type `extension` names (with or without the dot).
bool encodeImage(const QString& extension, const Bitmap& image, const IOParams& params, QByteArray& out,
                 QString* error);

}  // namespace lumo
