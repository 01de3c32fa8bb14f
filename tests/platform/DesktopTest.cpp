// The desktop's wallpaper and default applications against a fake desktop: which
// programs run with which arguments, and what the files they are given hold.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <glib.h>

#include "platform/Desktop.h"

namespace lumo {
namespace {

// One call recorded by the fake runner: the program's name and its arguments.
struct ProgramRun {
  QString program;
  QStringList arguments;
};

// Records every program run and answers with `output` (exit code 0 unless `failing`
// names the program).
class FakeDesktop {
 public:
  // Saves XDG_CURRENT_DESKTOP, sets the given names and installs a runner that records each call
  // instead of starting a process. The runner captures this, so the object must outlive every call
  // made while it is installed.
  explicit FakeDesktop(const QString& desktop) : previous_(qgetenv("XDG_CURRENT_DESKTOP")) {
    qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    setProgramRunner([this](const QString& program, const QStringList& arguments) {
      runs.push_back({program, arguments});
      return ProgramResult{program == failing ? 1 : 0, output};
    });
  }
  // Passes an empty runner, then restores the saved desktop names, so the next FakeDesktop starts
  // from the same state.
  ~FakeDesktop() {
    setProgramRunner({});
    qputenv("XDG_CURRENT_DESKTOP", previous_);
  }
  // Appended in call order, which lets tests check runs[i] by position.
  std::vector<ProgramRun> runs;
  // Returned to every call alike, e.g. the property listing for XFCE.
  QByteArray output;
  // Only a program of exactly this name gets exit code 1.
  QString failing;

