/*
 * Works out the paths of the data folder and its four sub-folders, then creates them as needed.
 * setUpDataFolders fills in every path before touching the disk, so a caller gets the paths even
 * on failure. It then makes the documents folder. Each sub-folder that does not exist yet is
 * copied from the installation folder by copyFolder, or made empty when nothing of that name was
 * delivered.
 */
#include "settings/DataFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace lumo {

// The pointer size picks the folder, so 32-bit and 64-bit builds each keep their own filters.
QString filtersFolderName() { return sizeof(void*) == 8 ? QStringLiteral("filters_x64") : QStringLiteral("filters_x32"); }

bool copyFolder(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  bool ok = true;
  const QDir source(from);
  // AllEntries with Hidden and Subdirectories walks the whole tree, including hidden files, and
  // gives folders as well as files.
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry(it.next());
    if (entry.isSymLink()) continue;  // a link could lead out of the delivered folder
    // The entry's path relative to `from` is rebuilt under `to`: from/a/b.png becomes to/a/b.png.
    const QString target = to + '/' + source.relativeFilePath(entry.filePath());
    // `ok` is put last in each `&&` so a failure does not short-circuit the later mkpath or copy;
    // copying carries on and only the result remembers the failure.
    if (entry.isDir())
      ok = QDir().mkpath(target) && ok;
    else
      ok = QFile::copy(entry.filePath(), target) && ok;
  }
  return ok;
}

DataFolders setUpDataFolders(const QString& documentsFolder, const QString& installationFolder, QString* failedFolder) {
  DataFolders folders;
  folders.documents = documentsFolder + "/Lumora";
  folders.brushTextures = folders.documents + "/brush_textures";
  folders.filters = folders.documents + '/' + filtersFolderName();
  folders.samples = folders.documents + "/samples";
  folders.colors = folders.documents + "/colors";
  // A path that exists but is a file fails isDir, and mkpath then fails on it too, so it is
  // reported as the failed folder.
  if (!QFileInfo(folders.documents).isDir() && !QDir().mkpath(folders.documents)) {
    if (failedFolder) *failedFolder = folders.documents;
    return folders;
  }
  folders.available = true;
  for (const QString& sub : {folders.brushTextures, folders.filters, folders.samples, folders.colors}) {
    // Any existing entry is skipped, even a file with the sub-folder's name, so the user's data is
    // never overwritten.
    if (QFileInfo::exists(sub)) continue;
    // The delivered folder has the sub-folder's own name, e.g. "filters_x64" beside the executable
    // for the filters.
    const QString delivered = installationFolder + '/' + QFileInfo(sub).fileName();
    if (QFileInfo(delivered).isDir())
      copyFolder(delivered, sub);
    else
      QDir().mkpath(sub);  // nothing delivered (no plug-ins yet): an empty folder to fill
  }
  return folders;
}

}  // namespace lumo
