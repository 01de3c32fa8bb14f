#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "WidgetsFixture.h"
#include "engine/io/ImageFile.h"
#include "engine/widgets/ThumbnailLoader.h"
#include "engine/widgets/ThumbnailMaker.h"

namespace lumo {
namespace {

using testing::testPicture;
using testing::writePicture;

TEST(ThumbnailLoaderTest, ResultsOfAnEarlierRoundAreDropped) {
  QTemporaryDir dir;
  QStringList first;
  for (int i = 0; i < 12; ++i) {
    first << dir.filePath(QString("old%1.jpg").arg(i));
    writePicture(first.back(), testPicture(800, 600, i % 5));
  }
  const QString current = dir.filePath("new.png");
  writePicture(current, testPicture(30, 20));

  ThumbnailLoader loader;
  QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
  for (const QString& path : first) loader.request(path, 64);
  loader.reset();
  loader.request(current, 64);
  QTRY_VERIFY_WITH_TIMEOUT(!loader.busy(), 30000);
  // Whatever of the first round was already running finishes meanwhile.
  QTest::qWait(1500);
  ASSERT_EQ(ready.count(), 1);
  EXPECT_EQ(ready.at(0).at(0).toString(), current);
  EXPECT_EQ(ready.at(0).at(1).value<QImage>().size(), QSize(30, 20));
}

TEST(ThumbnailMakerTest, FitsTheBoxAndReportsUnreadableFiles) {
  QTemporaryDir dir;
  const QString large = dir.filePath("large.jpg");
  writePicture(large, testPicture(1600, 1200));
  // libjpeg reduces by 1/8 here; the result must still be exact.
  EXPECT_EQ(makeThumbnail(large, 100).size(), QSize(100, 75));
  EXPECT_EQ(makeThumbnail(large, 1).size(), QSize(1, 1));

  // The camera's orientation turns the reduced decode upright as it does the full one.
  const QString turned = dir.filePath("turned.jpg");
  IOParams params;
  params.EXIF_HasEXIFData = true;
  params.EXIF_Orientation = 6;
  QString error;
  ASSERT_TRUE(saveImageFile(turned, testPicture(1600, 1200), params, &error)) << error.toStdString();
  const QImage upright = makeThumbnail(turned, 64);
  ASSERT_EQ(upright.size(), QSize(48, 64));
  // Turned a quarter clockwise: the picture's left edge (little blue) is now at the top.
  EXPECT_LT(qBlue(upright.pixel(24, 0)), 40);
  EXPECT_GT(qBlue(upright.pixel(24, 63)), 210);

  EXPECT_TRUE(makeThumbnail(dir.filePath("missing.png"), 64, &error).isNull());
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace lumo
