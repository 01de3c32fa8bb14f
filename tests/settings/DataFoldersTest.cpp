/*
 * Checks that setUpDataFolders copies the folders of a fake installation into a "Lumora" folder
 * under the given documents folder on a first start. On later starts it copies only what is
 * missing, and it reports a folder it cannot make. The fixture builds the installation tree for
 * each test inside a temporary root. Each test then calls setUpDataFolders and inspects the files
 * through the paths it returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "settings/DataFolders.h"

namespace lumo {
namespace {

// Missing parent folders are made first because the fixture writes several levels deep.
// ASSERT_TRUE in a void helper returns only from this helper, so a failed open skips the write but
// does not stop the test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A missing or unreadable file reads as an empty array, so comparing it with expected content
// fails plainly.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DataFoldersTest : public ::testing::Test {
 protected:
  // Only the installation tree is written here. The documents folder is named but never made, so
  // the first setUpDataFolders call in each test behaves as a first start.
  void SetUp() override {
    install_ = root_.path() + "/install";
    documents_ = root_.path() + "/documents";
    writeFile(install_ + "/brush_textures/3d-1.png", "texture");
    writeFile(install_ + "/samples/Frames/frame.png", "frame");
    writeFile(install_ + "/samples/Frames/deeper/star.png", "star");
    writeFile(install_ + "/colors/Basic.pal", "JASC-PAL");
  }
  QTemporaryDir root_;
  QString install_, documents_;
};

TEST_F(DataFoldersTest, FirstStartCopiesEveryDeliveredFolderWithItsSubFolders) {
  const DataFolders folders = setUpDataFolders(documents_, install_);
  ASSERT_TRUE(folders.available);
  EXPECT_EQ(folders.documents, documents_ + "/Lumora");
  EXPECT_EQ(readFile(folders.brushTextures + "/3d-1.png"), "texture");
  EXPECT_EQ(readFile(folders.samples + "/Frames/deeper/star.png"), "star");
  EXPECT_EQ(readFile(folders.colors + "/Basic.pal"), "JASC-PAL");
  // Nothing is delivered for plug-ins: the folder exists, empty, for the user to fill.
  EXPECT_TRUE(QFileInfo(folders.filters).isDir());
  // The plug-in folder name follows the pointer width of the build: 8-byte pointers select
  // filters_x64, anything else selects filters_x32.
  EXPECT_TRUE(folders.filters.endsWith(sizeof(void*) == 8 ? "filters_x64" : "filters_x32"));
}

TEST_F(DataFoldersTest, OnlyAMissingSubFolderIsCopiedAndUserChangesSurvive) {
  DataFolders folders = setUpDataFolders(documents_, install_);
  writeFile(folders.brushTextures + "/3d-1.png", "changed by the user");
  writeFile(folders.colors + "/Mine.pal", "mine");
  // Deleting the samples copy makes it missing again. The second call must restore it while the
  // changed texture and the user's own palette stay as they are.
  QDir(folders.samples).removeRecursively();

  folders = setUpDataFolders(documents_, install_);
  EXPECT_EQ(readFile(folders.brushTextures + "/3d-1.png"), "changed by the user");
  EXPECT_EQ(readFile(folders.colors + "/Mine.pal"), "mine");
  EXPECT_EQ(readFile(folders.samples + "/Frames/frame.png"), "frame");
}

TEST_F(DataFoldersTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file at the documents path makes it impossible to create the Lumora folder beneath it.
  // The path that failed comes back through the optional third argument.
  writeFile(root_.path() + "/blocked", "a file where the folder should go");
  QString failed;
  const DataFolders folders = setUpDataFolders(root_.path() + "/blocked", install_, &failed);
  EXPECT_FALSE(folders.available);
  EXPECT_EQ(failed, root_.path() + "/blocked/Lumora");
}

}  // namespace
}  // namespace lumo
