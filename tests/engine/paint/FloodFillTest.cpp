#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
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

// The region by a plain breadth-first search, pixel by pixel: what the run search must match.
std::vector<uint8_t> regionByPixels(const Bitmap& b, QPoint seed, int tolerance) {
  const int w = b.width(), h = b.height();
  std::vector<uint8_t> in(size_t(w) * size_t(h), 0);
  const Rgb s = rgbAt(b, seed.x(), seed.y());
  auto similar = [&](int x, int y) {
    const Rgb c = rgbAt(b, x, y);
    return std::abs(c.r - s.r) <= tolerance && std::abs(c.g - s.g) <= tolerance && std::abs(c.b - s.b) <= tolerance;
  };
  std::deque<QPoint> todo{seed};
  in[size_t(seed.y()) * size_t(w) + size_t(seed.x())] = 255;
  while (!todo.empty()) {
    const QPoint p = todo.front();
    todo.pop_front();
    for (const QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
      if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
      uint8_t& mark = in[size_t(n.y()) * size_t(w) + size_t(n.x())];
      if (mark || !similar(n.x(), n.y())) continue;
      mark = 255;
      todo.push_back(n);
    }
  }
  return in;
}

// Wide rows (not a multiple of the search's blocks or words) with walls sprinkled at a
// given density: sparse walls leave long runs, dense ones a ragged region.
TEST(FloodFill, TheRunSearchMatchesAPixelByPixelSearchOnWideRows) {
  constexpr int kW = 701, kH = 40;
  for (const int wallsPerMille : {5, 150, 400}) {
    LayerStack stack = paintStack(kW, kH);
    Bitmap& b = imageAt(stack).bitmap;
    uint32_t state = uint32_t(wallsPerMille);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        state = state * 1664525u + 1013904223u;
        const int level = (state >> 8) % 1000 < uint32_t(wallsPerMille) ? 200 : int((state >> 20) % 40);
        setRgb(b, x, y, {level, level / 2, 40 - level % 40});
      }
    for (const QPoint seed : {QPoint(0, 0), QPoint(350, 20), QPoint(kW - 1, kH - 1), QPoint(64, 7)})
      for (const int tolerance : {0, 20, 45}) {
        const SelectionMask mask = similarRegion(b, seed, tolerance);
        std::vector<uint8_t> got;
        for (int y = 0; y < kH; ++y) got.insert(got.end(), mask.row(y), mask.row(y) + kW);
        EXPECT_EQ(got, regionByPixels(b, seed, tolerance))
            << "walls " << wallsPerMille << " seed " << seed.x() << "," << seed.y() << " tolerance " << tolerance;
      }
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
