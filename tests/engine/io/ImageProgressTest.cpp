#include "engine/io/ImageProgress.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CodecTestImages.h"
#include "engine/io/ImageFile.h"

namespace lumo {
namespace {

using testimages::noise;

// The percentages a scope heard; answering "stop" from `stopAt` on.
struct Listener {
  std::vector<int> heard;
  int stopAt = 101;
  ImageProgressFn fn() {
    return [this](int percent) {
      heard.push_back(percent);
      return percent < stopAt;
    };
  }
  // How many answers were "stop": one, the codec asks no more after it.
  long stops() const {
    return std::count_if(heard.begin(), heard.end(), [this](int p) { return p >= stopAt; });
  }
  bool movedInBetween() const {
    return std::any_of(heard.begin(), heard.end(), [](int p) { return p > 0 && p < 100; });
  }
};

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImageProgressTest : public ::testing::TestWithParam<const char*> {
 protected:
  QString path(const QString& name) const { return dir.filePath(name + "." + GetParam()); }
  QTemporaryDir dir;
  const Bitmap picture = noise(320, 240, PixelFormat::ie24RGB, false);
};

// Reading and writing report rising percentages, a few hundred at most, that pass
// through the middle of the range.
TEST_P(ImageProgressTest, ReadAndWriteReportTheirRows) {
  QString error;
  Listener writing;
  {
    const ImageProgressScope scope(writing.fn());
    ASSERT_TRUE(saveImageFile(path("p"), picture, IOParams{}, &error)) << error.toStdString();
  }
  Listener reading;
  Bitmap back;
  IOParams params;
  {
    const ImageProgressScope scope(reading.fn());
    ASSERT_TRUE(loadImageFile(path("p"), back, params, &error)) << error.toStdString();
  }
  EXPECT_EQ(back.width(), 320);
  for (const Listener* heard : {&writing, &reading}) {
    EXPECT_TRUE(heard->movedInBetween());
    EXPECT_LE(heard->heard.size(), 101u);
    EXPECT_TRUE(std::is_sorted(heard->heard.begin(), heard->heard.end()));
    EXPECT_LE(heard->heard.back(), 100);
  }
}

// A listener that asks to stop fails the write with a clear error and leaves the file
// that was there as it was; a stopped read fails, also for a caller that takes damaged
// files, and leaves the caller's picture and parameters alone.
TEST_P(ImageProgressTest, StoppingLeavesFileAndPictureUntouched) {
  QString error;
  ASSERT_TRUE(saveImageFile(path("p"), picture, IOParams{}, &error)) << error.toStdString();
  const QByteArray before = bytesOf(path("p"));
  Listener writing;
  writing.stopAt = 40;
  {
    const ImageProgressScope scope(writing.fn());
    EXPECT_FALSE(saveImageFile(path("p"), noise(320, 240, PixelFormat::ie24RGB, false, 9), IOParams{}, &error));
  }
  EXPECT_TRUE(error.contains(stoppedMessage())) << error.toStdString();
  EXPECT_EQ(writing.stops(), 1);
  EXPECT_EQ(bytesOf(path("p")), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no half-written file beside it

  for (const bool acceptDamaged : {false, true}) {
    Listener reading;
    reading.stopAt = 40;
    Bitmap kept(2, 3, PixelFormat::ie8g);
    IOParams params;
    params.AcceptDamaged = acceptDamaged;
    params.FileName = "kept";
    error.clear();
    {
      const ImageProgressScope scope(reading.fn());
      EXPECT_FALSE(loadImageFile(path("p"), kept, params, &error));
    }
    EXPECT_TRUE(error.contains(stoppedMessage())) << error.toStdString();
    EXPECT_EQ(reading.stops(), 1);
    EXPECT_EQ(kept.width(), 2);
    EXPECT_EQ(params.FileName, "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(RowCodecs, ImageProgressTest, ::testing::Values("jpg", "png", "tif"));

// Scopes nest: the innermost is heard, an empty one silences the codecs, and none is
// heard once its scope has ended.
TEST(ImageProgressScopeTest, InnermostScopeIsHeard) {
  QTemporaryDir dir;
  const QString file = dir.filePath("p.png");
  const Bitmap picture = noise(64, 64, PixelFormat::ie24RGB, false);
  Listener outer, inner;
  {
    const ImageProgressScope outerScope(outer.fn());
    {
      const ImageProgressScope innerScope(inner.fn());
      ASSERT_TRUE(saveImageFile(file, picture, IOParams{}, nullptr));
    }
    EXPECT_TRUE(outer.heard.empty());
    EXPECT_FALSE(inner.heard.empty());
    {
      const ImageProgressScope silent{ImageProgressFn()};
      ASSERT_TRUE(saveImageFile(file, picture, IOParams{}, nullptr));
    }
    EXPECT_TRUE(outer.heard.empty());
    ASSERT_TRUE(saveImageFile(file, picture, IOParams{}, nullptr));
    EXPECT_FALSE(outer.heard.empty());
  }
  const size_t heard = outer.heard.size();
  ASSERT_TRUE(saveImageFile(file, picture, IOParams{}, nullptr));
  EXPECT_EQ(outer.heard.size(), heard);
}

}  // namespace
}  // namespace lumo
