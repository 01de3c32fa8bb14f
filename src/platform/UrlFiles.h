#pragma once
// Files that the desktop reaches by URL rather than by path: a camera or phone
// ("mtp://..."), a network share ("smb://..."). Image readers cannot open them in place,
// so they are copied to a local file first.
#include <QString>

namespace lumo {

// True when `name` is a URL ("scheme://..."), not a path of the local file system.
bool isUrlFileName(const QString& name);
// Copies the file `url` names to the local file `target`, replacing it; false with
// `error` (when given) saying why when the file cannot be read or written.
bool copyUrlToFile(const QString& url, const QString& target, QString* error = nullptr);

}  // namespace lumo
