/*
 * Opens a URL through the opener a test installed or, when none is set, through QDesktopServices.
 */
#include "platform/DesktopOpen.h"

#include <QDesktopServices>

namespace lumo {
namespace {

// Function-local and empty until setDesktopOpener fills it.
std::function<bool(const QUrl&)>& opener() {
  static std::function<bool(const QUrl&)> replacement;
  return replacement;
}

}  // namespace

bool openWithDesktop(const QUrl& url) { return opener() ? opener()(url) : QDesktopServices::openUrl(url); }

void setDesktopOpener(std::function<bool(const QUrl&)> replacement) { opener() = std::move(replacement); }

}  // namespace lumo
