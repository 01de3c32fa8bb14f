#pragma once
// Where the batch converter writes: the "Output Format" list, the output name of a
// source file, and the check that the output folder is not the source folder.
#include <vector>

#include <QString>

#include "engine/io/FileTypeRegistry.h"
#include "engine/io/IOParams.h"

namespace lumo {

// The file types the platform can write, in registry order: the "Output Format" list
// whose index the settings keep.
const std::vector<const FileTypeInfo*>& batchOutputTypes();
// The index in that list of the type of `extension` (with or without the dot, any
// letter case); -1 when no writable type has it.
int batchOutputTypeOfExtension(const QString& extension);

// The output folder with a trailing separator, then the source's file name with its
// extension changed to the type's first one: "a.tif" to JPEG gives "a.jpg".
QString batchOutputName(const QString& outputFolder, const QString& source, const FileTypeInfo& type);

// Whether two folder names name one folder: compared as canonical paths (".", "..",
// trailing separators and links resolved), so that "/in", "/in/" and a link to it are
// one folder. A folder that does not exist yet is compared by its resolved parent.
bool isSameFolder(const QString& a, const QString& b);

}  // namespace lumo
