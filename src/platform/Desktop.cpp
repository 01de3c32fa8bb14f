/*
 * Changes the wallpaper and the default applications by running each desktop's command-line tools.
 * Every run goes through runProgram, which calls the runner installed by a test or, when none is
 * set, a QProcess that waits up to twenty seconds. currentDesktop picks the branch of
 * setDesktopWallpaper from the session's environment. gvariantString and desktopExecArgument build
 * the quoted forms that gsettings and an Exec key read. writeUserDesktopEntry writes the entry
 * that setDefaultApplication then names to xdg-mime.
 */
#include "platform/Desktop.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <glib.h>

namespace lumo {
namespace {

// A function-local static, built on first use; while it is empty, runProgram starts the real
// process.
ProgramRunner& runner() {
  static ProgramRunner replacement;
  return replacement;
}

// A desktop program gets this long; the window waits for it.
constexpr int kProgramTimeoutMs = 20000;

// A failed start, a run past the timeout or a crash all give the default result: exit code -1 and
// no output. A process that hangs is killed and waited for before returning.
ProgramResult runForReal(const QString& program, const QStringList& arguments) {
  QProcess process;
  // Standard error stays on its own channel, so only standard output lands in the result.
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, arguments, QIODevice::ReadOnly);
  if (!process.waitForStarted() || !process.waitForFinished(kProgramTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), process.readAllStandardOutput()};
}

// The -1 of a failed or crashed run counts as failure as well.
bool succeeded(const QString& program, const QStringList& arguments) {
  return runProgram(program, arguments).exitCode == 0;
}

bool gsettingsSet(const char* schema, const char* key, const QString& value) {
  // gsettings parses its value as GVariant text, so the string is quoted first.
  return succeeded("gsettings", {"set", schema, key, gvariantString(value)});
}

// Xfce keeps one picture per monitor and workspace; each gets the new one. A desktop
// that has never had a picture lists none, so the first monitor's is made.
bool setXfceWallpaper(const QString& pictureFile) {
  const QString channel = "xfce4-desktop";
  // -l lists every property of the channel, one per line.
  const ProgramResult listed = runProgram("xfconf-query", {"-c", channel, "-l"});
  if (listed.exitCode != 0) return false;
  QStringList properties;
  for (const QByteArray& line : listed.output.split('\n'))
    if (line.trimmed().endsWith("/last-image")) properties << QString::fromUtf8(line.trimmed());
  // -n creates the property and -t gives it a type, because it does not exist yet.
  if (properties.isEmpty())
    return succeeded("xfconf-query", {"-c", channel, "-p", "/backdrop/screen0/monitor0/workspace0/last-image", "-n",
                                      "-t", "string", "-s", pictureFile});
  bool all = true;
  for (const QString& property : properties)
    all = succeeded("xfconf-query", {"-c", channel, "-p", property, "-s", pictureFile}) && all;
  return all;
}

}  // namespace

ProgramResult runProgram(const QString& program, const QStringList& arguments) {
  return runner() ? runner()(program, arguments) : runForReal(program, arguments);
}

void setProgramRunner(ProgramRunner replacement) { runner() = std::move(replacement); }

DesktopKind currentDesktop() {
  // The variable may hold several names split by colons, for example "ubuntu:GNOME". The first
  // recognised name wins, so "ubuntu" is passed over and GNOME is chosen.
  QString names = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  if (names.isEmpty()) names = qEnvironmentVariable("DESKTOP_SESSION");
  for (const QString& name : names.split(':', Qt::SkipEmptyParts)) {
    const QString n = name.trimmed().toLower();
    // These desktops and names such as "gnome-classic" are handled as GNOME and get its gsettings
    // keys.
    if (n == "gnome" || n == "unity" || n == "budgie" || n == "pantheon" || n.startsWith("gnome-")) return DesktopKind::Gnome;
    if (n == "x-cinnamon" || n == "cinnamon") return DesktopKind::Cinnamon;
    if (n == "mate") return DesktopKind::Mate;
    if (n == "kde" || n == "plasma") return DesktopKind::Plasma;
    if (n == "xfce") return DesktopKind::Xfce;
  }
  return DesktopKind::Unsupported;
}

