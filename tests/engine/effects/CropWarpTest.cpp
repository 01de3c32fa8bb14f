// The perspective crop, the grid and perspective warps and the crop of a layer.
#include <QPainter>
#include <cstring>

#include "GeometryFixture.h"
#include "engine/effects/GridWarp.h"
#include "engine/effects/LayerCropWarp.h"
#include "engine/effects/MappedResample.h"
#include "engine/effects/PerspectiveCrop.h"
#include "engine/pixels/PixelConvert.h"
#include "engine/pixels/QImageBridge.h"

namespace lumo {
namespace {

using testing::patternBitmap;

// Compares only the colour rows, byte for byte over the rectangle, and not alpha. Bottom is
// inclusive, so a 48-row rectangle at 0 checks rows 0 to 47. Bytes per pixel come from the format:
// 3 for 24-bit and 6 for 48-bit.
bool samePixels(const Bitmap& a, const Bitmap& b, const QRect& where) {
  const int bytes = bitsPerPixel(a.format()) / 8;
  for (int y = where.top(); y <= where.bottom(); ++y)
    if (std::memcmp(a.scanline(y) + bytes * where.left(), b.scanline(y) + bytes * where.left(),
                    size_t(bytes * where.width())) != 0)
      return false;
  return true;
}

// Replaces the full alpha with x·7 + y, cut to a byte, so alpha varies from pixel to pixel and any
// move or blend would show in it. For example x = 40, y = 5 gives 285, which wraps to 29.
Bitmap withAlpha(Bitmap b) {
  b.addAlpha(255);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) b.mutableAlphaScanline(y)[x] = uint8_t(x * 7 + y);
  return b;
}

// Grips run clockwise from the top-left corner. Four grips are the corners, eight add each side's
// midpoint, and twelve split each side into thirds: across 10 to 70 that gives 30 and 50, and down
// 20 to 50 it gives 30 and 40.
TEST(GridWarp, GripsSitOnTheCornersAndDivideTheSides) {
  const QRectF area(10, 20, 60, 30);
  struct Case {
    int count;
    std::vector<QPointF> grips;
  } cases[] = {
      {4, {{10, 20}, {70, 20}, {70, 50}, {10, 50}}},
      {8, {{10, 20}, {40, 20}, {70, 20}, {70, 35}, {70, 50}, {40, 50}, {10, 50}, {10, 35}}},
      {12,
       {{10, 20}, {30, 20}, {50, 20}, {70, 20}, {70, 30}, {70, 40}, {70, 50}, {50, 50}, {30, 50}, {10, 50}, {10, 40},
        {10, 30}}},
  };
  for (const Case& c : cases) {
    const std::vector<QPointF> grips = warpGrips(area, c.count);
    // ASSERT rather than EXPECT, because the loop below indexes both vectors with the same index.
    ASSERT_EQ(grips.size(), c.grips.size()) << c.count;
    for (size_t i = 0; i < grips.size(); ++i) {
      EXPECT_NEAR(grips[i].x(), c.grips[i].x(), 1e-9) << c.count << " grip " << i;
      EXPECT_NEAR(grips[i].y(), c.grips[i].y(), 1e-9) << c.count << " grip " << i;
    }
  }
}

// Grips at their rest positions must give back an identical picture, for the plain surface and the
// perspective one, in 8 and 16 bits, including pixels outside the area.
TEST(GridWarp, UntouchedGripsLeaveEveryPixelAsItWas) {
  const QRectF area(5, 7, 40, 30);
  for (const bool perspective : {false, true})
    for (const int count : {4, 8, 12}) {
      for (const PixelFormat format : {PixelFormat::ie24RGB, PixelFormat::ie48RGB}) {
        Bitmap source = convertPixelFormat(withAlpha(patternBitmap(64, 48, count)), format);
        // The alpha comes from an equal 8-bit patterned picture, so each alpha row below is 64
        // bytes, one per pixel.
        source.shareAlphaFrom(withAlpha(patternBitmap(64, 48, count)));
        const Bitmap warped = gridWarp(source, WarpSurface(area, warpGrips(area, count), perspective));
        ASSERT_EQ(warped.format(), source.format());
        EXPECT_TRUE(samePixels(warped, source, QRect(0, 0, 64, 48))) << count << " grips, perspective " << perspective;
        for (int y = 0; y < 48; ++y)
          ASSERT_EQ(std::memcmp(warped.alphaScanline(y), source.alphaScanline(y), 64), 0) << count << " row " << y;
      }
    }
}

TEST(GridWarp, GripsMovedAlikeMoveTheAreaWithThem) {
  // Every grip 6 pixels right and 3 down: the area's pixels land shifted, exactly.
  const QRectF area(8, 8, 32, 24);
  const Bitmap source = patternBitmap(64, 48, 1);
  for (const int count : {4, 8, 12}) {
    std::vector<QPointF> grips = warpGrips(area, count);
    for (QPointF& g : grips) g += QPointF(6, 3);
    const Bitmap warped = gridWarp(source, WarpSurface(area, grips, false));
    // The area spans x 8 to 40 and y 8 to 32. Moved by (6, 3) it spans x 14 to 46 and y 11 to 35,
    // and each pixel there must equal the source pixel at (x − 6, y − 3).
    for (int y = 11; y < 35; ++y)
      for (int x = 14; x < 46; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(warped.scanline(y)[3 * x + c], source.scanline(y - 3)[3 * (x - 6) + c])
              << count << " grips at " << x << "," << y;
    // Outside the moved area the picture stays.
    EXPECT_TRUE(samePixels(warped, source, QRect(50, 0, 14, 48))) << count;
  }
}

TEST(GridWarp, TheInsideFollowsASmoothSurfaceThroughTheGrips) {
  // The top side's middle grip 10 pixels up: the top becomes a parabola and the inside
  // bends by less the further it is from the top, with no step anywhere.
  const QRectF area(0, 0, 100, 100);
  std::vector<QPointF> grips = warpGrips(area, 8);
  // With eight grips, index 1 is the midpoint of the top side.
  grips[1] += QPointF(0, -10);
  const WarpSurface surface(area, grips, false);
  // `at` takes coordinates from 0 to 1 across the area. The top edge follows −10·(1 − (2u − 1)²):
  // at u = 0.25 that is −10·0.75 = −7.5. Halfway down the bend halves, so 50 − 5 = 45, and the
  // bottom edge stays at 100.
  EXPECT_NEAR(surface.at(0.5, 0).y(), -10, 1e-9);
  EXPECT_NEAR(surface.at(0.25, 0).y(), -7.5, 1e-9);
  EXPECT_NEAR(surface.at(0.5, 0.5).y(), 50 - 5, 1e-9);
  EXPECT_NEAR(surface.at(0.5, 1).y(), 100, 1e-9);
  double last = surface.at(0.5, 0).y();
  for (int i = 1; i <= 100; ++i) {
    const double y = surface.at(0.5, i / 100.0).y();
    EXPECT_NEAR(y - last, 1.1, 0.11) << i;  // steps of even length: 110 pixels in 100 steps
    last = y;
  }
  // And the inverse finds the surface's points again.
  const std::optional<QPointF> uv = surface.find(surface.at(0.3, 0.6), QPointF(0.5, 0.5));
  ASSERT_TRUE(uv);
  EXPECT_NEAR(uv->x(), 0.3, 1e-5);
  EXPECT_NEAR(uv->y(), 0.6, 1e-5);
}

TEST(MappedResample, BetweenPixelsALinearRampIsMetExactly) {
  // The kernel reproduces straight ramps, so every fractional position of the inside reads
  // the ramp's value there, in each channel apart, with and without alpha, 8 and 16 bits.
  const int w = 48, h = 20;
  // Fractional offsets, so each read falls between source pixels in both directions.
  const float dx = 0.3f, dy = 0.625f;
  for (const bool alpha : {false, true})
    for (const PixelFormat format : {PixelFormat::ie24RGB, PixelFormat::ie48RGB}) {
      Bitmap ramp(w, h, PixelFormat::ie24RGB);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = ramp.mutableScanline(y) + 3 * x;
          // The largest values are 4·47 = 188, 9·19 = 171 and 2·47 + 3·19 = 151, and alpha reaches
          // 5·47 = 235, so no channel wraps and the ramp stays straight.
          p[0] = uint8_t(4 * x), p[1] = uint8_t(9 * y), p[2] = uint8_t(2 * x + 3 * y);
        }
      if (alpha) {
        ramp.addAlpha(255);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) ramp.mutableAlphaScanline(y)[x] = uint8_t(5 * x);
      }
      const Bitmap shifted = convertPixelFormat(
          resampleMapped(convertPixelFormat(ramp, format), w, h,
                         [&](int y, int x0, int count, float* sx, float* sy) {
                           // Pixel centres sit at +0.5, so destination pixel x reads the source at
                           // x + dx. The result is turned back to 24 bits for the checks.
                           for (int i = 0; i < count; ++i) sx[i] = float(x0 + i) + 0.5f + dx, sy[i] = float(y) + 0.5f + dy;
                         }),
          PixelFormat::ie24RGB);
      ASSERT_EQ(shifted.hasAlpha(), alpha);
      // Only the inside is checked: one row and column are left out at the start, and three at the
      // end.
      for (int y = 1; y < h - 3; ++y)
        for (int x = 1; x < w - 3; ++x) {
          const uint8_t* p = shifted.scanline(y) + 3 * x;
          const double fx = x + dx, fy = y + dy;
          const std::string at = std::to_string(x) + "," + std::to_string(y) + (alpha ? " alpha " : " ") +
                                 std::to_string(int(format));
          // 0.51 allows for rounding to a byte. At x = 10 the ramp is 4·10.3 = 41.2, so 41 passes.
          EXPECT_NEAR(p[0], 4 * fx, 0.51) << at;
          EXPECT_NEAR(p[1], 9 * fy, 0.51) << at;
          EXPECT_NEAR(p[2], 2 * fx + 3 * fy, 0.51) << at;
          if (alpha) EXPECT_NEAR(shifted.alphaScanline(y)[x], 5 * fx, 0.51) << at;
        }
    }
}

