#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaintFixture.h"
#include "engine/paint/FloodFill.h"
#include "engine/selection/SelectionMask.h"

namespace lumo {
namespace {

// A picture drawn in characters: '.' black, 'g' dark grey (10), '#' a light wall (200).
const std::vector<std::string> kPicture = {
    "...#....",
    "...#.##.",
    "####.#..",
    "g...#...",
    "g..#.#..",
    "...#..#.",
};

LayerStack drawn(const std::vector<std::string>& rows) {
  LayerStack stack = paintStack(int(rows[0].size()), int(rows.size()));
  Bitmap& b = imageAt(stack).bitmap;
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < int(rows[0].size()); ++x) {
      const int v = rows[size_t(y)][size_t(x)] == '#' ? 200 : rows[size_t(y)][size_t(x)] == 'g' ? 10 : 0;
      setRgb(b, x, y, {v, v, v});
    }
  return stack;
}

// Which pixels took the fill colour (red): 'x', the others '-'.
std::vector<std::string> filled(const Bitmap& b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height(); ++y) {
    std::string row;
    for (int x = 0; x < b.width(); ++x) row += rgbAt(b, x, y) == Rgb{255, 0, 0} ? 'x' : '-';
    rows.push_back(row);
  }
  return rows;
}

TEST(FloodFill, FillsTheFourConnectedRegionOfSimilarColour) {
  struct Case {
    QPoint seed;
    int tolerance;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Tolerance 0: the dark grey stays, the diagonal neighbour beyond the wall too.
      {{5, 3}, 0, {"----xxxx", "----x--x", "----x-xx", "-----xxx", "------xx", "-------x"}},
      {{1, 4}, 0, {"--------", "--------", "--------", "-xxx----", "-xx-----", "xxx-----"}},
      // 10 lies within round(4 × 2.55) = 10: the grey joins.
      {{1, 4}, 10, {"--------", "--------", "--------", "xxxx----", "xxx-----", "xxx-----"}},
      // Tolerance 255 (100 %) takes every pixel.
      {{0, 0}, 255, std::vector<std::string>(6, "xxxxxxxx")},
      // The wall itself.
      {{3, 0}, 0, {"---x----", "---x----", "xxxx----", "--------", "--------", "--------"}},
  };
  for (const Case& c : cases) {
    LayerStack stack = drawn(kPicture);
    std::vector<QRect> runs;
    const QRect changed = floodFill(imageAt(stack), c.seed, nullptr, {.colour = rgbColor(255, 0, 0), .tolerance = c.tolerance},
                                    [&](const QRect& r) { runs.push_back(r); });
    EXPECT_EQ(filled(imageAt(stack).bitmap), c.expected) << c.seed.x() << "," << c.seed.y() << " tolerance " << c.tolerance;
    QRect reported;
    for (const QRect& r : runs) reported |= r;
    EXPECT_EQ(reported, changed);
    EXPECT_TRUE(imageAt(stack).Changed);
  }
}

TEST(FloodFill, AlphaFillGivesTheRegionTheOpacityAndKeepsItsColour) {
  LayerStack stack = drawn(kPicture);
  ImageLayer& layer = imageAt(stack);
  ASSERT_FALSE(layer.bitmap.hasAlpha());
  floodFill(layer, {0, 0}, nullptr, {.mode = FillMode::Alpha, .alpha = 128});
  ASSERT_TRUE(layer.bitmap.hasAlpha()) << "an opaque alpha plane came first";
  EXPECT_EQ(layer.bitmap.alphaScanline(0)[0], 128);
  EXPECT_EQ(layer.bitmap.alphaScanline(1)[2], 128);
  EXPECT_EQ(layer.bitmap.alphaScanline(0)[3], 255) << "the wall keeps its alpha";
  EXPECT_EQ(layer.bitmap.alphaScanline(0)[4], 255) << "beyond the wall";
  EXPECT_EQ(rgbAt(layer.bitmap, 0, 0), (Rgb{0, 0, 0}));
  // Alpha counts as a channel: the half-transparent region is one of its own now.
  floodFill(layer, {4, 0}, nullptr, {.mode = FillMode::Alpha, .alpha = 0, .tolerance = 100});
  EXPECT_EQ(layer.bitmap.alphaScanline(0)[4], 0);
  EXPECT_EQ(layer.bitmap.alphaScanline(0)[0], 128);
}

TEST(FloodFill, StaysInsideTheSelectionAndBlendsPartlySelectedPixels) {
  LayerStack stack = paintStack(6, 2);
  ImageLayer& layer = imageAt(stack);
  // The layer lies 2 pixels right of the picture's edge; the selection is in picture pixels.
  layer.setRect(QRectF(2, 0, 6, 2));
  SelectionMask selection(10, 2);
  for (int y = 0; y < 2; ++y) {
    uint8_t* row = selection.mutableRow(y);
    row[3] = row[4] = 255;
    row[5] = 51;
    row[7] = 255;  // not connected to the seed through selected pixels
  }
  floodFill(layer, {1, 0}, &selection, {.colour = rgbColor(255, 255, 255)});
  const Bitmap& b = layer.bitmap;
  EXPECT_EQ(rgbAt(b, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgbAt(b, 1, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(rgbAt(b, 2, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(rgbAt(b, 3, 0), (Rgb{51, 51, 51})) << "a fifth selected takes a fifth";
  EXPECT_EQ(rgbAt(b, 5, 0), (Rgb{0, 0, 0}));
  // A click outside the selection or the bitmap fills nothing.
  EXPECT_TRUE(floodFill(layer, {4, 0}, &selection, {}).isEmpty());
  EXPECT_TRUE(floodFill(layer, {6, 0}, nullptr, {}).isEmpty());
  EXPECT_TRUE(floodFill(layer, {-1, 0}, nullptr, {}).isEmpty());
}

TEST(FloodFill, FillsEveryPixelFormatInItsOwnFormat) {
  for (const PixelFormat format : {PixelFormat::ie8g, PixelFormat::ie1g, PixelFormat::ie48RGB, PixelFormat::ie32RGB}) {
    LayerStack stack = paintStack(5, 3, format, 0);
    ImageLayer& layer = imageAt(stack);
    const QRect changed = floodFill(layer, {2, 1}, nullptr, {.colour = clWhite});
    EXPECT_EQ(changed, QRect(0, 0, 5, 3)) << int(format);
    EXPECT_EQ(layer.bitmap.format(), format);
    PaintPixel p;
    PixelRun(layer.bitmap).read(layer.bitmap.scanline(2), nullptr, 4, 1, &p);
    EXPECT_EQ(p.r, 65535) << int(format);
  }
}

}  // namespace
}  // namespace lumo
