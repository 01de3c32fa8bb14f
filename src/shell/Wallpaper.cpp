#include "shell/Wallpaper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Prompter.h"
#include "platform/Desktop.h"
#include "platform/UserFolders.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

void warn(const char* text) { ShowTranslatedMessage(TranslateText(text), MessageKind::Warning, mbOK); }

// The copy the desktop shows: the folder keeps this one alone. A new name each time
// (the picture's own, numbered when it is the one there already) makes desktops that
// compare the setting's text load the new picture.
QString copyIntoWallpaperFolder(const QString& file) {
  QDir folder(wallpaperFolder());
  if (!folder.mkpath(".")) return {};
  const QFileInfo source(file);
  QString name = source.fileName();
  const QString suffix = source.suffix().isEmpty() ? QString() : '.' + source.suffix();
  for (int n = 2; folder.exists(name); ++n) name = source.completeBaseName() + '-' + QString::number(n) + suffix;
  const QString target = folder.filePath(name);
  if (!QFile::copy(file, target)) return {};
  for (const QString& earlier : folder.entryList(QDir::Files))
    if (earlier != name) folder.remove(earlier);
  return target;
}

}  // namespace

QString wallpaperFolder() { return applicationDataFolder() + "/Lumora/wallpaper"; }

bool SetWallpaper(const QString& file) {
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    warn("Save the picture first: the wallpaper is made from its file.");
    return false;
  }
  if (QFileInfo(file).suffix().compare(QLatin1String("lmrd"), Qt::CaseInsensitive) == 0) {
    warn("A project file cannot be a wallpaper. Export the variant as a picture first.");
    return false;
  }
  if (currentDesktop() == DesktopKind::Unsupported) {
    warn("Setting the wallpaper is not supported on this desktop.");
    return false;
  }
  const QString copy = copyIntoWallpaperFolder(file);
  if (copy.isEmpty() || !setDesktopWallpaper(copy)) {
    warn("The wallpaper could not be set.");
    return false;
  }
  return true;
}

}  // namespace lumo
