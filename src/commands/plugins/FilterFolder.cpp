/*
 * Keeps the absolute paths of a folder's top-level files, hidden ones included, whose last suffix
 * is 8bf in any case, sorted by name ignoring case.
 */
#include "commands/plugins/FilterFolder.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {

QStringList listPlugIns(const QString& folder) {
  QStringList plugIns;
  const QFileInfoList entries = QDir(folder).entryInfoList(
      QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries)
    if (entry.suffix().compare(QLatin1String("8bf"), Qt::CaseInsensitive) == 0) plugIns << entry.absoluteFilePath();
  return plugIns;
}

}  // namespace lumo
