/*
 * Checks that the folder tree keeps one current folder and reports each change through
 * folderChanged. Setting an existing path selects it and emits the signal once. Setting the same
 * path again, even with a trailing slash, emits nothing. A missing path is refused and leaves the
 * selection alone. Choosing a row in the shown view is reported like a call. The second test fills
 * a parent folder with sixty siblings that sort before the chosen one, then waits until the chosen
 * row is at its sorted place and inside the viewport.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "engine/widgets/FolderTree.h"

namespace lumo {
namespace {

TEST(FolderTreeTest, FollowsTheCurrentFolderAndRejectsOthers) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("photos/2024"));
  const QString photos = QDir(dir.path()).filePath("photos");
  const QString year = QDir(photos).filePath("2024");

  FolderTree tree;
  QSignalSpy changed(&tree, &FolderTree::folderChanged);
  EXPECT_TRUE(tree.setCurrentFolder(year));
  EXPECT_EQ(tree.currentFolder(), year);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), year);
  // The trailing slash names the folder already current, so the call succeeds and the spy still
  // counts one signal.
  EXPECT_TRUE(tree.setCurrentFolder(year + "/"));
  EXPECT_EQ(changed.count(), 1);

  EXPECT_FALSE(tree.setCurrentFolder(dir.filePath("missing")));
  EXPECT_EQ(tree.currentFolder(), year);

  // Choosing a folder in the tree itself reports it as well.
  tree.resize(300, 400);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  const QModelIndex parent = tree.currentIndex().parent();
  ASSERT_TRUE(parent.isValid());
  tree.setCurrentIndex(parent);
  EXPECT_EQ(tree.currentFolder(), photos);
  EXPECT_EQ(changed.count(), 2);
}

TEST(FolderTreeTest, TheCurrentFolderStaysInSightAsItsParentIsListed) {
  QTemporaryDir dir;
  // Sixty folders listed before the chosen one push it far down once they are known.
  const QString parent = dir.filePath("parent"), chosen = dir.filePath("parent/z-chosen");
  ASSERT_TRUE(QDir().mkpath(chosen));
  // The names are zero-padded, so a00 to a59 sort in number order and all come before z-chosen.
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(QDir(parent).mkpath(QString("a%1").arg(i, 2, 10, QChar('0'))));

  FolderTree tree;
  tree.resize(300, 200);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  ASSERT_TRUE(tree.setCurrentFolder(chosen));
  // Listed and sorted: the chosen folder comes last.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.currentIndex().row() == 60; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return tree.viewport()->rect().contains(tree.visualRect(tree.currentIndex())); }, 10000));
}

}  // namespace
}  // namespace lumo
