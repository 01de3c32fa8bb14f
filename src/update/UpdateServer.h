#pragma once
// The makers' web server. Its host ("name" or "name:port") is a setting of the build;
// a build without one (a distribution that updates through its package manager) has no
// update check at all.
#include <QString>
#include <QUrl>

namespace lumo {

// The build's host; tests point it at a server of their own.
QString& updateHost();
bool updateCheckEnabled();

QUrl releaseVersionPageUrl();  // the newest and the oldest usable release, the installer's digest
QUrl changeListUrl();          // the text under "What's new:"
QUrl installerUrl();           // this platform's package
QUrl downloadsPageUrl();       // opened in the browser when the download fails

// Where the downloaded installer is kept, in the application-data folder.
QString installerFileName();

}  // namespace lumo
