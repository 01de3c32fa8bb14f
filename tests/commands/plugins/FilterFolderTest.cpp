// The filters menu lists the ".8bf" files at the top of the folder, in any letter case,
// and nothing else; listing opens none of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestFilters.h"
#include "commands/plugins/FilterFolder.h"

namespace lumo {
namespace {

void touch(const QString& path, const QByteArray& bytes = "not a plug-in") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(FilterFolder, ListsTopLevelPlugInsOfAnyLetterCase) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkpath("sub"));
  ASSERT_TRUE(QDir(folder.path()).mkpath("looks-like.8bf"));  // a folder, not a file
  for (const char* name : {"b.8BF", "a.8bf", "C.8Bf", "notes.txt", "a.8bf.txt", "8bf", "sub/deep.8bf"})
    touch(folder.filePath(name));
  const QString dir = QDir(folder.path()).absolutePath();
  EXPECT_EQ(listPlugIns(folder.path()), QStringList({dir + "/a.8bf", dir + "/b.8BF", dir + "/C.8Bf"}));
}

TEST(FilterFolder, MissingOrEmptyFolderListsNothing) {
  QTemporaryDir folder;
  EXPECT_TRUE(listPlugIns(folder.path()).isEmpty());
  EXPECT_TRUE(listPlugIns(folder.filePath("missing")).isEmpty());
}

TEST(FilterFolder, DeliveredFolderHoldsTheExamples) {
  const QStringList listed = listPlugIns(test::deliveredFilters());
  EXPECT_EQ(listed, QStringList({test::deliveredFilter("color_tint"), test::deliveredFilter("emboss"),
                                 test::deliveredFilter("posterize")}));
}

}  // namespace
}  // namespace lumo
