// Files reached by URL: told apart from paths, and copied to a local file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/UrlFiles.h"

namespace lumo {
namespace {

TEST(UrlFiles, UrlsAreToldApartFromPaths) {
  const struct {
    const char* name;
    bool url;
  } cases[] = {{"mtp://Phone/DCIM/a.jpg", true}, {"file:///tmp/a.jpg", true}, {"smb://host/share/a.png", true},
               {"/home/u/a.jpg", false},        {"C:/Photos/a.jpg", false},   {"C:\\Photos\\a.jpg", false},
               {"photos/a.jpg", false},         {"a://x", false},             {"", false}};
  for (const auto& c : cases) EXPECT_EQ(isUrlFileName(c.name), c.url) << c.name;
}

TEST(UrlFiles, CopiesWhatTheUrlNamesAndReportsWhatItCannotReach) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath("on device.jpg"), target = dir.filePath("copy.jpg");
  // Writes the source and a target that already exists with other bytes.
  for (auto [path, bytes] : {std::pair(source, QByteArray("photo bytes")), std::pair(target, QByteArray("old"))}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QString error;
  // Copies through a file URL built from the local source path; on failure the error text is
  // shown.
  ASSERT_TRUE(copyUrlToFile(QUrl::fromLocalFile(source).toString(), target, &error)) << error.toStdString();
  QFile copy(target);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "photo bytes");  // an older file of that name is replaced

  // A missing local file and an unreachable device must each fail with error text and leave no
  // output file.
  for (const QString& url : {QUrl::fromLocalFile(dir.filePath("gone.jpg")).toString(),
                             QStringLiteral("mtp://no-such-device/DCIM/a.jpg")}) {
    error.clear();
    EXPECT_FALSE(copyUrlToFile(url, dir.filePath("out.jpg"), &error)) << url.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("out.jpg")));
  }
}

}  // namespace
}  // namespace lumo
