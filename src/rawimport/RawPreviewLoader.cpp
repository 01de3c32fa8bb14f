/*
 * Turns a path and RAW settings into a RawPreview; request runs that decoding as a background job
 * and re-emits its result through loaded.
 */
#include "rawimport/RawPreviewLoader.h"

#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"

namespace lumo {

RawPreview decodeRawPreview(const QString& path, const IOParams& settings) {
  RawPreview preview;
  preview.params = settings;
  // If the RAW read fails, the file is read again by its contents; ok is true when either read
  // succeeds.
  preview.ok = loadImageFileAs(path, FileTypeCode::RAW, preview.image, preview.params, nullptr) ||
               loadImageFileAs(path, 0, preview.image, preview.params, nullptr);
  return preview;
}

void RawPreviewLoader::request(const QString& path, const IOParams& settings) {
  jobs_.start([path, settings](const std::atomic<bool>&) { return decodeRawPreview(path, settings); },
              [this](RawPreview preview) { emit loaded(preview); });
}

}  // namespace lumo