bool setDesktopWallpaper(const QString& pictureFile) {
  const QString uri = QUrl::fromLocalFile(pictureFile).toString(QUrl::FullyEncoded);
  switch (currentDesktop()) {
    case DesktopKind::Gnome: {
      if (!gsettingsSet("org.gnome.desktop.background", "picture-uri", uri)) return false;
      // The dark style's picture came with GNOME 42; older ones have no such key.
      gsettingsSet("org.gnome.desktop.background", "picture-uri-dark", uri);
      return true;
    }
    case DesktopKind::Cinnamon:
      return gsettingsSet("org.cinnamon.desktop.background", "picture-uri", uri);
    case DesktopKind::Mate:
      return gsettingsSet("org.mate.background", "picture-filename", pictureFile);
    case DesktopKind::Plasma:
      return succeeded("plasma-apply-wallpaperimage", {pictureFile});
    case DesktopKind::Xfce:
      return setXfceWallpaper(pictureFile);
    case DesktopKind::Unsupported:
      break;
  }
  return false;
}

QString gvariantString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // Sinking takes ownership of the floating reference, so the unref below frees it. FALSE leaves
  // out the type annotation, so "a b" prints as 'a b'.
  GVariant* value = g_variant_ref_sink(g_variant_new_string(utf8.constData()));
  gchar* printed = g_variant_print(value, FALSE);
  const QString result = QString::fromUtf8(printed);
  g_free(printed);
  g_variant_unref(value);
  return result;
}

QString desktopExecArgument(const QString& path) {
  // Any one of these characters in the path means the whole path goes inside double quotes.
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  QString argument = path;
  if (std::any_of(path.begin(), path.end(), [](QChar c) { return reserved.contains(c); })) {
    argument.clear();
    for (QChar c : path) {
      // Inside the quotes only these four need a backslash, for example /tmp/a$b becomes
      // "/tmp/a\$b". The entry escapes below then double that backslash.
      if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
      argument += c;
    }
    argument = '"' + argument + '"';
  }
  // A literal percent is doubled so that it is not read as a field code like the %f after it.
  argument.replace('%', "%%");
  // The entry format's own escapes come on top of the quoting.
  argument.replace('\\', "\\\\").replace('\n', "\\n").replace('\t', "\\t").replace('\r', "\\r");
  return argument;
}

QString userApplicationsFolder() { return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation); }

QString installedDesktopEntry() { return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, kDesktopEntryName); }

bool writeUserDesktopEntry(const QString& executable, const QStringList& mimeTypes) {
  const QString folder = userApplicationsFolder();
  // An empty location means Qt knows of none to write. mkpath also succeeds when the folder
  // already exists.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  // QSaveFile writes a temporary file and renames it on commit, so a failed write leaves an
  // earlier entry whole.
  QSaveFile file(folder + '/' + kDesktopEntryName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QString entry = QStringLiteral(
                            "[Desktop Entry]\nType=Application\nName=Lumora\nGenericName=Photo Editor\n"
                            "Exec=%1 %f\nIcon=lumora\nTerminal=false\nCategories=Graphics;Photography;\n"
                            "MimeType=%2\n")
                            .arg(desktopExecArgument(executable), mimeTypes.join(';') + ';');
  file.write(entry.toUtf8());
  return file.commit();
}

bool setDefaultApplication(const QStringList& mimeTypes) {
  // An empty list counts as success, and xdg-mime is never run with no types.
  if (mimeTypes.isEmpty()) return true;
  return succeeded("xdg-mime", QStringList{"default", kDesktopEntryName} + mimeTypes);
}

}  // namespace lumo
