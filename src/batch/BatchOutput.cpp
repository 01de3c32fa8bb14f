/*
 * Decides where batch output goes: the writable types that the Output Format index points into,
 * the output file name for a source, and the folder comparison that refuses writing into the
 * source folder. resolvedFolder lets isSameFolder canonicalise folders that do not exist yet.
 */
#include "batch/BatchOutput.h"

#include <QDir>
#include <QFileInfo>

namespace lumo {
namespace {

// The canonical form of a folder that may not exist yet: its nearest existing ancestor
// resolved, the rest appended.
QString resolvedFolder(const QString& folder) {
  QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  QString rest;
  // Example: for "/out/new/sub" where only "/out" exists, `rest` becomes "/new/sub" and `path`
  // becomes "/out", giving canonical "/out" followed by "/new/sub".
  while (!QFileInfo::exists(path)) {
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    // No parent is left to try, so the cleaned name is compared as written.
    if (cut <= 0) return QDir::cleanPath(folder);
    rest = path.mid(cut) + rest;
    path = path.left(cut);
  }
  return QFileInfo(path).canonicalFilePath() + rest;
}

}  // namespace

const std::vector<const FileTypeInfo*>& batchOutputTypes() {
  // Built once on the first call, leaving out LMRD even though it can be written.
  static const std::vector<const FileTypeInfo*> types = [] {
    std::vector<const FileTypeInfo*> list;
    for (const FileTypeInfo& type : fileTypes())
      if (type.writes && type.code != FileTypeCode::LMRD) list.push_back(&type);
    return list;
  }();
  return types;
}

int batchOutputTypeOfExtension(const QString& extension) {
  const FileTypeInfo* type = fileTypeByExtension(extension);
  const auto& list = batchOutputTypes();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == type) return int(i);
  return -1;
}

QString batchOutputName(const QString& outputFolder, const QString& source, const FileTypeInfo& type) {
  QString folder = outputFolder;
  // The separator is added unless the folder already ends with "/" or the native separator.
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator())) folder += QLatin1Char('/');
  // completeBaseName drops only the last suffix: "a.b.tif" to JPEG gives "a.b.jpg".
  return folder + QFileInfo(source).completeBaseName() + QLatin1Char('.') + type.extensions.value(0).toLower();
}

bool isSameFolder(const QString& a, const QString& b) { return resolvedFolder(a) == resolvedFolder(b); }

}  // namespace lumo
