#pragma once
// The desktop's own settings that the program changes for the user: the wallpaper and the
// default application of file types. Each desktop has its own programs for them; they are
// run with their arguments as a list, never through a shell. Tests put a fake desktop in
// place of the programs.
#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumo {

// What a program run reported: its exit code (-1 when it could not be started or
// crashed) and what it wrote to its standard output.
struct ProgramResult {
  int exitCode = -1;
  QByteArray output;
};
using ProgramRunner = std::function<ProgramResult(const QString& program, const QStringList& arguments)>;

// Runs a program and waits for it; tests replace it (an empty function restores the real one).
ProgramResult runProgram(const QString& program, const QStringList& arguments);
void setProgramRunner(ProgramRunner runner);

// The desktops whose wallpaper the program knows how to set, from XDG_CURRENT_DESKTOP
// (or DESKTOP_SESSION when that is empty).
enum class DesktopKind { Gnome, Cinnamon, Mate, Plasma, Xfce, Unsupported };
DesktopKind currentDesktop();

// Makes `pictureFile` the wallpaper of the current desktop (for GNOME both the light and
// the dark one). False when the desktop is not supported or its program failed.
bool setDesktopWallpaper(const QString& pictureFile);

// A text as GVariant's text form writes a string: in single quotes, with quotes and
// backslashes escaped, which is what gsettings reads.
QString gvariantString(const QString& text);
// A file's path as the argument of a desktop entry's Exec key: quoted when it needs to
// be, with the escapes of the entry format.
QString desktopExecArgument(const QString& path);

// The program's desktop entry: its file name, and the folder where the user's own
// entries live ($XDG_DATA_HOME/applications).
inline constexpr char kDesktopEntryName[] = "org.lumora.Lumora.desktop";
QString userApplicationsFolder();
// The entry's path when one is installed or written for the user; empty otherwise.
QString installedDesktopEntry();
// Writes the user's entry for the program `executable` handling `mimeTypes`; false when
// it could not be written.
bool writeUserDesktopEntry(const QString& executable, const QStringList& mimeTypes);
// Makes the program's entry the user's default application for `mimeTypes`
// (xdg-mime, which changes only the user's own defaults); false when that failed.
bool setDefaultApplication(const QStringList& mimeTypes);

}  // namespace lumo
