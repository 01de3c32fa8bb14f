#include "document/DocumentFile.h"

#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"

namespace lumo {

std::optional<Version> versionFromImageFile(const QString& path, const IOParams& params, QString* error) {
  Version version;
  version.IO = params;
  auto layer = std::make_unique<ImageLayer>();
  if (!loadImageFile(path, layer->bitmap, version.IO, error)) return std::nullopt;
  layer->Width = layer->bitmap.width();
  layer->Height = layer->bitmap.height();
  layer->fLocked = true;  // a background, as every new document's is
  version.Layers.add(std::move(layer));
  return version;
}

ProjectLoadResult loadDocumentFile(const QString& path, const IOParams& params, const ProgressFn& progress) {
  if (detectFileTypeOfFile(path) == FileTypeCode::LMRD) {
    ProjectLoadOptions options;
    options.params = params;
    options.progress = progress;
    return loadProjectFile(path, options);
  }
  ProjectLoadResult result;
  if (auto version = versionFromImageFile(path, params, &result.error)) result.versions.push_back(std::move(*version));
  return result;
}

}  // namespace lumo
