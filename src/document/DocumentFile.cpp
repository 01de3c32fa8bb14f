/*
 * Chooses the reader by the file's content. A project goes to loadProjectFile with the caller's
 * params and progress; any other file becomes one version, with the codec's progress passed on to
 * the same callback.
 */
#include "document/DocumentFile.h"

#include "engine/io/FileTypeRegistry.h"
#include "engine/io/ImageFile.h"
#include "engine/io/ImageProgress.h"

namespace lumo {

std::optional<Version> versionFromImageFile(const QString& path, const IOParams& params, QString* error) {
  Version version;
  // loadImageFile gets version.IO and may fill it in, so the version keeps what was read.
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
  // A picture reports the rows its codec has read; a project reports its versions.
  ProjectLoadResult result;
  ImageProgressFn rows;
  if (progress)
    rows = [&progress](int percent) {
      progress(percent);
      return true;
    };
  // The scope lasts until the return, so the lambda's reference to progress stays valid for the
  // whole read.
  const ImageProgressScope reporting(rows);
  // On failure result.versions stays empty and result.error holds the reason.
  if (auto version = versionFromImageFile(path, params, &result.error)) result.versions.push_back(std::move(*version));
  return result;
}

}  // namespace lumo
