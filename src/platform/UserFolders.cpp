#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace lumo {
namespace {

QString& root() {
  static QString value;
  return value;
}

QString& installationOverride() {
  static QString value;
  return value;
}

}  // namespace

void setUserFoldersRoot(const QString& rootFolder, const QString& installation) {
  root() = rootFolder;
  installationOverride() = installation;
}

QString documentsFolder() {
  if (!root().isEmpty()) return root() + "/documents";
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString picturesFolder() {
  if (!root().isEmpty()) return root() + "/pictures";
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString applicationDataFolder() {
  if (!root().isEmpty()) return root() + "/appdata";
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString deliveredDataFolder(const QString& programFolder) {
  const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/" LUMO_DATA_FROM_BIN));
  return QFileInfo(installed).isDir() ? installed : programFolder;
}

QString helperProgramsFolder() {
  const QString program = QCoreApplication::applicationDirPath();
  const QString installed = QDir::cleanPath(program + QStringLiteral("/" LUMO_HELPERS_FROM_BIN));
  return QFileInfo(installed).isDir() ? installed : program;
}

QString installationFolder() {
  if (!installationOverride().isEmpty()) return installationOverride();
  return deliveredDataFolder(QCoreApplication::applicationDirPath());
}

QString privateTemporaryFolder() {
  const QString base = root().isEmpty() ? QDir::tempPath() : root() + "/temp";
  QString folder = QStringLiteral("%1/lumora-%2").arg(base).arg(uint(getuid()));
  QDir().mkpath(folder);
  // A name taken by someone else (or a link) is not ours: use a fresh one instead.
  const QFileInfo info(folder);
  if (info.isSymLink() || !info.isDir() || info.ownerId() != uint(getuid())) {
    static QTemporaryDir fresh(base + "/lumora-XXXXXX");
    folder = fresh.path();
  }
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

}  // namespace lumo
