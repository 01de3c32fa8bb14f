// This build installed into a temporary prefix, as `make install` and the package do:
// what lands where, and the installed programs at work from there.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "KeyFile.h"
#include "support/PrivateUser.h"
#include "document/ProjectFile.h"
#include "engine/pixels/QImageBridge.h"

namespace lumo {
namespace {

// Reads a whole file. A file that cannot be opened gives an empty array, so an installed copy that
// is missing fails against any non-empty source, while two missing files compare equal.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The outcome of one child process. exitCode stays -1 when the process did not finish normally,
// and no test accepts that as success.
struct ProcessRun {
  int exitCode = -1;
  QString out, err;
};

// Applies env only when it holds variables, so the default empty environment leaves the child with
// the inherited one. Waits up to 300000 ms (five minutes). A timeout, a crash or a failed start
// returns the default ProcessRun: exit code -1 with empty output.
ProcessRun run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
  QProcess p;
  if (!env.isEmpty()) p.setProcessEnvironment(env);
  p.start(program, arguments);
  if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit) return {};
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

// Installs the build once per test process with the CMake install command and shares the resulting
// prefix among all tests. Each test first asserts that the install succeeded, so a failed install
// shows its own output in every test rather than a string of missing-file failures.
class InstalledTree : public ::testing::Test {
 protected:
  // One installation for all the tests of this process.
  static void SetUpTestSuite() {
    // Held on the heap because it must outlive each single test. TearDownTestSuite deletes it, and
    // that removes the whole temporary tree.
    prefix_ = new QTemporaryDir;
    const ProcessRun r = run(QStringLiteral(LUMO_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(LUMO_BINARY_DIR), QStringLiteral("--prefix"), prefix_->path()});
    // Output and error text are kept only on failure, so an empty installError_ is the success
    // signal that SetUp checks.
    installError_ = r.exitCode == 0 ? QString() : r.out + r.err;
  }
  static void TearDownTestSuite() { delete prefix_; }
  // An ASSERT in SetUp ends the test before its body runs, so no test body runs against a failed
  // install.
  void SetUp() override { ASSERT_TRUE(installError_.isEmpty()) << installError_.toStdString(); }

  // Maps a prefix-relative name to its place in the temporary prefix, e.g. "bin/lumo" to
  // "<prefix>/bin/lumo".
  static QString path(const QString& relative) { return prefix_->filePath(relative); }
  // A project of one 600 x 300 version, grey 200 all over.
  static QString writeProject(const QString& file) {
    Version v;
    QImage image(600, 300, QImage::Format_RGB888);
    image.fill(QColor(200, 200, 200));
    auto bg = std::make_unique<ImageLayer>();
    bg->bitmap = fromQImage(image);
    bg->Width = 600;
    bg->Height = 300;
    v.Layers.add(std::move(bg));
    // saveProjectFile returns an empty string on success and error text otherwise. EXPECT is used
    // here because gtest allows ASSERT only in functions returning void.
    EXPECT_EQ(saveProjectFile(file, {&v}), QString());
    return file;
  }

  // Owned by the suite: null until SetUpTestSuite runs and deleted in TearDownTestSuite.
  static QTemporaryDir* prefix_;
  static QString installError_;
};

QTemporaryDir* InstalledTree::prefix_ = nullptr;
QString InstalledTree::installError_;

TEST_F(InstalledTree, ProgramsInBinDataInShareAndTheDesktopFilesInTheirPlaces) {
  // Each installed program must be a regular file with execute permission under bin/.
  for (const char* program : {"bin/lumo", "bin/lumo-project", "bin/lumo-batch"}) {
    const QFileInfo info(path(program));
    EXPECT_TRUE(info.isFile() && info.isExecutable()) << program;
  }
  // Every delivered file, unchanged, and the translators' template made from them.
  const QDir data(QStringLiteral(LUMO_SOURCE_DIR "/data"));
  // Walks every file of the source data folder, subfolders included, and expects a byte-identical
  // copy under share/lumora/ at the same relative path.
  QDirIterator it(data.path(), QDir::Files, QDirIterator::Subdirectories);
  int delivered = 0;
  while (it.hasNext()) {
    const QString file = it.next(), relative = data.relativeFilePath(file);
    const QString installed = path(QStringLiteral("share/lumora/") + relative);
    // The data folder's README.md is checked to be absent from the install and is not counted.
    if (relative == QLatin1String("README.md")) {
      EXPECT_FALSE(QFileInfo::exists(installed));
      continue;
    }
    EXPECT_EQ(fileBytes(installed), fileBytes(file)) << relative.toStdString();
    ++delivered;
  }
  // Keeps the loop from passing when the walk finds nothing, e.g. with a wrong source path.
  EXPECT_GT(delivered, 20);
  // The translators' template is generated in the build tree and must be installed unchanged
  // beside the delivered data.
  EXPECT_EQ(fileBytes(path("share/lumora/~transl.dt")), fileBytes(QStringLiteral(LUMO_BINARY_DIR "/src/app/~transl.dt")));

  // The desktop entry, metadata, MIME package, thumbnailer, documentation, manual pages and
  // scalable icons must each be a regular file at its standard place under share/.
  for (const char* file :
       {"share/applications/org.lumora.Lumora.desktop", "share/metainfo/org.lumora.Lumora.metainfo.xml",
        "share/mime/packages/lumora.xml", "share/thumbnailers/lumora.thumbnailer", "share/doc/lumora/copyright",
        "share/doc/lumora/changelog.gz", "share/man/man1/lumo.1.gz", "share/man/man1/lumo-project.1.gz",
        "share/man/man1/lumo-batch.1.gz", "share/icons/hicolor/scalable/apps/lumora.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-lumora-project.svg"})
    EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file;
}

// The metadata, its desktop entry and its icon as a software centre finds them together.
TEST_F(InstalledTree, AppStreamAcceptsTheTree) {
  // A missing validator skips the test rather than failing it.
  const QString appstream = QStandardPaths::findExecutable("appstreamcli");
  if (appstream.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed";
  // --no-net keeps validation offline. The output must also name the metainfo file, which shows
  // the validator actually found it in the tree.
  const ProcessRun r = run(appstream, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), prefix_->path()});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("org.lumora.Lumora.metainfo.xml"))) << r.out.toStdString();
}