 private:
  // The value XDG_CURRENT_DESKTOP had before construction.
  QByteArray previous_;
};

// Holds double and single quotes, $, backticks, a backslash and spaces, each of which a shell or a
// GVariant text literal would change if it were not quoted correctly.
const QString kPicture = QStringLiteral("/home/me/my \"best\" pictures/it's a $HOME `x` \\ test.jpg");

// What gsettings reads from its value argument.
QString parsedGVariant(const QString& text) {
  // Parses the text as a GVariant string literal. Invalid text gives null and a marker that never
  // equals a path.
  GVariant* value = g_variant_parse(G_VARIANT_TYPE_STRING, text.toUtf8().constData(), nullptr, nullptr, nullptr);
  if (!value) return "(not parsed)";
  const QString result = QString::fromUtf8(g_variant_get_string(value, nullptr));
  // g_variant_parse returns a reference the caller must release.
  g_variant_unref(value);
  return result;
}

TEST(DesktopTest, EachDesktopIsFoundFromItsNames) {
  // XDG_CURRENT_DESKTOP may list colon-joined names: "Budgie:GNOME" gives Gnome, while LXQt and an
  // empty value give Unsupported.
  const std::vector<std::pair<const char*, DesktopKind>> cases = {
      {"GNOME", DesktopKind::Gnome},       {"ubuntu:GNOME", DesktopKind::Gnome}, {"Budgie:GNOME", DesktopKind::Gnome},
      {"X-Cinnamon", DesktopKind::Cinnamon}, {"MATE", DesktopKind::Mate},        {"KDE", DesktopKind::Plasma},
      {"XFCE", DesktopKind::Xfce},         {"LXQt", DesktopKind::Unsupported},  {"", DesktopKind::Unsupported}};
  // Unset during the loop so the cases depend on XDG_CURRENT_DESKTOP alone, then restored.
  const QByteArray session = qgetenv("DESKTOP_SESSION");
  qunsetenv("DESKTOP_SESSION");
  for (const auto& [names, kind] : cases) {
    FakeDesktop desktop(names);
    EXPECT_EQ(currentDesktop(), kind) << names;
  }
  qputenv("DESKTOP_SESSION", session);
}

TEST(DesktopTest, GnomeGetsTheLightAndDarkPictureAsQuotedUris) {
  FakeDesktop desktop("ubuntu:GNOME");
  ASSERT_TRUE(setDesktopWallpaper(kPicture));
  // Exactly two runs: picture-uri first, then picture-uri-dark.
  ASSERT_EQ(desktop.runs.size(), 2u);
  const QStringList keys = {"picture-uri", "picture-uri-dark"};
  for (int i = 0; i < 2; ++i) {
    const ProgramRun& run = desktop.runs[size_t(i)];
    EXPECT_EQ(run.program, "gsettings");
    ASSERT_EQ(run.arguments.size(), 4);
    EXPECT_EQ(run.arguments.mid(0, 3), QStringList({"set", "org.gnome.desktop.background", keys[i]}));
    // The fourth argument must parse as a GVariant string holding a file URI that converts back to
    // exactly kPicture.
    EXPECT_EQ(QUrl(parsedGVariant(run.arguments[3])).toLocalFile(), kPicture);
  }
}

TEST(DesktopTest, OtherDesktopsGetThePathTheWayTheirProgramsTakeIt) {
  {
    FakeDesktop desktop("MATE");
    ASSERT_TRUE(setDesktopWallpaper(kPicture));
    ASSERT_EQ(desktop.runs.size(), 1u);
    // MATE takes the plain path as a GVariant string, not a URI.
    EXPECT_EQ(desktop.runs[0].arguments.mid(0, 3), QStringList({"set", "org.mate.background", "picture-filename"}));
    EXPECT_EQ(parsedGVariant(desktop.runs[0].arguments[3]), kPicture);
  }
  {
    FakeDesktop desktop("X-Cinnamon");
    ASSERT_TRUE(setDesktopWallpaper(kPicture));
    ASSERT_EQ(desktop.runs.size(), 1u);
    // Cinnamon takes a URI, as GNOME does, under its own schema.
    EXPECT_EQ(desktop.runs[0].arguments[1], "org.cinnamon.desktop.background");
    EXPECT_EQ(QUrl(parsedGVariant(desktop.runs[0].arguments[3])).toLocalFile(), kPicture);
  }
  {
    FakeDesktop desktop("KDE");
    ASSERT_TRUE(setDesktopWallpaper(kPicture));
    ASSERT_EQ(desktop.runs.size(), 1u);
    EXPECT_EQ(desktop.runs[0].program, "plasma-apply-wallpaperimage");
    // Plasma's tool gets the path unquoted as its only argument.
    EXPECT_EQ(desktop.runs[0].arguments, QStringList({kPicture}));
  }
}

TEST(DesktopTest, XfceSetsEveryMonitorsPictureOrMakesTheFirst) {
  {
    FakeDesktop desktop("XFCE");
    // The listing has two last-image properties and one color-style property; only last-image
    // entries are set.
    desktop.output = "/backdrop/screen0/monitor0/workspace0/last-image\n/backdrop/screen0/monitor0/workspace0/color-style\n"
                     "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n";
    ASSERT_TRUE(setDesktopWallpaper(kPicture));
    // One listing run plus one set run per last-image property gives 3 runs; runs[1] sets
    // monitor0's picture.
    ASSERT_EQ(desktop.runs.size(), 3u);
    EXPECT_EQ(desktop.runs[0].arguments, QStringList({"-c", "xfce4-desktop", "-l"}));
    EXPECT_EQ(desktop.runs[2].arguments, QStringList({"-c", "xfce4-desktop", "-p",
                                                      "/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "-s", kPicture}));
  }
  {
    FakeDesktop desktop("XFCE");
    // With empty output no last-image property exists, so after the listing one run creates one
    // with -n and gives the picture last.
    ASSERT_TRUE(setDesktopWallpaper(kPicture));
    ASSERT_EQ(desktop.runs.size(), 2u);
    EXPECT_TRUE(desktop.runs[1].arguments.contains("-n"));
    EXPECT_EQ(desktop.runs[1].arguments.last(), kPicture);
  }
}

TEST(DesktopTest, AnUnknownDesktopOrAFailedProgramIsNoSuccess) {
  {
    FakeDesktop desktop("LXQt");
    // An unsupported desktop starts no program and returns false.
    EXPECT_FALSE(setDesktopWallpaper(kPicture));
    EXPECT_TRUE(desktop.runs.empty());
  }
  {
    FakeDesktop desktop("KDE");
    desktop.failing = "plasma-apply-wallpaperimage";
    // Exit code 1 from the only program run makes the whole call fail.
    EXPECT_FALSE(setDesktopWallpaper(kPicture));
  }
}

// The user's desktop entry is found, and its Exec line starts the program at its path.
TEST(DesktopTest, TheUsersDesktopEntryStartsTheProgramAtAPathWithQuotes) {
  QTemporaryDir home, system;
  // Saved here and restored at the end so other tests keep their XDG folders.
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME"), dataDirs = qgetenv("XDG_DATA_DIRS");
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  qputenv("XDG_DATA_DIRS", system.path().toUtf8());
  // With empty data folders no entry exists, so the result is empty.
  EXPECT_TRUE(installedDesktopEntry().isEmpty());
  // The path holds quotes, $, backticks, a backslash and spaces, all of which the Exec line must
  // escape.
  const QString program = home.filePath("build dir/it's \"my\" $lumo`s` \\bin/lumo");
  ASSERT_TRUE(writeUserDesktopEntry(program, {"image/png", "image/jpeg"}));
  const QString entry = installedDesktopEntry();
  EXPECT_EQ(entry, home.filePath("applications/org.lumora.Lumora.desktop"));

  GKeyFile* file = g_key_file_new();
  ASSERT_TRUE(g_key_file_load_from_file(file, entry.toUtf8().constData(), G_KEY_FILE_NONE, nullptr));
  gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
  gchar* types = g_key_file_get_string(file, "Desktop Entry", "MimeType", nullptr);
  gint argc = 0;
  gchar** argv = nullptr;
  // Splitting Exec by shell rules must give exactly two words: the unchanged program path and %f.
  ASSERT_TRUE(g_shell_parse_argv(exec, &argc, &argv, nullptr));
  ASSERT_EQ(argc, 2);
  EXPECT_EQ(QString::fromUtf8(argv[0]), program);
  EXPECT_STREQ(argv[1], "%f");
  // MimeType joins the types with semicolons and ends with one.
  EXPECT_STREQ(types, "image/png;image/jpeg;");
  // These strings and the key file come from glib and are freed with glib's own calls.
  g_strfreev(argv);
  g_free(exec);
  g_free(types);
  g_key_file_free(file);
  qputenv("XDG_DATA_HOME", dataHome);
  qputenv("XDG_DATA_DIRS", dataDirs);
}

TEST(DesktopTest, DefaultApplicationsAreSetInOneRunOfXdgMime) {
  FakeDesktop desktop("GNOME");
  EXPECT_TRUE(setDefaultApplication({"image/png", "image/x-canon-cr2"}));
  ASSERT_EQ(desktop.runs.size(), 1u);
  EXPECT_EQ(desktop.runs[0].program, "xdg-mime");
  // One xdg-mime run names the desktop entry followed by every type in the given order.
  EXPECT_EQ(desktop.runs[0].arguments, QStringList({"default", "org.lumora.Lumora.desktop", "image/png", "image/x-canon-cr2"}));
  desktop.failing = "xdg-mime";
  EXPECT_FALSE(setDefaultApplication({"image/png"}));
}

// The real runner: arguments reach the program unchanged, whatever they hold.
TEST(DesktopTest, ProgramsGetTheirArgumentsWithoutAShell) {
  // printf repeats its "%s|" format for each remaining argument. Without a shell, "; rm -rf x" and
  // "$(id)" come out literally.
  const ProgramResult result = runProgram("printf", {"%s|", kPicture, "; rm -rf x", "$(id)"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(QString::fromUtf8(result.output), kPicture + "|; rm -rf x|$(id)|");
  // A program that cannot be started gives exit code -1.
  EXPECT_EQ(runProgram("/nonexistent/program", {}).exitCode, -1);
}

}  // namespace
}  // namespace lumo
