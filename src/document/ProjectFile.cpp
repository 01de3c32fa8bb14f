/*
 * Loads and saves projects as a series of version blocks. loadProjectFromBytes either stops at a
 * usable thumbnail or drives a ProjectReader. The reader reads each block with
 * LayersLoadFromStream, then lays the name and options from the block's description over the
 * version, carrying only the next block's offset between calls. saveProjectFile writes the blocks
 * in order through one QSaveFile.
 */
#include "document/ProjectFile.h"

#include <QFile>
#include <QSaveFile>

#include "document/ProjectError.h"
#include "document/ProjectParameters.h"
#include "engine/pixels/QImageBridge.h"

namespace lumo {

namespace {

// With IEN_GetThumbnail: a block's thumbnail, when it has one wider than a pixel,
// becomes the version's picture. Otherwise the reader is back at the block's start.
bool readThumbnailOnly(ByteReader& in, Version& version) {
  const size_t start = in.pos();
  BlockHead head;
  if (!readBlockHead(in, head, true, true)) throw ProjectError(ProjectErrorText::kCorrupt);
  // A thumbnail 0 or 1 pixel wide does not count, and the caller then reads the whole project.
  if (head.thumbnail.width() <= 1) {
    in.seek(start);
    return false;
  }
  auto picture = std::make_unique<ImageLayer>();
  picture->bitmap = fromQImage(head.thumbnail);
  picture->Width = head.thumbnail.width();
  picture->Height = head.thumbnail.height();
  version.Layers.add(std::move(picture));
  version.IO.IEN_Version = head.version;
  version.IO.IEN_Compression = head.compression;
  version.IO.Width = head.thumbnail.width();
  version.IO.Height = head.thumbnail.height();
  version.IO.ThumbnailSize = head.thumbnailSize;
  return true;
}

}  // namespace

ProjectReader::ProjectReader(const uint8_t* data, size_t size, const QString& fileName,
                             const ProjectLoadOptions& options)
    : in_(data, size), size_(size), fileName_(fileName), options_(options) {}

void ProjectReader::readNext(Version& version) {
  // Each version starts from the caller's params, not from the previous version's.
  version.IO = options_.params;
  in_.seek(size_t(NextVersionOffset));
  if (!LayersLoadFromStream(in_, version, false, options_.progress, options_.loadPixels))
    throw ProjectError(ProjectErrorText::kCorrupt);
  // Ending exactly at the end of the data means no block follows. Otherwise the next block starts
  // where this one ended.
  NextVersionOffset = in_.pos() == size_ ? 0 : int64_t(in_.pos());
  version.IO.FileType = FileTypeCode::LMRD;
  version.IO.FileName = fileName_;
  // This runs after the stream is read, so the values in the description override the loaded ones.
  ReadProjectParametersFromFileDescription(version);
  if (version.VersionName.isEmpty()) version.VersionName = options_.defaultVersionName;
}

ProjectLoadResult loadProjectFromBytes(const uint8_t* data, size_t size, const QString& fileName,
                                       const ProjectLoadOptions& options) {
  ProjectLoadResult result;
  try {
    if (options.params.IEN_GetThumbnail) {
      // The thumbnail stands for the whole project.
      ByteReader in(data, size);
      Version version;
      version.IO = options.params;
      // When no thumbnail is used, the full read below starts again at offset 0 with its own
      // reader.
      if (readThumbnailOnly(in, version)) {
        result.versions.push_back(std::move(version));
        result.thumbnailOnly = true;
        return result;
      }
    }
    ProjectReader reader(data, size, fileName, options);
    // At least one block is always tried, even on zero bytes.
    do {
      Version version;
      reader.readNext(version);
      result.versions.push_back(std::move(version));
    } while (reader.NextVersionOffset != 0 && !options.firstVersionOnly);
  } catch (const ProjectError& e) {
    result.error = e.text();
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported as a damaged file.
    result.error = ProjectErrorText::kCorrupt;
  }
  return result;
}

ProjectLoadResult loadProjectFile(const QString& fileName, const ProjectLoadOptions& options) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ProjectLoadResult r;
    r.error = ProjectErrorText::kCannotOpen.arg(fileName, file.errorString());
    return r;
  }
  const qint64 size = file.size();
  // Zero bytes are not mapped; the reader gets an empty range instead.
  if (size == 0) return loadProjectFromBytes(nullptr, 0, fileName, options);
  // Mapped, not read: the pixels are inflated straight out of the file's pages.
  const uchar* data = file.map(0, size);
  // loadProjectFromBytes runs while the file, and so its mapping, is still open.
  if (data) return loadProjectFromBytes(data, size_t(size), fileName, options);
  // When the file cannot be mapped, it is read whole into memory instead.
  const QByteArray bytes = file.readAll();
  return loadProjectFromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), fileName,
                              options);
}

QImage loadProjectThumbnail(const QString& fileName) {
  ProjectLoadOptions options;
  options.params.IEN_GetThumbnail = true;
  const ProjectLoadResult r = loadProjectFile(fileName, options);
  // Without a thumbnail the result is a null image.
  if (!r.thumbnailOnly) return {};
  return toQImage(r.versions[0].Layers.background()->bitmap);
}

QString saveProjectFile(const QString& fileName, const std::vector<const Version*>& versions,
                        const ProgressFn& progress) {
  QSaveFile file(fileName);
  // Without the direct-write fallback, a folder where no temporary file can be made fails the open
  // instead of writing into the target itself.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return ProjectErrorText::kCannotCreate.arg(fileName, file.errorString());
  try {
    std::vector<const LayerStack*> stacks;
    for (const Version* v : versions) stacks.push_back(&v->Layers);
    // The deflater is built once over every version's layers, before the first block is written.
    const LayerDeflater deflater(stacks);  // blocks are written as their layers are ready
    std::vector<uint8_t> block;
    for (const Version* v : versions) {
      BlockWriteOptions o;
      o.compression = v->IO.IEN_Compression;
      // A version that does not store its background leaves layer 0 out of its block.
      o.leaveOutLayer0 = !v->IO.IEN_StoreBackground;
      o.progress = progress;
      o.deflater = &deflater;
      o.description = SaveProjectParametersIntoFileDescription(*v);
      block.clear();
      LayersSaveToStream(block, *v, o);
      // A short write fails the whole save.
      if (file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size())) != qint64(block.size()))
        throw ProjectError(ProjectErrorText::kCannotCreate.arg(fileName, file.errorString()));
    }
    if (!file.commit()) throw ProjectError(ProjectErrorText::kCannotCreate.arg(fileName, file.errorString()));
  } catch (const ProjectError& e) {
    // Cancelling drops the temporary file, so the target stays as it was.
    file.cancelWriting();
    return e.text();
  } catch (const std::exception& e) {
    file.cancelWriting();
    return ProjectErrorText::kCannotCreate.arg(fileName, QString::fromLocal8Bit(e.what()));
  }
  return {};
}

}  // namespace lumo
