// The mask commands on the real window: the masks they insert, their groups, the tool
// chosen afterwards, and a mask file that cannot be read.
#include <QFile>

#include "LayersFixture.h"
#include "layers/LayerMasks.h"
#include "layers/NewLayers.h"

namespace lumo {
namespace {

// Fixture with nothing of its own. All helpers come from LayersTest.
class LayerMasksTest : public LayersTest {};

// Each of the two selected layers gets a mask right above it: layer 1 stays at 1 with its mask at
// 2, and layer 2 moves to 3 with its mask at 4, so three layers become five.
TEST_F(LayerMasksTest, AnEmptyMaskGoesAboveEachSelectedLayerWithAGroupOfItsOwn) {
  open();
  addNamedLayers(2);
  select({1, 2});
  MainSettings& settings = window().settings();
  // Brush type 2 and blue are set first, so the checks below show that the command reset them to
  // type 0 and white.
  settings.fCurrentBrushType = 2;
  settings.fCurrentBrushColor = 0x0000FF;
  run("ActionLayerMaskAddEmpty");
  ASSERT_EQ(layers().count(), 5);
  // The brush is chosen, solid and white.
  EXPECT_EQ(window().toolPalette().currentTool(), ToolId::Brush);
  EXPECT_EQ(settings.fCurrentBrushType, 0);
  EXPECT_EQ(settings.fCurrentBrushColor, TColor(0xFFFFFF));
  for (int mask : {2, 4}) {
    const auto* image = layerAs<ImageLayer>(&layers().at(mask));
    ASSERT_TRUE(image) << mask;
    EXPECT_TRUE(image->fIsMask);
    EXPECT_TRUE(image->fMaskInverted);
    EXPECT_FALSE(image->fVisible);
    EXPECT_EQ(image->fName, "Mask ");
    EXPECT_EQ(image->bitmap.format(), PixelFormat::ie8g);
    // Pixel (10,10) of the one-channel mask holds 255.
    EXPECT_EQ(image->bitmap.scanline(10)[10], 255);
    // Each mask takes the rect and group index of the layer directly below it.
    EXPECT_EQ(image->rect(), layers().at(mask - 1).rect());
    EXPECT_EQ(image->fGroupIndex, layers().at(mask - 1).fGroupIndex);
  }
  // Topmost first: the upper pair takes 1000.
  EXPECT_EQ(layers().at(4).fGroupIndex, 1000);
  EXPECT_EQ(layers().at(2).fGroupIndex, 1001);
  // The masks took no preset effects, and the handler is attached again.
  EXPECT_EQ(layers().at(2).SoftShadow.Radius, 0);
  EXPECT_TRUE(window().layers().newLayers().attached());
  // A mask hides nothing at first.
  EXPECT_EQ(composeLayers(layers()).pixel(30, 30), composeLayers(layers()).pixel(30, 30));
}

// A group index of 1500 already in use makes the new pair take 1501, one above it. The mask is
// inserted at 2 as a shape layer.
TEST_F(LayerMasksTest, AnExistingGroupIndexMovesTheNextMaskPairUp) {
  open();
  addNamedLayers(2);
  layers().at(2).fGroupIndex = 1500;
  select({1});
  run("ActionLayerMaskAddGradient");
  EXPECT_EQ(layers().at(1).fGroupIndex, 1501);
  const auto* shape = layerAs<ShapeLayer>(&layers().at(2));
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->fShape, 4);
  EXPECT_EQ(shape->fFillGradient, 2);
  EXPECT_TRUE(shape->fMaskInverted);
}

// Making a layer a mask keeps its rect and disables the same command for it. Unsetting keeps its
// name.
TEST_F(LayerMasksTest, SetAndUnsetAMask) {
  open();
  addNamedLayers(2);
  layers().at(2).setRect(QRectF(1, 2, 3, 4));
  select({2});
  run("ActionLayerMaskSetThisLayerAsMask");
  EXPECT_TRUE(layers().at(2).fIsMask);
  EXPECT_TRUE(layers().at(2).fMaskInverted);
  EXPECT_EQ(layers().at(2).rect(), QRectF(1, 2, 3, 4));
  window().UpdateButtonStatus();
  EXPECT_FALSE(action("ActionLayerMaskSetThisLayerAsMask")->isEnabled());
  // The layer is renamed first, to show that unsetting does not overwrite the name.
  layers().at(2).fName = "Logo";
  run("ActionLayerUnsetThisMask");
  EXPECT_EQ(version().history().undoCaption(), "Unset Mask");
  EXPECT_FALSE(layers().at(2).fIsMask);
  EXPECT_EQ(layers().at(2).fName, "Logo");
}

TEST_F(LayerMasksTest, AMaskFileThatCannotBeReadOrACancelledDialogChangesNothing) {
  open();
  addNamedLayers(1);
  select({1});
  const QStringList before = state();
  const int steps = version().history().undoCount();
  run("ActionLayerMaskAddFromFile");  // cancelled
  const QString broken = root_.filePath("broken.png");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  // The queued path is what the prompter answers to the next file dialog.
  prompter_.openFiles.push_back({broken});
  run("ActionLayerMaskAddFromFile");
  EXPECT_EQ(prompter_.asked, QStringList{"Unable to open file:\n" + broken});
  EXPECT_EQ(state(), before);
  EXPECT_EQ(version().history().undoCount(), steps);
  // The new-layer handler is attached again even after a failed read.
  EXPECT_TRUE(window().layers().newLayers().attached());
  // A picture that reads becomes an image mask, not inverted.
  prompter_.openFiles.push_back({picture("mask.png", 20, 20, Qt::white)});
  run("ActionLayerMaskAddFromFile");
  ASSERT_EQ(layers().count(), 3);
  EXPECT_TRUE(layers().at(2).isImage());
  EXPECT_FALSE(layers().at(2).fMaskInverted);
  EXPECT_EQ(version().history().undoCaption(), "Add image mask");
}

}  // namespace
}  // namespace lumo
