/*
 * Checks the batch output helpers: how an output path is built from an input name and a file type,
 * which types the output list offers, how an extension maps to a position in that list, and when
 * two folder paths count as the same place on disk.
 */
#include "batch/BatchOutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace lumo {
namespace {

TEST(BatchOutput, TheOutputNameTakesTheFirstExtensionOfTheType) {
  const FileTypeInfo& jpeg = *fileTypeByCode(FileTypeCode::JPEG);
  const FileTypeInfo& tiff = *fileTypeByCode(FileTypeCode::TIFF);
  EXPECT_EQ(batchOutputName("/out", "/in/a.tif", jpeg), "/out/a.jpg");
  // Only the last extension is replaced, whatever its case, so a.b.JPEG keeps a.b, and a trailing
  // slash on the folder does not double the separator.
  EXPECT_EQ(batchOutputName("/out/", "/in/a.b.JPEG", tiff), "/out/a.b.tif");
  // A name with no extension simply gets the type's first extension appended.
  EXPECT_EQ(batchOutputName("/out", "/in/README", jpeg), "/out/README.jpg");
}

TEST(BatchOutput, TheTypeListHoldsTheWritableTypes) {
  const auto& types = batchOutputTypes();
  ASSERT_FALSE(types.empty());
  for (const FileTypeInfo* t : types) {
    EXPECT_TRUE(t->writes) << t->name.toStdString();
    EXPECT_NE(t->code, FileTypeCode::LMRD);
  }
  // The lookup gives an index into batchOutputTypes(), ignores case and a leading dot, and gives
  // -1 for a type that is only read or not known at all.
  EXPECT_EQ(types[size_t(batchOutputTypeOfExtension(".JPEG"))]->code, FileTypeCode::JPEG);
  EXPECT_EQ(types[size_t(batchOutputTypeOfExtension("png"))]->code, FileTypeCode::PNG);
  EXPECT_EQ(batchOutputTypeOfExtension("heic"), -1);  // read only
  EXPECT_EQ(batchOutputTypeOfExtension("txt"), -1);
}

TEST(BatchOutput, FoldersAreComparedByWhereTheyAre) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in");
  QDir().mkpath(in + "/sub");
  // A symbolic link to the input folder must count as that folder, so the comparison goes by where
  // a path leads and not by its text.
  ASSERT_TRUE(QFile::link(in, dir.filePath("link")));
  const struct {
    QString other;
    bool same;
  } cases[] = {
      {in, true},
      {in + "/", true},
      {in + "/.", true},
      {in + "/sub/..", true},
      {dir.filePath("link"), true},
      {dir.filePath("link/"), true},
      {in + "/sub", false},
      {dir.filePath("out"), false},      // not there yet
      {dir.filePath("in2/../in"), true},  // through a folder that is not there
  };
  for (const auto& c : cases) EXPECT_EQ(isSameFolder(in, c.other), c.same) << c.other.toStdString();
}

}  // namespace
}  // namespace lumo
