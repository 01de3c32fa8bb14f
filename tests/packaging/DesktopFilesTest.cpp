// The desktop's files as written: the entry offers every type the program reads, the
// freedesktop validators accept them, and the release they name is this one.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "KeyFile.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/io/IOParams.h"

namespace lumo {
namespace {

// The trailing slash lets file names be appended directly to the packaging folder's path.
const QString kPackaging = QStringLiteral(LUMO_SOURCE_DIR "/packaging/");

QString fileText(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty string, so the checks on its text fail instead of stopping
  // the test.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(DesktopEntry, OffersATypeForEveryExtensionTheProgramReads) {
  const QMimeDatabase db;
  QSet<QString> offered;
  // The trailing semicolon of the MimeType value yields empty pieces, which the split drops.
  for (const QString& entry : keyFileValue(kPackaging + "org.lumora.Lumora.desktop", "MimeType").split(';', Qt::SkipEmptyParts)) {
    if (entry == QLatin1String("application/x-lumora-project")) continue;  // installed with the program
    const QMimeType type = db.mimeTypeForName(entry);
    EXPECT_TRUE(type.isValid()) << entry.toStdString() << " is no type the desktop knows";
    // The name comes from the database, so an alias written in the entry is compared under its
    // canonical name.
    offered.insert(type.name());
  }
  QStringList extensions;
  for (const FileTypeInfo& type : fileTypes())
    if (type.reads && type.code != FileTypeCode::LMRD) extensions += type.extensions;
  // Each raw pattern loses its first two characters, so "*.abc" becomes "abc".
  for (const QString& pattern : rawExtensionList().split(';', Qt::SkipEmptyParts)) extensions << pattern.mid(2);
  for (const QString& extension : extensions) {
    // The extension is lowercased and given a file name, and the database returns every type it
    // may mean; any one of them counts as offered.
    const QList<QMimeType> types = db.mimeTypesForFileName(QStringLiteral("photo.") + extension.toLower());
    if (types.isEmpty()) continue;  // a name the desktop gives no type
    const bool listed = std::any_of(types.begin(), types.end(), [&](const QMimeType& t) { return offered.contains(t.name()); });
    EXPECT_TRUE(listed) << extension.toStdString() << " (" << types.first().name().toStdString() << ") is not offered";
  }
  // The project's own type has to come first in the list.
  EXPECT_TRUE(keyFileValue(kPackaging + "org.lumora.Lumora.desktop", "MimeType").startsWith("application/x-lumora-project;"));
}

TEST(DesktopFiles, TheValidatorsAcceptThem) {
  struct Check {
    const char* tool;
    QStringList arguments;
  };
  const Check checks[] = {
      {"desktop-file-validate", {kPackaging + "org.lumora.Lumora.desktop"}},
      {"appstreamcli", {"validate", "--no-net", kPackaging + "org.lumora.Lumora.metainfo.xml"}},
      {"xmllint", {"--noout", kPackaging + "lumora.xml"}},
  };
  int ran = 0;
  for (const Check& c : checks) {
    const QString tool = QStandardPaths::findExecutable(c.tool);
    // A validator that is not installed is skipped, and ran counts those that did run.
    if (tool.isEmpty()) continue;
    QProcess p;
    p.start(tool, c.arguments);
    ASSERT_TRUE(p.waitForFinished(60000)) << c.tool;
    const QString output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << c.tool << ": " << output.toStdString();
    // Not even a warning or a hint.
    EXPECT_FALSE(output.contains(QRegularExpression(QStringLiteral("^[EWI]: "), QRegularExpression::MultilineOption)))
        << c.tool << ": " << output.toStdString();
    ++ran;
  }
  // Skipping when nothing ran keeps the test from passing without having checked anything.
  if (ran == 0) GTEST_SKIP() << "none of the validators is installed";
}

TEST(DesktopFiles, NameThisRelease) {
  const QString version = QStringLiteral(LUMO_VERSION);
  EXPECT_TRUE(fileText(kPackaging + "changelog").startsWith(QStringLiteral("lumora (%1) ").arg(version)));
  // The first release element in the metadata has to carry this build's version.
  const QRegularExpressionMatch release =
      QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(fileText(kPackaging + "org.lumora.Lumora.metainfo.xml"));
  EXPECT_EQ(release.captured(1), version);
  for (const char* page : {"lumo.1", "lumo-project.1", "lumo-batch.1"})
    EXPECT_TRUE(fileText(kPackaging + "man/" + page).contains(QStringLiteral("\"Lumora %1\"").arg(version))) << page;
}

// The software centres show the screenshot at the address and size the metadata gives.
TEST(DesktopFiles, TheScreenshotIsTheOneTheMetadataDescribes) {
  // The groups capture the width, the height and the path from "screenshots/" on, and that path is
  // then looked up under the packaging folder.
  const QRegularExpressionMatch image =
      QRegularExpression(QStringLiteral("<image type=\"source\" width=\"(\\d+)\" height=\"(\\d+)\">https://[^<]+/(screenshots/[^<]+)</image>"))
          .match(fileText(kPackaging + "org.lumora.Lumora.metainfo.xml"));
  ASSERT_TRUE(image.hasMatch());
  const QImage screenshot(kPackaging + image.captured(3));
  EXPECT_EQ(screenshot.size(), QSize(image.captured(1).toInt(), image.captured(2).toInt()));
}

}  // namespace
}  // namespace lumo