TEST(PerspectiveCrop, AnUprightRectangleGivesExactlyThePlainCrop) {
  const Bitmap source = withAlpha(patternBitmap(50, 40, 2));
  // The corners span x 7 to 37 and y 5 to 29, which gives 30 × 24. Each result pixel (x, y) is the
  // source pixel (x + 7, y + 5), in both colour and alpha.
  const Quad quad{QPointF(7, 5), QPointF(37, 5), QPointF(37, 29), QPointF(7, 29)};
  const Bitmap cropped = perspectiveCrop(source, quad);
  ASSERT_EQ(cropped.width(), 30);
  ASSERT_EQ(cropped.height(), 24);
  ASSERT_TRUE(cropped.hasAlpha());
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 30; ++x) {
      for (int c = 0; c < 3; ++c) ASSERT_EQ(cropped.scanline(y)[3 * x + c], source.scanline(y + 5)[3 * (x + 7) + c]);
      ASSERT_EQ(cropped.alphaScanline(y)[x], source.alphaScanline(y + 5)[x + 7]);
    }
}

TEST(PerspectiveCrop, ADrawnQuadrilateralBecomesAnExactRectangle) {
  // A red quadrilateral on white, as a sheet photographed at an angle: straightened, it
  // fills the whole result, with no white wedge at any side.
  QImage picture(120, 100, QImage::Format_RGB32);
  picture.fill(Qt::white);
  // The corners are listed top-left, top-right, bottom-right, bottom-left, the same order as the
  // upright case.
  const Quad quad{QPointF(20, 10), QPointF(100, 18), QPointF(110, 90), QPointF(8, 80)};
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 0, 0));
    painter.drawPolygon(QPolygonF({quad[0], quad[1], quad[2], quad[3]}));
  }
  const Bitmap cropped = perspectiveCrop(fromQImage(picture), quad);
  EXPECT_EQ(QSize(cropped.width(), cropped.height()), perspectiveCropSize(quad));
  // The expected size matches the longer of each pair of opposite sides, rounded: the bottom is
  // √10504 ≈ 102.5, giving 102, and the right is √5284 ≈ 72.7, giving 73.
  EXPECT_EQ(perspectiveCropSize(quad), QSize(102, 73));
  // Inside one pixel from the edges every pixel is the quadrilateral's red.
  const QImage result = toQImage(cropped);
  // The one-pixel border is skipped, because antialiasing blends the polygon's edge with the
  // white.
  for (int y = 1; y < result.height() - 1; ++y)
    for (int x = 1; x < result.width() - 1; ++x) {
      const QColor c = result.pixelColor(x, y);
      // The summed distance from pure (200, 0, 0) may be at most 12.
      ASSERT_LE(std::abs(c.red() - 200) + c.green() + c.blue(), 12) << x << "," << y;
    }
}

