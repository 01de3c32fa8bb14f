// The preview of one image file: decoded in the background, stale results dropped,
// quarter turns that leave the file alone.
#include <gtest/gtest.h>

#include <array>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "WidgetsFixture.h"
#include "engine/io/ImageFile.h"
#include "engine/widgets/ImagePreview.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

using testing::testPicture;
using testing::writeBytes;
using testing::writePicture;

class ImagePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    preview_.setAutoFit(true);
    preview_.resize(400, 300);
    preview_.show();
  }
  QString file(const QString& name) const { return dir_.filePath(name); }
  // Waits until the file asked for last is shown.
  void waitShown() { ASSERT_TRUE(QTest::qWaitFor([&] { return !preview_.loading(); }, 10000)); }
  const Bitmap* shown() const {
    const LayerStack* layers = preview_.layers();
    return layers && layers->background() ? &layers->background()->bitmap : nullptr;
  }

  QTemporaryDir dir_;
  ImagePreview preview_;
};

TEST_F(ImagePreviewTest, ShowsTheFileFittedAndOnlyTheLastOneAskedFor) {
  writePicture(file("big.png"), testPicture(1600, 1200));
  writePicture(file("small.png"), testPicture(40, 30, 1));
  QSignalSpy shownSpy(&preview_, &ImagePreview::fileShown);
  preview_.showFile(file("big.png"));
  preview_.showFile(file("small.png"));
  EXPECT_TRUE(preview_.loading());
  waitShown();
  // The big one was decoded before the small one was asked for, or dropped unstarted:
  // either way only the small one reaches the screen.
  ASSERT_EQ(shownSpy.count(), 1);
  EXPECT_EQ(shownSpy.at(0).at(0).toString(), file("small.png"));
  EXPECT_TRUE(shownSpy.at(0).at(1).toBool());
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(shown()->width(), 40);
  EXPECT_EQ(preview_.file(), file("small.png"));
  const QSize area = preview_.viewport()->size();
  EXPECT_NEAR(preview_.zoom(), std::min(area.width() / 40.0, area.height() / 30.0) * 100, 1e-6);

  // A file that cannot be read, and no file at all, show nothing.
  writeBytes(file("bad.jpg"), "not a picture");
  for (const QString& path : {file("bad.jpg"), QString()}) {
    preview_.showFile(file("big.png"));
    preview_.showFile(path);
    waitShown();
    EXPECT_EQ(preview_.layers(), nullptr) << path.toStdString();
    EXPECT_FALSE(shownSpy.last().at(1).toBool());
  }
}

TEST_F(ImagePreviewTest, PixelsOfTwoResolutionsAreShownSquare) {
  const struct {
    int dpiX, dpiY;
    QSize shown;
  } cases[] = {{200, 100, {40, 40}}, {100, 300, {120, 20}}, {72, 72, {40, 20}}};
  for (const auto& c : cases) {
    IOParams params;
    params.DpiX = c.dpiX;
    params.DpiY = c.dpiY;
    QString error;
    ASSERT_TRUE(saveImageFile(file("fax.bmp"), testPicture(40, 20), params, &error)) << error.toStdString();
    preview_.showFile(file("fax.bmp"));
    waitShown();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(QSize(shown()->width(), shown()->height()), c.shown) << c.dpiX << "x" << c.dpiY;
  }
}

TEST_F(ImagePreviewTest, QuarterTurnsTurnWhatIsShownAndNotTheFile) {
  const QString path = file("wide.bmp");
  writePicture(path, testPicture(4, 2, 2));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  preview_.showFile(path);
  waitShown();
  ASSERT_NE(shown(), nullptr);
  const Bitmap original = *shown();
  auto pixel = [](const Bitmap& b, int x, int y) {
    const uint8_t* p = b.scanline(y) + 3 * x;
    return std::array<uint8_t, 3>{p[0], p[1], p[2]};
  };

  preview_.rotateLeft();
  ASSERT_EQ(shown()->width(), 2);
  ASSERT_EQ(shown()->height(), 4);
  // Counter-clockwise: the top-right corner comes to the top left.
  EXPECT_EQ(pixel(*shown(), 0, 0), pixel(original, 3, 0));
  EXPECT_EQ(pixel(*shown(), 1, 3), pixel(original, 0, 1));
  preview_.rotateRight();
  preview_.rotateRight();
  // Clockwise from the original: the bottom-left corner comes to the top left.
  EXPECT_EQ(pixel(*shown(), 0, 0), pixel(original, 0, 1));
  EXPECT_EQ(shown()->width(), 2);

  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
  // Showing the file again shows it as it is on disk.
  preview_.showFile(path);
  waitShown();
  EXPECT_EQ(shown()->width(), 4);
  EXPECT_EQ(pixel(*shown(), 3, 0), pixel(original, 3, 0));
}

}  // namespace
}  // namespace lumo
