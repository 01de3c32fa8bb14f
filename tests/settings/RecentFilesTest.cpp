/*
 * Tests the RecentFiles list. Adding a path puts it first, removes its earlier copy and keeps at
 * most fifteen entries. The list loads from and saves to a UTF-8 text file with one path per line.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/RecentFiles.h"

namespace lumo {
namespace {

TEST(RecentFiles, NewestFirstWithoutDuplicatesAndAtMostFifteen) {
  RecentFiles recent;
  // Twenty adds keep only the last fifteen, 19 down to 5; paths 0 to 4 fall off the end.
  for (int i = 0; i < 20; ++i) recent.UpdateRecenttems(QString("/p/%1.jpg").arg(i));
  ASSERT_EQ(recent.paths().size(), 15);
  EXPECT_EQ(recent.paths().front(), "/p/19.jpg");
  EXPECT_EQ(recent.paths().back(), "/p/5.jpg");
  recent.UpdateRecenttems("/p/10.jpg");  // already listed: moves to the top
  EXPECT_EQ(recent.paths().front(), "/p/10.jpg");
  EXPECT_EQ(recent.paths().size(), 15);
  EXPECT_EQ(recent.paths().count("/p/10.jpg"), 1);
  // Called without a path, the order stays unchanged.
  recent.UpdateRecenttems();
  EXPECT_EQ(recent.paths().front(), "/p/10.jpg");
}

TEST(RecentFiles, ReadsWithOrWithoutAByteOrderMarkDroppingRelativeAndRepeatedPathsAndWritesOne) {
  QTemporaryDir dir;
  const QString name = QString::fromUtf8("/photos/\xC3\xA9t\xC3\xA9.jpg");
  // The same content is read once with a byte order mark and once without. Both CRLF and LF end a
  // line, and the relative path, the repeated /b.png and the empty line are dropped.
  for (const QByteArray& head : {QByteArray("\xEF\xBB\xBF"), QByteArray()}) {
    QFile file(dir.filePath("recent.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head + name.toUtf8() + "\r\n/b.png\ndata/examples/photo.jpg\n/b.png\n\n");
    file.close();
    RecentFiles recent;
    recent.load(file.fileName());
    EXPECT_EQ(recent.paths(), QStringList({name, "/b.png"}));
  }
  RecentFiles recent;
  recent.UpdateRecenttems("/b.png");
  recent.UpdateRecenttems(name);
  // The folders on this path do not exist yet, so save must create them.
  const QString saved = dir.filePath("new/folder/recent.txt");
  ASSERT_TRUE(recent.save(saved));
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A saved file starts with a byte order mark and ends every line, the last included, with CRLF.
  EXPECT_EQ(file.readAll(), "\xEF\xBB\xBF" + name.toUtf8() + "\r\n/b.png\r\n");
  RecentFiles missing;
  // A missing file loads as an empty list without error.
  missing.load(dir.filePath("none.txt"));
  EXPECT_TRUE(missing.paths().isEmpty());
}

}  // namespace
}  // namespace lumo