TEST(LayerCropWarp, CroppingTheBackgroundKeepsTheOtherLayersInPlace) {
  LayerStack stack;
  stack.add(testing::imageLayer(QRectF(0, 0, 100, 80), 0));
  stack.add(testing::imageLayer(QRectF(30, 40, 20, 10), 1));
  // Cropping the background to (10, 20, 50, 40) moves every other layer by (−10, −20), so the
  // layer at (30, 40) ends up at (20, 20).
  cropLayer(stack, 0, QRect(10, 20, 50, 40));
  EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 50, 40));
  EXPECT_EQ(stack.at(1).rect(), QRectF(20, 20, 20, 10));
  const Bitmap& bottom = stack.background()->bitmap;
  const Bitmap original = patternBitmap(100, 80, 0);
  // Each kept row is the original row y + 20, starting 10 pixels (30 bytes) in.
  for (int y = 0; y < 40; ++y)
    ASSERT_EQ(std::memcmp(bottom.scanline(y), original.scanline(y + 20) + 3 * 10, 3 * 50), 0) << y;

  // The perspective crop of the background moves them by its box's corner.
  perspectiveCropLayer(stack, 0, {QPointF(5, 4), QPointF(45, 6), QPointF(44, 36), QPointF(6, 35)});
  // The quad's bounding box starts at (5, 4), so the layer moves from (20, 20) to (15, 16).
  EXPECT_EQ(stack.at(1).rect(), QRectF(15, 16, 20, 10));
  EXPECT_EQ(stack.at(0).rect().size(), QSizeF(perspectiveCropSize({QPointF(5, 4), QPointF(45, 6), QPointF(44, 36),
                                                                   QPointF(6, 35)})));
}

TEST(LayerCropWarp, CroppingALayerKeepsItsPixelsWhereTheyWere) {
  // A layer drawn twice its bitmap's size: the crop's bitmap pixels count double.
  LayerStack stack;
  stack.add(testing::imageLayer(QRectF(0, 0, 100, 80), 0));
  auto layer = testing::imageLayer(QRectF(0, 0, 20, 10), 1);
  // A 20 × 10 bitmap shown at 40 × 20 has a scale of 2.
  layer->setRect(QRectF(30, 40, 40, 20));
  stack.add(std::move(layer));
  cropLayer(stack, 1, QRect(5, 2, 10, 6));
  // The crop (5, 2, 10, 6) in bitmap pixels becomes an offset of (10, 4) and a size of 20 × 12 on
  // the page, so (30 + 10, 40 + 4, 20, 12).
  EXPECT_EQ(stack.at(1).rect(), QRectF(40, 44, 20, 12));
  EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 100, 80));
  // A rectangle at (50, 50) lies wholly outside the 20 × 10 bitmap, and the crop throws instead of
  // giving an empty layer.
  EXPECT_THROW(cropLayer(stack, 1, QRect(50, 50, 5, 5)), std::invalid_argument);
}

}  // namespace
}  // namespace lumo
