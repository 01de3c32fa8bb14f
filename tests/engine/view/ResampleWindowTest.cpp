// Resampling a part of a picture from only the window of it that the part reads.
#include <gtest/gtest.h>

#include <QImage>

#include "ViewTestPictures.h"
#include "engine/render/ResampleFilter.h"

namespace lumo {
namespace {

// Channels vary with x, y and x*y, and alpha is 255 - (x + 3y) % 200, which stays between 56 and
// 255, so every pixel is translucent to some degree; the result is converted to premultiplied ARGB
// before it is returned.
QImage translucentPicture(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgba((x * 37) % 256, (y * 11) % 256, (x * y) % 256, 255 - (x + 3 * y) % 200));
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// `result` is the size of the whole resampled picture, and `part` is the rectangle of that result
// to produce, in result pixels, so the output is `part.size()`.
struct WindowCase {
  QSize result;
  QRect part;
};

TEST(ResampleWindow, EqualsTheWholeSourceForEveryFilter) {
  const QImage source = translucentPicture(300, 200);
  const WindowCase cases[] = {
      {{130, 90}, QRect(17, 9, 61, 40)},      // reducing, inside
      {{130, 90}, QRect(0, 0, 130, 90)},      // reducing, all of it
      {{700, 450}, QRect(333, 201, 97, 55)},  // enlarging
      {{700, 450}, QRect(650, 400, 50, 50)},  // enlarging, at the far edges
      {{41, 19}, QRect(0, 3, 12, 16)},        // strong reduction at the near edges
  };
  // Each filter index from 0 to kResampleFilterCount - 1 is cast to ResampleFilter and run through
  // every case.
  for (int f = 0; f < kResampleFilterCount; ++f) {
    const auto filter = ResampleFilter(f);
    for (const WindowCase& c : cases) {
      // The window is the source rectangle that the part reads; it must be non-empty and lie
      // within the source's bounds.
      const QRect window = resampleSourceRect(source.size(), c.result.width(), c.result.height(), filter, c.part);
      ASSERT_FALSE(window.isEmpty());
      EXPECT_TRUE(QRect(QPoint(0, 0), source.size()).contains(window));
      const QImage expected = resampleWithFilter(source, c.result.width(), c.result.height(), filter, c.part);
      // Resampling from the copied window alone, given where it sits and the full source size,
      // must match resampling the whole source with zero difference.
      const QImage made = resampleWindow(source.copy(window), window, source.size(), c.result.width(),
                                         c.result.height(), filter, c.part);
      ASSERT_EQ(made.size(), c.part.size()) << "filter " << f;
      EXPECT_EQ(maxDifference(made, expected), 0) << "filter " << f << " part " << c.part.x() << "," << c.part.y();
    }
  }
}

TEST(ResampleWindow, BandsMadeFromTheirOwnSourceRowsEqualTheWhole) {
  const QImage source = translucentPicture(300, 200);
  const WindowCase cases[] = {{{130, 90}, QRect(17, 9, 61, 40)}, {{700, 450}, QRect(333, 201, 97, 55)}};
  for (int f = 0; f < kResampleFilterCount; ++f) {
    const auto filter = ResampleFilter(f);
    for (const WindowCase& c : cases) {
      const BandResampler resampler(source.size(), c.result.width(), c.result.height(), filter, c.part);
      QImage made(c.part.size(), QImage::Format_ARGB32_Premultiplied);
      // Bands are 7 result rows tall and the last one is clipped: for part (17, 9, 61, 40),
      // bottom() is 48, so bands start at 9, 16, …, 44, and the last covers rows 44 to 48
      // (exclusive end 49).
      for (int top = c.part.top(); top <= c.part.bottom(); top += 7) {
        const int bottom = std::min(c.part.bottom() + 1, top + 7);
        // The band's rows are [top, bottom), with an exclusive end, and sourceRect gives the
        // source rows that those rows read.
        const QRect rows = resampler.sourceRect(top, bottom);
        // Each band is written into `made` at row top - part.top(), so the bands together fill the
        // part.
        ASSERT_TRUE(resampler.resampleRows(source.copy(rows), rows, top, bottom, made.scanLine(top - c.part.top()),
                                           made.bytesPerLine(), 0))
            << "filter " << f;
        // A window short of a row the band reads is refused.
        const QRect short_ = rows.adjusted(0, 1, 0, 0);
        EXPECT_FALSE(resampler.resampleRows(source.copy(short_), short_, top, bottom, made.scanLine(0),
                                            made.bytesPerLine(), 0));
      }
      const QImage expected = resampleWithFilter(source, c.result.width(), c.result.height(), filter, c.part);
      // `made` was built as premultiplied ARGB, so the expected result is converted to that format
      // before the comparison.
      EXPECT_EQ(maxDifference(made, expected.convertToFormat(QImage::Format_ARGB32_Premultiplied)), 0)
          << "filter " << f;
    }
  }
}

TEST(ResampleWindow, AWindowMissingPixelsGivesNothing) {
  const QImage source = translucentPicture(300, 200);
  for (ResampleFilter filter : {ResampleFilter::rfLanczos3, ResampleFilter::rfWICFant, ResampleFilter::rfNone}) {
    const QRect window = resampleSourceRect(source.size(), 150, 100, filter, QRect(40, 40, 30, 30));
    // Dropping the window's leftmost column leaves out a column the part reads.
    const QRect short_ = window.adjusted(1, 0, 0, 0);
    EXPECT_TRUE(
        resampleWindow(source.copy(short_), short_, source.size(), 150, 100, filter, QRect(40, 40, 30, 30)).isNull());
    // A window whose size does not match its rectangle is refused as well.
    EXPECT_TRUE(resampleWindow(source.copy(window), window.adjusted(0, 0, 1, 0), source.size(), 150, 100, filter,
                               QRect(40, 40, 30, 30))
                    .isNull());
  }
}

}  // namespace
}  // namespace lumo
