#pragma once
// The makers' web pages, all on one host that the build names, and the user guide
// delivered with the program; each opened by the desktop's own program.
#include <QString>
#include <QUrl>

namespace lumo {

QString& webHost();  // the build's host; tests may change it
QUrl websiteUrl();   // the home page
QUrl contactUrl();
QUrl donateUrl();

// The guide's first page in the installation folder.
QString userGuideFile();

// Opens the page in the browser. Like a missing guide, a desktop without a browser
// shows nothing.
void openWebPage(const QUrl& url);
void openUserGuide();

}  // namespace lumo
