/*
 * Answers questions about the samples root without changing the disk: it lists the category
 * folders, maps a name to its folder once the name rule accepts it, and tells whether a path lies
 * inside the root by comparing canonical folders.
 */
#include "samples/SampleLibrary.h"

#include <QDir>
#include <QFileInfo>

#include "settings/NameRule.h"

namespace lumo {

QStringList SampleLibrary::categories() const {
  if (root_.isEmpty()) return {};
  return QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString SampleLibrary::categoryFolder(const QString& name) const {
  // An empty root, a name with leading or trailing spaces, or any name checkName reports a problem
  // for gives an empty folder.
  if (root_.isEmpty() || name != name.trimmed() || checkName(name).problem != NameProblem::None) return {};
  return QDir(root_).filePath(name);
}

bool SampleLibrary::holds(const QString& path) const {
  if (root_.isEmpty() || path.isEmpty()) return false;
  const QString root = QFileInfo(root_).canonicalFilePath();
  // The entry itself may be a link; what counts is the folder it is listed in.
  const QFileInfo entry(path);
  const QString folder = entry.absoluteDir().canonicalPath();
  if (root.isEmpty() || folder.isEmpty() || entry.fileName().isEmpty() || entry.fileName() == "." ||
      entry.fileName() == "..")
    return false;
  // The added '/' keeps a sibling such as "/s/lib2" from matching the root "/s/lib"; an entry
  // directly in the root has folder == root.
  return folder == root || folder.startsWith(root + '/');
}

bool isProjectSample(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String(kSampleProjectExtension), Qt::CaseInsensitive) == 0;
}

}  // namespace lumo
