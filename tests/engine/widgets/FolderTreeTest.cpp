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

}  // namespace
}  // namespace lumo
