/*
 * Tests for four engine steps: fitting the canvas to layers, making a layer from a selection,
 * turning shapes and paths into polylines, and the mask render rule. Each test builds a LayerStack
 * with greyStack's background at index 0 and adds solidLayer layers at index 1, 2 and on. It then
 * runs one engine call and checks bitmap sizes, layer positions, or pixels of the composed
 * picture.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "engine/layers/LayerArrange.h"
#include "engine/layers/LayerKinds.h"
#include "engine/render/CanvasFit.h"
#include "engine/render/Compositor.h"
#include "engine/render/LayerFromSelection.h"
#include "engine/render/PolylineConversion.h"

namespace lumo {
namespace {

// A stack over a grey background of `w` x `h` pixels.
LayerStack greyStack(int w, int h, uint8_t grey = 100) {
  LayerStack stack;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = Bitmap(w, h, PixelFormat::ie24RGB);
  background->bitmap.fill(grey);
  background->setRect(QRectF(0, 0, w, h));
  stack.add(std::move(background));
  return stack;
}

std::unique_ptr<ImageLayer> solidLayer(const QRectF& rect, uint8_t value) {
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(int(rect.width()), int(rect.height()), PixelFormat::ie24RGB);
  layer->bitmap.fill(value);
  layer->setRect(rect);
  layer->newGuid();
  return layer;
}

TEST(CanvasFit, RevealAllGrowsTheBackgroundOpaqueAndKeepsLayersOnThePicture) {
  LayerStack stack = greyStack(10, 10);
  // The layer covers x -5 to -1, left of the 10-pixel background, so revealing grows the width by
  // 5 to 15. Its rows 4 to 7 already fit, so the height stays 10.
  stack.add(solidLayer(QRectF(-5, 4, 4, 4), 200));
  ASSERT_TRUE(revealAllLayers(stack, clWhite));
  const ImageLayer& background = *stack.background();
  EXPECT_EQ(background.bitmap.width(), 15);
  EXPECT_EQ(background.bitmap.height(), 10);
  EXPECT_TRUE(background.bitmap.isOpaque());
  // The picture now starts 5 pixels further left, so the layer's PosX goes from -5 to 0 while it
  // keeps its place on the picture.
  EXPECT_EQ(stack.at(1).PosX, 0);  // the layer stays where it was on the picture
  const QImage shown = composeLayers(stack);
  EXPECT_EQ(QColor(shown.pixel(2, 0)), QColor(Qt::white));  // the new area
  // Pixel (2, 5) falls in the layer, now at x 0 to 3. Pixel (10, 5) was the old background's x 5
  // and stays grey 100.
  EXPECT_EQ(qRed(shown.pixel(2, 5)), 200);
  EXPECT_EQ(qRed(shown.pixel(10, 5)), 100);
  EXPECT_FALSE(revealAllLayers(stack, clWhite));  // never reduces
}

TEST(CanvasFit, CropToSelectedFitsTheBackgroundToTheSelectedLayers) {
  LayerStack stack = greyStack(40, 30);
  stack.add(solidLayer(QRectF(5, 6, 10, 8), 200));
  stack.add(solidLayer(QRectF(35, 25, 10, 10), 50));
  stack.deselectAll();
  // With no layer selected there is nothing to fit, so the call reports false.
  EXPECT_FALSE(cropToSelectedLayers(stack, clWhite));
  stack.at(1).fSelected = stack.at(2).fSelected = true;
  ASSERT_TRUE(cropToSelectedLayers(stack, clWhite));
  // The selected layers together cover x 5 to 45 and y 6 to 35, which gives 40 by 29. The second
  // layer moves from (35, 25) to (30, 19).
  EXPECT_EQ(stack.background()->bitmap.width(), 40);   // 5 ... 45
  EXPECT_EQ(stack.background()->bitmap.height(), 29);  // 6 ... 35
  EXPECT_EQ(stack.at(1).PosX, 0);
  EXPECT_EQ(stack.at(2).PosY, 19);
}

TEST(LayerFromSelection, CopyTakesTheSelectedPixelsAndCutLeavesThemTransparent) {
  LayerStack stack = greyStack(20, 20);
  stack.add(solidLayer(QRectF(10, 10, 10, 10), 200));
  SelectionMask selection(20, 20);
  selection.addRect(QRect(5, 5, 10, 10));
  auto& source = static_cast<ImageLayer&>(stack.at(1));
  const std::unique_ptr<ImageLayer> copy = layerFromSelection(source, selection, false);
  ASSERT_TRUE(copy);
  // The selection covers 5 to 14 and the layer covers 10 to 19. They meet in 10 to 14 on each
  // axis.
  EXPECT_EQ(copy->rect(), QRectF(10, 10, 5, 5));  // where selection and layer meet
  EXPECT_TRUE(source.bitmap.isOpaque());
  const std::unique_ptr<ImageLayer> cut = layerFromSelection(source, selection, true);
  ASSERT_TRUE(cut);
  ASSERT_TRUE(source.bitmap.hasAlpha());
  // These indices are in the layer's bitmap. Pixel (2, 2) is picture (12, 12), inside the
  // selection, so the cut clears it. Pixel (7, 7) is picture (17, 17), outside, so it stays
  // opaque.
  EXPECT_EQ(source.bitmap.alphaScanline(2)[2], 0);
  EXPECT_EQ(source.bitmap.alphaScanline(7)[7], 255);
  SelectionMask elsewhere(20, 20);
  elsewhere.addRect(QRect(0, 0, 3, 3));
  // A selection of 0 to 2 never meets the layer at 10 to 19, so no layer is made.
  EXPECT_FALSE(layerFromSelection(source, elsewhere, false));
}

TEST(PolylineConversion, AShapeBecomesAClosedPolylineOfItsOutlineAndAPathAnOrdinaryPolyline) {
  ShapeLayer shape;
  shape.fShape = 4;  // rectangle
  shape.setRect(QRectF(3, 4, 50, 60));
  shape.fName = "box";
  const auto polyline = convertToPolylineLayer(shape);
  ASSERT_TRUE(polyline);
  EXPECT_TRUE(polyline->fPolylineClosed);
  // The rectangle yields its four corners, and the polyline keeps the shape's box and name.
  EXPECT_EQ(polyline->Points.size(), 4u);
  EXPECT_EQ(polyline->rect(), shape.rect());
  EXPECT_EQ(polyline->fName, "box");
  EXPECT_FALSE(convertToPolylineLayer(TextLayer()));

  PolylineLayer path;
  path.fIsPath = true;
  path.fName = "path";
  path.fOperation = RenderOperation::ielMul;
  NewLayerSettings settings;
  settings.fCurrentPolylineFilledByColor = true;
  settings.fCurrentPolylineClosed = true;
  // The conversion works in place. It drops the path flag and the name, resets the operation to
  // normal, and takes the closed flag, border colour and filling from the settings.
  makePolylineFromPath(path, settings);
  EXPECT_FALSE(path.fIsPath);
  EXPECT_TRUE(path.fName.isEmpty());
  EXPECT_EQ(path.fFillOpacity, 1.0);
  EXPECT_TRUE(path.fPolylineClosed);
  EXPECT_EQ(path.fOperation, RenderOperation::ielNormal);
  EXPECT_EQ(path.fBorderColor, settings.fCurrentPolylineBorderColor);
}

// The render rule the mask commands rely on: an image mask shows where it is white and
// hides where it is black, whatever its inversion flag (so the empty mask, all white and
// inverted, starts showing everything); a shape mask is inverted: it shows its layer
// where the shape is drawn in black.
TEST(MaskRule, EachMaskKindHidesAndShowsItsLayerAsTheRuleSays) {
  // The result has a black background and a white layer under the mask at index 2. A red of 255 at
  // a pixel means the layer shows there, and 0 means it is hidden.
  auto masked = [](std::unique_ptr<Layer> mask) {
    LayerStack stack = greyStack(20, 20, 0);
    stack.add(solidLayer(QRectF(0, 0, 20, 20), 255));
    stack.insert(2, std::move(mask));
    setLayerAsMask(stack, 2, true, "Mask ");
    return composeLayers(stack);
  };
  // Each grey mask sets the inversion flag, so the two checks below show that the flag leaves the
  // white-shows, black-hides rule unchanged.
  auto grey = [](uint8_t value) {
    auto mask = std::make_unique<ImageLayer>();
    mask->bitmap = Bitmap(20, 20, PixelFormat::ie8g);
    mask->bitmap.fill(value);
    mask->fMaskInverted = true;
    return mask;
  };
  EXPECT_EQ(qRed(masked(grey(255)).pixel(10, 10)), 255);  // empty mask: all shows
  EXPECT_EQ(qRed(masked(grey(0)).pixel(10, 10)), 0);      // painted black: hidden
  auto shape = std::make_unique<ShapeLayer>();
  shape->fShape = 4;
  shape->fFillColor = clBlack;
  shape->fBorderWidth = 0;
  EXPECT_EQ(qRed(masked(std::move(shape)).pixel(10, 10)), 255);  // inside the black shape
}

}  // namespace
}  // namespace lumo
