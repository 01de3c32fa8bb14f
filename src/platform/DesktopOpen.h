#pragma once
// Hands a file or a web address to the desktop, which opens it with the user's chosen
// program (the browser, the software installer). Tests put a recorder in its place.
#include <functional>

#include <QUrl>

namespace lumo {

// False when the desktop has no program for it.
bool openWithDesktop(const QUrl& url);
// Replaces the desktop (an empty function restores it).
void setDesktopOpener(std::function<bool(const QUrl&)> opener);

}  // namespace lumo
