/*
 * Tests the brush stroke engine on small one-layer stacks from the paint fixture, reading the
 * bytes back with rgbAt. The tests cover gap-free lines, per-stroke coverage that does not build
 * up, dab shapes, feathering, antialiasing, the gradient, spray, image and texture fills, blend
 * operations, selections, layer transforms, erasers, alpha planes and undo. Each test builds its
 * own stacks, so no state passes between them. Most painting goes through paint(), which calls
 * start on the first point and lineTo on each later one. The undo test drives BrushStroke itself,
 * with a callback that grows the history transaction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PaintFixture.h"
#include "engine/history/History.h"
#include "engine/paint/DabShape.h"
#include "engine/render/BlendOps.h"
#include "engine/render/Compositor.h"

namespace lumo {
namespace {

// A single lineTo spanning 380 pixels must lay dabs along its whole length, for a 1-pixel brush as
// for a 40-pixel one.
TEST(BrushStroke, AFastFlickLeavesNoGap) {
  for (const int size : {1, 2, 5, 40}) {
    LayerStack stack = paintStack(400, 60);
    // One move across the whole layer, as a fast flick delivers it.
    paint(stack, hardBrush(size), {{10.5, 30.5}, {390.5, 30.5}, {20.5, 30.5}});
    // ASSERT stops at the first gap, and its message names the brush size and the column.
    for (int x = 10; x <= 390; ++x) ASSERT_EQ(rgbAt(imageAt(stack).bitmap, x, 30).r, 255) << "size " << size << " x " << x;
  }
}

TEST(BrushStroke, AStrokeCrossingItselfDoesNotBuildUpButTheNextStrokeAdds) {
  LayerStack stack = paintStack(100, 100);
  BrushOptions brush = hardBrush(9);
  brush.transparency = 128;
  // The path runs right, back left, then down through the centre, so (50, 50) lies under three
  // segments of one stroke yet keeps a single coverage of 128.
  paint(stack, brush, {{10, 50}, {90, 50}, {10, 50}, {50, 10}, {50, 90}});
  const Bitmap& b = imageAt(stack).bitmap;
  EXPECT_EQ(rgbAt(b, 50, 50).r, 128);  // crossed three times
  EXPECT_EQ(rgbAt(b, 20, 50).r, 128);
  paint(stack, brush, {{10, 50}, {90, 50}});
  // A new stroke blends its 128 over the 127 left below white: (127 × 128 + 127) / 255 = 64 in
  // integer division, so 192.
  EXPECT_EQ(rgbAt(b, 20, 50).r, 128 + (127 * 128 + 127) / 255);
}

// A 21-pixel dab centred at 20.5 covers the box of columns 10 to 30. Its corner (10, 10) is inside
// only for the rectangle, the middle of its left edge is inside for all three shapes, and columns
// 9 and 31 lie outside.
TEST(BrushStroke, ShapesCoverTheirBoxes) {
  struct Case {
    BrushShape shape;
    bool corner, edgeMiddle;
  };
  for (const Case& c : {Case{BrushShape::Circle, false, true}, Case{BrushShape::Rectangle, true, true},
                        Case{BrushShape::RoundRect, false, true}}) {
    LayerStack stack = paintStack(41, 41);
    BrushOptions brush = hardBrush(21);
    brush.shape = c.shape;
    paint(stack, brush, {{20.5, 20.5}});
    const Bitmap& b = imageAt(stack).bitmap;
    EXPECT_EQ(rgbAt(b, 20, 20).r, 255);
    EXPECT_EQ(rgbAt(b, 10, 10).r == 255, c.corner) << int(c.shape);
    EXPECT_EQ(rgbAt(b, 10, 20).r, c.edgeMiddle ? 255 : 0) << int(c.shape);
    EXPECT_EQ(rgbAt(b, 9, 20).r, 0) << "outside the box";
    EXPECT_EQ(rgbAt(b, 31, 20).r, 0);
  }
}

// Width 41 and height 11 give half-axes of 20.5 and 5.5 around 30.5. Pixel 12 is 18 across and
// inside; row 26 is 4 up and inside; row 23 is 7 up and outside.
TEST(BrushStroke, WidthAndHeightMakeAnEllipse) {
  LayerStack stack = paintStack(60, 60);
  BrushOptions brush = hardBrush(41);
  brush.height = 11;
  paint(stack, brush, {{30.5, 30.5}});
  const Bitmap& b = imageAt(stack).bitmap;
  EXPECT_EQ(rgbAt(b, 12, 30).r, 255);
  EXPECT_EQ(rgbAt(b, 30, 23).r, 0);
  EXPECT_EQ(rgbAt(b, 30, 26).r, 255);
}

// Radius 20 around 30 puts the edge at x = 10, and feathering 10 fades over the last 10 pixels.
// Pixel 15 has its centre 5.5 inside the edge, so about 255 × 5.5 / 10 = 140.
TEST(BrushStroke, FeatheringFallsOffEvenlyTowardsTheEdge) {
  LayerStack stack = paintStack(60, 60);
  BrushOptions brush = hardBrush(40);
  brush.feathering = 10;
  paint(stack, brush, {{30, 30}});
  const Bitmap& b = imageAt(stack).bitmap;
  EXPECT_EQ(rgbAt(b, 30, 30).r, 255);
  EXPECT_EQ(rgbAt(b, 20, 30).r, 255);  // 10.5 inside
  int previous = 255;
  for (int x = 19; x >= 10; --x) {
    const int v = rgbAt(b, x, 30).r;
    EXPECT_LE(v, previous);
    previous = v;
  }
  EXPECT_NEAR(rgbAt(b, 15, 30).r, 255 * 5.5 / 10, 2);
  EXPECT_EQ(rgbAt(b, 9, 30).r, 0);
}

// Samples a 12 × 12 grid around a size-10 dab at pixel centres. The antialiased dab must give more
// than 8 partial values, and the hard one only 0 or 255.
TEST(BrushStroke, AntialiasedEdgesArePartlyCoveredAndHardOnesAreNot) {
  BrushOptions soft = hardBrush(10);
  soft.antialiased = true;
  int partial = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const int c = dabCoverage(soft, x - 5.5, y - 5.5);
      partial += c > 0 && c < 255;
      const int h = dabCoverage(hardBrush(10), x - 5.5, y - 5.5);
      EXPECT_TRUE(h == 0 || h == 255);
    }
  EXPECT_GT(partial, 8);
}

// The 101-wide rectangle runs from red at one edge to blue at the other, so the middle row or
// column is about (128, 0, 127). With None, every pixel is colour one. Each channel may be off by
// 3.
TEST(BrushStroke, GradientRunsBetweenTheTwoColoursAndNonePaintsColourOne) {
  const TColor red = rgbColor(255, 0, 0), blue = rgbColor(0, 0, 255);
  struct Case {
    GradientDirection direction;
    Rgb left, right, top;
  };
  for (const Case& c : {Case{GradientDirection::Horizontal, {255, 0, 0}, {0, 0, 255}, {128, 0, 127}},
                        Case{GradientDirection::None, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}},
                        Case{GradientDirection::Vertical, {128, 0, 127}, {128, 0, 127}, {255, 0, 0}}}) {
    LayerStack stack = paintStack(101, 101);
    BrushOptions brush = hardBrush(101, red);
    brush.shape = BrushShape::Rectangle;
    brush.fill = BrushFill::Gradient;
    brush.colour2 = blue;
    brush.gradient = c.direction;
    paint(stack, brush, {{50.5, 50.5}});
    const Bitmap& b = imageAt(stack).bitmap;
    auto near = [](Rgb a, Rgb e) { return std::abs(a.r - e.r) <= 3 && std::abs(a.g - e.g) <= 3 && std::abs(a.b - e.b) <= 3; };
    EXPECT_TRUE(near(rgbAt(b, 0, 50), c.left)) << int(c.direction);
    EXPECT_TRUE(near(rgbAt(b, 100, 50), c.right)) << int(c.direction);
    EXPECT_TRUE(near(rgbAt(b, 50, 0), c.top)) << int(c.direction);
  }
}

// One 100 × 100 dab must set the density's share of its 10000 pixels, within 0.02; density 0 sets
// none and 1 sets all.
TEST(BrushStroke, SprayDensityIsTheShareOfPixelsOneDabSets) {
  for (const double density : {0.0, 0.25, 1.0}) {
    LayerStack stack = paintStack(100, 100);
    BrushOptions brush = hardBrush(100);
    brush.shape = BrushShape::Rectangle;
    brush.fill = BrushFill::Spray;
    brush.sprayDensity = density;
    paint(stack, brush, {{50, 50}});
    int set = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) set += rgbAt(imageAt(stack).bitmap, x, y).r == 255;
    EXPECT_NEAR(set / 10000.0, density, 0.02) << density;
  }
  // A stroke of spray dabs stays scattered rather than filling in.
  LayerStack stack = paintStack(400, 40);
  BrushOptions brush = hardBrush(20);
  brush.shape = BrushShape::Rectangle;
  brush.fill = BrushFill::Spray;
  brush.sprayDensity = 0.25;
  paint(stack, brush, {{10, 20}, {390, 20}});
  int set = 0;
  for (int x = 20; x < 380; ++x) set += rgbAt(imageAt(stack).bitmap, x, 20).r == 255;
  // Overlapping dabs along the row must still leave about a quarter of its 360 pixels set, within
  // 0.1.
  EXPECT_NEAR(set / 360.0, 0.25, 0.1);
}

// The 2 × 1 image stretched over a 40-wide dab gives a red left half and a blue right half;
// columns 2 and 37 are sampled well inside each half.
TEST(BrushStroke, ImageFillShowsTheResizedBrushImage) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 255));
  LayerStack stack = paintStack(40, 40);
  BrushOptions brush = hardBrush(40);
  brush.shape = BrushShape::Rectangle;
  brush.fill = BrushFill::Image;
  brush.image = image;
  paint(stack, brush, {{20, 20}});
  const Bitmap& b = imageAt(stack).bitmap;
  EXPECT_EQ(rgbAt(b, 2, 20), (Rgb{255, 0, 0}));
  EXPECT_EQ(rgbAt(b, 37, 20), (Rgb{0, 0, 255}));
}

// The 2 × 1 texture repeats along x, so even columns keep (200, 100, 50) and odd columns under the
// black texel turn black.
TEST(BrushStroke, TextureEffectDarkensTheColourByTheTextureTiledOverThePicture) {
  QImage texture(2, 1, QImage::Format_Grayscale8);
  texture.setPixel(0, 0, qRgb(255, 255, 255));
  texture.setPixel(1, 0, qRgb(0, 0, 0));
  LayerStack stack = paintStack(40, 40);
  BrushOptions brush = hardBrush(20, rgbColor(200, 100, 50));
  brush.fill = BrushFill::Textured;
  brush.image = texture;
  paint(stack, brush, {{20, 20}});
  const Bitmap& b = imageAt(stack).bitmap;
  EXPECT_EQ(rgbAt(b, 20, 20), (Rgb{200, 100, 50}));
  EXPECT_EQ(rgbAt(b, 21, 20), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgbAt(b, 22, 20), (Rgb{200, 100, 50}));
}

// Every operation of the brush list paints what the compositor draws for a layer of the
// brush's colour with that operation over the same pixels.
TEST(BrushStroke, EachBlendOperationPaintsAsTheCompositorComposes) {
  // For each operation, a full 4 × 4 layer of the brush colour with that operation is composed
  // over a copy of the stack, and the painted pixel (1, 1) must match it within 1 per channel.
  const Rgb backdrop{100, 150, 200};
  const TColor source = rgbColor(200, 100, 50);
  for (int op = 0; op < kBrushOperationCount; ++op) {
    LayerStack stack = paintStack(4, 4);
    setRgb(imageAt(stack).bitmap, 1, 1, backdrop);
    LayerStack reference = stack;
    auto top = std::make_unique<ImageLayer>();
    top->bitmap = Bitmap(4, 4, PixelFormat::ie24RGB);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) setRgb(top->bitmap, x, y, {200, 100, 50});
    top->setRect(QRectF(0, 0, 4, 4));
    top->fOperation = RenderOperation(op);
    reference.add(std::move(top));
    const QImage expected = composeLayers(reference);

    BrushOptions brush = hardBrush(1, source);
    brush.operation = RenderOperation(op);
    paint(stack, brush, {{1.5, 1.5}});
    const QRgb e = expected.pixel(1, 1);
    const Rgb got = rgbAt(imageAt(stack).bitmap, 1, 1);
    EXPECT_NEAR(got.r, qRed(e), 1) << blendOperationName(RenderOperation(op));
    EXPECT_NEAR(got.g, qGreen(e), 1) << blendOperationName(RenderOperation(op));
    EXPECT_NEAR(got.b, qBlue(e), 1) << blendOperationName(RenderOperation(op));
  }
}

TEST(BrushStroke, KnownPairsOfTheBlendOperations) {
  struct Case {
    RenderOperation op;
    Rgb result;
  };
  // Backdrop (100, 150, 200), brush (200, 100, 50). Add clips 300 to 255. Mul rounds 100 × 200 /
  // 255 = 78.4 to 78 and 150 × 100 / 255 = 58.8 to 59. Sub gives the absolute difference. Red
  // takes only the brush's red and Blue only its blue.
  const Case cases[] = {{RenderOperation::ielAdd, {255, 250, 250}},  {RenderOperation::ielMul, {78, 59, 39}},
                        {RenderOperation::ielMIN, {100, 100, 50}},   {RenderOperation::ielMAX, {200, 150, 200}},
                        {RenderOperation::ielSub, {100, 50, 150}},   {RenderOperation::ielRed, {200, 150, 200}},
                        {RenderOperation::ielBlue, {100, 150, 50}}};
  for (const Case& c : cases) {
    LayerStack stack = paintStack(3, 3);
    setRgb(imageAt(stack).bitmap, 1, 1, {100, 150, 200});
    BrushOptions brush = hardBrush(1, rgbColor(200, 100, 50));
    brush.operation = c.op;
    paint(stack, brush, {{1.5, 1.5}});
    EXPECT_EQ(rgbAt(imageAt(stack).bitmap, 1, 1), c.result) << blendOperationName(c.op);
  }
}

// Columns 0–19 are fully selected, 20–39 selected at 128 and 40–59 not at all, so the stroke gives
// white, half white and nothing.
TEST(BrushStroke, PaintsOnlyInsideTheSelectionBlendedByItsCoverage) {
  LayerStack stack = paintStack(60, 20);
  SelectionMask selection(60, 20);
  selection.addRect(QRect(0, 0, 20, 20));
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) selection.mutableRow(y)[x] = 128;
  paint(stack, hardBrush(9), {{2, 10}, {58, 10}}, &selection);
  const Bitmap& b = imageAt(stack).bitmap;
  EXPECT_EQ(rgbAt(b, 10, 10).r, 255);
  EXPECT_EQ(rgbAt(b, 30, 10).r, 128);
  EXPECT_EQ(rgbAt(b, 50, 10).r, 0);
}

// The layer is 40 × 20, placed at a fractional x and rotated, flipped or scaled per case.
// toPicture maps a bitmap pixel centre onto the picture, and the dab painted there must land on
// that pixel of layer 1 and not on pixel (9, 14). The background layer 0 beneath must stay black.
TEST(BrushStroke, PaintsInTheLayersOwnCoordinates) {
  struct Case {
    double rotate;
    uint8_t flip;
    double scale;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 1}, Case{0, 2, 1}, Case{90, 0, 1}, Case{33, 3, 1}, Case{0, 0, 2},
                        Case{180, 1, 0.5}}) {
    LayerStack stack = paintStack(200, 200);
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = Bitmap(40, 20, PixelFormat::ie24RGB);
    layer->bitmap.fill(0);
    layer->setRect(QRectF(50.25, 60, 40 * c.scale, 20 * c.scale));
    layer->fRotate = c.rotate;
    layer->fFlip = c.flip;
    stack.setCurrentIndex(stack.add(std::move(layer)));
    ImageLayer& image = imageAt(stack, 1);
    const BitmapPlacement placement(image, 40, 20);
    // The picture point over the centre of bitmap pixel (30, 5).
    const QPointF target = placement.toPicture(QPointF(30.5, 5.5));
    BrushOptions brush = hardBrush(3);
    paint(stack, brush, {target});
    EXPECT_EQ(rgbAt(image.bitmap, 30, 5).r, 255) << c.rotate << " " << int(c.flip) << " " << c.scale;
    EXPECT_EQ(rgbAt(image.bitmap, 9, 14).r, 0);
    EXPECT_EQ(rgbAt(imageAt(stack, 0).bitmap, int(target.x()), int(target.y())).r, 0) << "the background stays";
  }
}

// A NaN position and rotation, an infinite width, and NaN or huge pointer points must not keep the
// first dab from painting pixel (10, 10).
TEST(BrushStroke, ADamagedLayerRecordOrPointerPositionPaintsSafely) {
  LayerStack stack = paintStack(30, 30);
  Layer& layer = stack.at(0);
  layer.PosX = std::nan("");
  layer.Width = std::numeric_limits<double>::infinity();
  layer.fRotate = std::nan("");
  paint(stack, hardBrush(5), {{10.5, 10.5}, {std::nan(""), 3}, {1e300, -1e300}, {20.5, 10.5}});
  EXPECT_EQ(rgbAt(imageAt(stack).bitmap, 10, 10).r, 255);
}

// A maximum-size brush with huge feathering and a stroke running to x −90000 must still paint the
// image fill's colour where it meets the layer.
TEST(BrushStroke, HugeBrushesWorkOnlyWhereTheyMeetTheLayer) {
  LayerStack stack = paintStack(50, 30);
  BrushOptions brush = hardBrush(kMaxBrushSize);
  brush.feathering = 10000;
  brush.fill = BrushFill::Image;
  brush.image = QImage(3, 3, QImage::Format_ARGB32);
  brush.image.fill(qRgb(10, 200, 30));
  paint(stack, brush, {{25, 15}, {-90000, 15}});
  EXPECT_EQ(rgbAt(imageAt(stack).bitmap, 25, 15), (Rgb{10, 200, 30}));
  // Wholly outside: nothing happens.
  LayerStack outside = paintStack(50, 30);
  paint(outside, hardBrush(20), {{-500, -500}, {-400, 900}});
  EXPECT_EQ(rgbAt(imageAt(outside).bitmap, 0, 0).r, 0);
}

TEST(BrushStroke, ErasersTakeAlphaAway) {
  // The background is filled with 90 and has no alpha plane, so erasing must add one.
  LayerStack stack = paintStack(40, 20, PixelFormat::ie24RGB, 90);
  BrushOptions eraser = hardBrush(9);
  eraser.fill = BrushFill::Eraser;
  eraser.eraserOpacity = 0.5;
  // The stroke goes back over itself, yet alpha ends at 127, from 255 × 0.5, not lower. Row 0 lies
  // beyond the 9-pixel dab and keeps 255.
  paint(stack, eraser, {{5, 10}, {35, 10}, {5, 10}});
  const Bitmap& b = imageAt(stack).bitmap;
  ASSERT_TRUE(b.hasAlpha()) << "the background gets an alpha plane";
  EXPECT_EQ(b.alphaScanline(10)[20], 127);
  EXPECT_EQ(b.alphaScanline(0)[20], 255);
  EXPECT_EQ(rgbAt(b, 20, 10).r, 90) << "the colour stays";
}

TEST(BrushStroke, TheBackgroundEraserTakesOnlyColoursNearTheOneWhereTheStrokeStarts) {
  LayerStack stack = paintStack(40, 20);
  Bitmap& b = imageAt(stack).bitmap;
  // Row 10 is grey 100 up to column 19. From there, odd columns have red 110 and even columns red
  // 180.
  for (int x = 0; x < 40; ++x) setRgb(b, x, 10, x < 20 ? Rgb{100, 100, 100} : Rgb{x % 2 ? 110 : 180, 100, 100});
  BrushOptions eraser = hardBrush(1);
  eraser.fill = BrushFill::SmartEraser;
  eraser.tolerance = 25;
  // The colour under the start point (100) is the reference. 110 differs by 10 and is erased; 180
  // differs by 80 and is kept.
  paint(stack, eraser, {{5.5, 10.5}, {38.5, 10.5}});
  EXPECT_EQ(b.alphaScanline(10)[10], 0);
  EXPECT_EQ(b.alphaScanline(10)[31], 0) << "110 lies within 25";
  EXPECT_EQ(b.alphaScanline(10)[30], 255) << "180 does not";
}

TEST(BrushStroke, PaintingKeepsAndUsesTheAlphaPlane) {
  LayerStack stack = paintStack(20, 20);
  Bitmap& b = imageAt(stack).bitmap;
  // An alpha plane of 0 everywhere: the brush paints over nothing.
  b.addAlpha(0);
  BrushOptions brush = hardBrush(3, rgbColor(10, 20, 30));
  brush.transparency = 128;
  paint(stack, brush, {{10.5, 10.5}});
  // Transparency 128 sets alpha to 128, and the pixel takes the brush colour unmixed with the
  // black beneath; pixels the dab missed keep alpha 0.
  EXPECT_EQ(b.alphaScanline(10)[10], 128);
  EXPECT_EQ(rgbAt(b, 10, 10), (Rgb{10, 20, 30})) << "over nothing the colour is the brush's own";
  EXPECT_EQ(b.alphaScanline(0)[0], 0);
}

// A stroke recorded in the history keeps only the rows it reached, and undoing it gives
// back the very bytes.
TEST(BrushStroke, UndoRestoresTheBytesAndTheStepHoldsOnlyWhatTheStrokeReached) {
  LayerStack stack = paintStack(1024, 1024);
  Bitmap& b = imageAt(stack).bitmap;
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) b.mutableScanline(y)[3 * x] = uint8_t(x * 7 + y);
  const Bitmap before = b;
  History history(stack);
  History::Transaction change = history.begin("Brush", StepKind::Region, {0});
  BrushOptions brush = hardBrush(30);
  brush.feathering = 5;
  {
    // The braces end the stroke before commit. Each area the stroke reports grows the transaction.
    BrushStroke stroke(imageAt(stack), nullptr, brush, PixelFormat::ie24RGB,
                       [&](const QRect& area) { change.grow(area); });
    stroke.start({20, 20});
    stroke.lineTo({1000, 1000});
  }
  change.commit();
  const Bitmap after = imageAt(stack).bitmap;
  // The diagonal's tiles, not its bounding box.
  EXPECT_LT(history.bytes(), size_t(16 * 3 * 64 * 64 * 3) * 3 / 2);
  history.undo();
  EXPECT_TRUE(imageAt(stack).bitmap.samePixels(before));
  history.redo();
  EXPECT_TRUE(imageAt(stack).bitmap.samePixels(after));
}

}  // namespace
}  // namespace lumo
