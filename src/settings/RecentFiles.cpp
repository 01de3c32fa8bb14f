#include "settings/RecentFiles.h"

#include <QDir>

#include "settings/TextLines.h"

namespace lumo {

void RecentFiles::UpdateRecenttems(const QString& path) {
  if (path.isEmpty()) return;
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > kMaxEntries) paths_.removeLast();
}

void RecentFiles::load(const QString& file) {
  paths_.clear();
  // Lists written by older runs may hold a path relative to a folder no one knows now, or
  // the same file twice: such entries are dropped.
  for (const QString& line : readTextLines(file).value_or(QStringList()))
    if (!line.trimmed().isEmpty() && QDir::isAbsolutePath(line) && !paths_.contains(line) &&
        paths_.size() < kMaxEntries)
      paths_ << line;
}

bool RecentFiles::save(const QString& file) const { return writeTextLines(file, paths_); }

}  // namespace lumo
