#pragma once
// "Set As Wallpaper": the document's file on disk (not the edited picture) becomes the
// desktop's wallpaper. The file is copied first into the user's data folder, so the
// wallpaper stays when the picture is moved, deleted, or was a temporary file.
#include <QString>

namespace lumo {

// The folder the wallpaper copies are kept in.
QString wallpaperFolder();

// Sets `file` as the wallpaper, saying to the user what stands in the way: no file, a
// project file, a desktop the program does not know, or a copy or desktop program that
// failed. True when the desktop took the picture.
bool SetWallpaper(const QString& file);

}  // namespace lumo
