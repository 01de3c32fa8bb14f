/*
 * Builds the update server's HTTPS addresses from the build's host setting, which also switches
 * the update check on or off.
 */
#include "update/UpdateServer.h"

namespace lumo {
namespace {

// A host such as "name:port" goes between the scheme and the path.
QUrl onServer(const char* path) { return QUrl(QStringLiteral("https://") + updateHost() + QLatin1String(path)); }

}  // namespace

QString& updateHost() {
  static QString host = QStringLiteral(LUMO_UPDATE_HOST);
  return host;
}

// A host of only spaces counts as none.
bool updateCheckEnabled() { return !updateHost().trimmed().isEmpty(); }

QUrl releaseVersionPageUrl() { return onServer("/download/version.html"); }
QUrl changeListUrl() { return onServer("/download/changes.html"); }
// The desktop installs a Debian package with its own software installer.
QUrl installerUrl() { return onServer("/download/lumo-setup.deb"); }
QUrl downloadsPageUrl() { return onServer("/downloads/"); }
QString installerFileName() { return QStringLiteral("update.deb"); }

}  // namespace lumo
