#include "settings/RecentFiles.h"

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
  for (const QString& line : readTextLines(file).value_or(QStringList()))
    if (!line.trimmed().isEmpty() && paths_.size() < kMaxEntries) paths_ << line;
}

bool RecentFiles::save(const QString& file) const { return writeTextLines(file, paths_); }

}  // namespace lumo
