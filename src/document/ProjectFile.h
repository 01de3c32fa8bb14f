#pragma once
#include <cstdint>
#include <vector>

#include <QImage>
#include <QString>

#include "document/Version.h"
#include "document/VersionBlock.h"

namespace lumo {

struct ProjectLoadResult {
  std::vector<Version> versions;  // those read before any damage
  QString error;                  // empty when the whole file was read
  bool thumbnailOnly = false;     // IEN_GetThumbnail found a thumbnail: the one version is it
  bool ok() const { return error.isEmpty(); }
};

struct ProjectLoadOptions {
  IOParams params;         // each version starts with these; IEN_GetThumbnail reads only the thumbnail
  bool loadPixels = true;  // false: layer properties only
  bool firstVersionOnly = false;  // stops after the first block (samples, comparisons)
  QString defaultVersionName = QStringLiteral("Original");  // for a version without a name
  ProgressFn progress;
};

// Reads the version blocks of one project's bytes, one after another. Each reader keeps
// its own place, so any number of projects can be read side by side.
class ProjectReader {
 public:
  ProjectReader(const uint8_t* data, size_t size, const QString& fileName, const ProjectLoadOptions& options);
  // Reads the block at NextVersionOffset into `version` and moves on; NextVersionOffset
  // is 0 again after the last block. Throws ProjectError on damage.
  void readNext(Version& version);
  // Byte offset of the next version block; 0 before the first and after the last.
  int64_t NextVersionOffset = 0;

 private:
  ByteReader in_;
  size_t size_;
  QString fileName_;
  const ProjectLoadOptions& options_;
};

// Reads every version block of a project, one after another, until the end. The
// first version read is the one shown. Reading stops at the first damaged block or at
// bytes that are not a layer stream; the versions read before it are kept.
ProjectLoadResult loadProjectFromBytes(const uint8_t* data, size_t size, const QString& fileName,
                                       const ProjectLoadOptions& options = {});
ProjectLoadResult loadProjectFile(const QString& fileName, const ProjectLoadOptions& options = {});

// The thumbnail stored in the first block (null when there is none): a load with
// IEN_GetThumbnail set.
QImage loadProjectThumbnail(const QString& fileName);

// Saves every version, in order, as one transaction: the blocks go to a temporary file
// in the target's folder that replaces the target in one rename after the last block.
// On failure the temporary file is removed and the target is left as it was. Each block
// stores its version's name and options in its description; the versions themselves are
// left as they are (the caller names the document after the file it saved). Any number
// of saves can run side by side. Returns the error text, empty on success.
QString saveProjectFile(const QString& fileName, const std::vector<const Version*>& versions,
                        const ProgressFn& progress = {});

}  // namespace lumo
