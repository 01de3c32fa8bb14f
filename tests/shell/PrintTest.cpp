// The picture on the printed page: at its own size from its resolution when it fits,
// as large as fits otherwise, centred; printed to PDF and measured there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>


#include "shell/PictureSheet.h"
#include "shell/PdfPicture.h"
#include "support/GuiEnvironment.h"

namespace lumo {
namespace {

TEST(PrintTest, ThePictureKeepsItsSizeWhenItFitsAndShrinksWhenNot) {
  struct Case {
    QSize picture;
    int dpiX, dpiY;
    QRectF expected;
  };
  const QRectF page(0, 0, 600, 800);  // a device of 100 dots per inch: 6 × 8 inches
  const Case cases[] = {
      {{300, 150}, 150, 150, {200, 350, 200, 100}},  // 2 × 1 inches, centred
      {{300, 300}, 300, 150, {250, 300, 100, 200}},  // its own resolution across and down
      {{1200, 600}, 100, 100, {0, 250, 600, 300}},   // too wide: as wide as the page
      {{200, 1600}, 100, 100, {250, 0, 100, 800}},   // too high: as high as the page
      {{96, 96}, 0, -5, {250, 350, 100, 100}},       // no resolution counts as 96
  };
  for (const Case& c : cases)
    EXPECT_EQ(pictureRectOnPage(c.picture, c.dpiX, c.dpiY, page, 100, 100), c.expected) << c.picture.width();
  EXPECT_TRUE(pictureRectOnPage({}, 96, 96, page, 100, 100).isEmpty());
  EXPECT_EQ(orientationFor({300, 200}), QPageLayout::Landscape);
  EXPECT_EQ(orientationFor({200, 300}), QPageLayout::Portrait);
  EXPECT_EQ(orientationFor({200, 200}), QPageLayout::Portrait);
}

TEST(PrintTest, APdfShowsThePictureAtItsSize) {
  QTemporaryDir folder;
  const QString file = folder.filePath("page.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  PrintedPicture picture;
  picture.image = QImage(300, 150, QImage::Format_RGB32);
  picture.image.fill(Qt::red);
  picture.dpiX = picture.dpiY = 150;
  ASSERT_TRUE(paintPicture(printer, picture));

  const std::optional<PdfPicture> found = pictureOnFirstPage(file);
  ASSERT_TRUE(found);
  EXPECT_NEAR(found->page.width(), 595, 1);  // A4 in points, portrait
  // 2 × 1 inches is 144 × 72 points, in the middle of the page.
  EXPECT_NEAR(found->picture.width(), 144, 2);
  EXPECT_NEAR(found->picture.height(), 72, 2);
  EXPECT_NEAR(found->picture.center().x(), 595 / 2.0, 2);
  EXPECT_NEAR(found->picture.center().y(), 842 / 2.0, 2);
}

}  // namespace
}  // namespace lumo
