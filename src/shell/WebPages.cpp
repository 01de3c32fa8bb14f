/*
 * Builds the program's https page addresses on one host and opens them, or the local user guide,
 * with the desktop.
 */
#include "shell/WebPages.h"

#include <QFileInfo>

#include "platform/DesktopOpen.h"
#include "platform/UserFolders.h"

namespace lumo {
namespace {

QUrl page(const QString& path) {
  QUrl url;
  url.setScheme("https");
  url.setAuthority(webHost());
  url.setPath(path);
  return url;
}

}  // namespace

// A mutable reference: a changed host applies to every URL built after it.
QString& webHost() {
  static QString host = QStringLiteral(LUMO_WEB_HOST);
  return host;
}

QUrl websiteUrl() { return page("/"); }
QUrl contactUrl() { return page("/contact-us/"); }
QUrl donateUrl() { return page("/donate.html"); }

QString userGuideFile() { return installationFolder() + "/guide/index.html"; }

void openWebPage(const QUrl& url) { openWithDesktop(url); }

void openUserGuide() {
  const QString guide = userGuideFile();
  // A missing guide file opens nothing.
  if (QFileInfo(guide).isFile()) openWithDesktop(QUrl::fromLocalFile(guide));
}

}  // namespace lumo