TEST_F(InstalledTree, IconsAtEveryFixedSizeOfTheTheme) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
    for (const char* icon : {"apps/lumora.png", "mimetypes/application-x-lumora-project.png"}) {
      SCOPED_TRACE(testing::Message() << size << " " << icon);
      // Both %1 take the size, e.g. 48 with "apps/lumora.png" gives
      // share/icons/hicolor/48x48/apps/lumora.png.
      const QImage image(path(QStringLiteral("share/icons/hicolor/%1x%1/%2").arg(size).arg(icon)));
      // A missing file loads as a null 0 x 0 image, so this ASSERT stops the pixel reads below
      // from running on it.
      ASSERT_EQ(image.size(), QSize(size, size));
      EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // drawn on transparency
      // The centre must be fully opaque; for size 16 that is pixel (8, 8).
      EXPECT_EQ(image.pixelColor(size / 2, size / 2).alpha(), 255);
    }
}

// Machine code never lies under share/; the first start still finds the delivered plug-ins
// through the data folder's "filters_x64", a relative link, so the tree can move.
TEST_F(InstalledTree, PlugInsLieOutsideShareAndTheDataFolderLeadsToThem) {
  // Hidden files are walked too, so a dot-file holding machine code is caught.
  QDirIterator it(path("share"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    // ELF files begin with 0x7F followed by "ELF". A file shorter than four bytes reads fewer
    // bytes and never matches.
    EXPECT_NE(f.read(4), QByteArray("\x7f" "ELF")) << f.fileName().toStdString();
  }
  // The link name follows pointer width: 8-byte pointers give filters_x64.
  const QString link = path(sizeof(void*) == 8 ? "share/lumora/filters_x64" : "share/lumora/filters_x32");
  ASSERT_TRUE(QFileInfo(link).isSymLink());
  // A relative link target keeps resolving when the whole prefix is moved.
  EXPECT_TRUE(std::filesystem::read_symlink(link.toStdString()).is_relative());
  // Resolved through the link, the path must land on the plug-in folder inside this prefix.
  EXPECT_EQ(QFileInfo(link).canonicalFilePath(), QFileInfo(path(LUMO_PLUGINDIR)).canonicalFilePath());
  EXPECT_TRUE(QFileInfo(path(LUMO_PLUGINDIR)).isDir());
}

TEST_F(InstalledTree, TheProgramStartsFromItAndFindsItsTranslationsExamplePhotoAndData) {
  // A program in the installed bin/ finds the installed data, and the translations in it.
  const QString probe = path("bin/install_probe");
  // Copied into the installed bin/ so that it runs as a program of the installed tree.
  ASSERT_TRUE(QFile::copy(QStringLiteral(LUMO_INSTALL_PROBE), probe));
  const ProcessRun found = run(probe, {QStringLiteral("translate"), QStringLiteral("de"), QStringLiteral("File")});
  // Removed before any check, so a failure does not leave an extra program in the shared prefix.
  QFile::remove(probe);
  // Two lines are expected: the canonical data folder, then the German word for "File" from the
  // installed translations.
  EXPECT_EQ(found.out, QFileInfo(path("share/lumora")).canonicalFilePath() + QStringLiteral("\nDatei\n"));

  // The editor itself, offscreen, for a user of its own, opening the installed example photo.
  QTemporaryDir user;
  const QString photo = path("share/lumora/examples/photo.jpg");
  QProcess editor;
  // The editor gets an environment built for the temporary user folder, and the checks below read
  // its files from there.
  editor.setProcessEnvironment(privateUserEnvironment(QDir(user.path())));
  editor.start(path("bin/lumo"), {photo});
  ASSERT_TRUE(editor.waitForStarted(10000));
  // The data folders are filled while the window is made; the photo opens as it shows.
  const QString documents = user.filePath("home/Documents/Lumora");
  // Polls every 100 ms, at most 300 times (30 s), for the copied palette that marks the data
  // folders as filled. Then it waits 1.5 s more for the photo to open.
  for (int i = 0; i < 300 && !QFileInfo::exists(documents + "/colors/Basic.pal"); ++i) QThread::msleep(100);
  QThread::msleep(1500);
  EXPECT_EQ(editor.state(), QProcess::Running) << editor.readAllStandardError().toStdString();
  ::kill(pid_t(editor.processId()), SIGTERM);  // closed as the session closes it
  ASSERT_TRUE(editor.waitForFinished(30000));
  EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();

  // The recent-files list must name the photo given on the command line.
  EXPECT_TRUE(QString::fromUtf8(fileBytes(user.filePath("data/Lumora/recent.txt"))).contains(photo));
  // Data copied into the user's documents must match the installed originals byte for byte.
  for (const char* file : {"brush_textures/3d-1.png", "samples/Frames/Gold.png", "colors/Basic.pal"})
    EXPECT_EQ(fileBytes(documents + '/' + file), fileBytes(path("share/lumora/") + file)) << file;
  EXPECT_TRUE(QFileInfo(documents + (sizeof(void*) == 8 ? "/filters_x64" : "/filters_x32")).isDir());
}

// The thumbnailer entry's own command line, as a file manager fills it in.
TEST_F(InstalledTree, ThumbnailerEntryMakesThumbnailsOfProjects) {
  const QString entry = path("share/thumbnailers/lumora.thumbnailer");
  // keyFileValue returns the raw text after "MimeType=", so the trailing semicolon is part of the
  // expected value.
  EXPECT_EQ(keyFileValue(entry, "MimeType"), "application/x-lumora-project;");
  const QString tryExec = keyFileValue(entry, "TryExec");
  // TryExec is looked up only in the prefix's bin/, not on PATH.
  EXPECT_FALSE(QStandardPaths::findExecutable(tryExec, {path("bin")}).isEmpty()) << tryExec.toStdString();

  QTemporaryDir dir;
  // The project's name holds a space, and the command below is split on spaces before %i is
  // substituted, so the path must still reach the program as one argument.
  const QString project = writeProject(dir.filePath("holiday photo.lmrd")), out = dir.filePath("out.png");
  QStringList command = keyFileValue(entry, "Exec").split(' ');
  ASSERT_GE(command.size(), 4);
  // %i is the input project, %o the output PNG and %s the size, here 128.
  command.replaceInStrings("%i", project).replaceInStrings("%o", out).replaceInStrings("%s", "128");
  // The first word is the program, resolved in the prefix's bin/; the remaining words are its
  // arguments.
  const QString program = QStandardPaths::findExecutable(command.takeFirst(), {path("bin")});
  ASSERT_FALSE(program.isEmpty());
  const ProcessRun r = run(program, command);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QImage thumbnail(out, "PNG");
  // The 600 x 300 project fits into 128 as 128 x 64, keeping its 2:1 shape.
  ASSERT_EQ(thumbnail.size(), QSize(128, 64));
  // The centre keeps the project's grey of 200, within 4 levels.
  EXPECT_NEAR(thumbnail.pixelColor(64, 32).green(), 200, 4);
}

// The installed MIME type, by name and by the first bytes, with its icon.
TEST_F(InstalledTree, ProjectsAreKnownByNameAndByContent) {
  const QString updater = QStandardPaths::findExecutable("update-mime-database");
  if (updater.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
  // Builds the MIME cache inside the prefix's share/mime so that its database can be read through
  // XDG_DATA_DIRS.
  ASSERT_EQ(run(updater, {path("share/mime")}).exitCode, 0);

  QTemporaryDir dir;
  const QString project = writeProject(dir.filePath("p.lmrd"));
  // A copy without extension is matched by content alone, an empty file only by its extension, and
  // a short text file must come out as plain text.
  const QString unnamed = dir.filePath("no-extension"), empty = dir.filePath("empty.lmrd"), text = dir.filePath("notes");
  QFile::copy(project, unnamed);
  QFile(empty).open(QIODevice::WriteOnly);
  QFile notes(text);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("IMAGEENLAYER, almost\n");
  notes.close();

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The prefix's share/ comes first in the search. XDG_DATA_HOME names a folder that is never
  // created, so no user-level MIME definitions take part.
  env.insert("XDG_DATA_DIRS", path("share") + ":/usr/local/share:/usr/share");
  env.insert("XDG_DATA_HOME", dir.filePath("nothing"));
  // The probe prints the type name, a space and the icon name.
  const QString ours = QStringLiteral("application/x-lumora-project application-x-lumora-project\n");
  for (const QString& file : {project, unnamed, empty})
    EXPECT_EQ(run(QStringLiteral(LUMO_INSTALL_PROBE), {QStringLiteral("mime"), file}, env).out, ours) << file.toStdString();
  // startsWith because the icon name follows the type on the same line.
  EXPECT_TRUE(run(QStringLiteral(LUMO_INSTALL_PROBE), {QStringLiteral("mime"), text}, env).out.startsWith("text/plain"));
}

}  // namespace
}  // namespace lumo
