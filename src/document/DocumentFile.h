#pragma once
// Opening any file as a document: a project gives all its versions, an image file one
// version whose background layer is the picture.
#include <optional>

#include <QString>

#include "document/ProjectFile.h"

namespace lumo {

// One version holding `path`'s picture as its locked background layer, read with the
// options of `params`; nothing when the file cannot be read (`error` says why).
std::optional<Version> versionFromImageFile(const QString& path, const IOParams& params, QString* error);

// Every version of a project file (by its signature, whatever its name), or the one
// version of an image file. The versions read before a failure stay in the result. A
// project's reader reports each version's progress in percent to `progress`.
ProjectLoadResult loadDocumentFile(const QString& path, const IOParams& params, const ProgressFn& progress = {});

}  // namespace lumo
