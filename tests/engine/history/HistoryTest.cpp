#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/history/History.h"

namespace lumo {
namespace {

// A version of one 24-bit image layer filled with `value`, with an alpha plane.
LayerStack imageStack(int width, int height, uint8_t value) {
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(width, height, PixelFormat::ie24RGB);
  layer->bitmap.fill(value);
  layer->bitmap.addAlpha(255);
  layer->fName = "Background";
  stack.add(std::move(layer));
  return stack;
}

ImageLayer& image(LayerStack& stack, int index = 0) { return static_cast<ImageLayer&>(stack.at(index)); }

// Writes `value` to every byte of `area` of a 24-bit layer and to its alpha.
void paint(LayerStack& stack, int index, const QRect& area, uint8_t value) {
  Bitmap& b = image(stack, index).bitmap;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    std::fill_n(b.mutableScanline(y) + area.left() * 3, area.width() * 3, value);
    std::fill_n(b.mutableAlphaScanline(y) + area.left(), area.width(), value);
  }
}

// The bitmap of imageStack(width, height, value).
Bitmap untouched(int width, int height, uint8_t value) {
  LayerStack stack = imageStack(width, height, value);
  return image(stack).bitmap;
}

QString names(const LayerStack& stack) {
  QString s;
  for (int i = 0; i < stack.count(); ++i) s += stack.at(i).fName + ";";
  return s;
}

// Three steps A, B, C that each rename the background after themselves.
struct ThreeSteps : ::testing::Test {
  LayerStack stack = imageStack(8, 8, 0);
  History history{stack};
  void SetUp() override {
    for (const char* caption : {"A", "B", "C"}) {
      history.recordLayerProperties(caption, 0);
      stack.at(0).fName = caption;
    }
  }
};

TEST_F(ThreeSteps, UndoAtKeepsTheUndoneStepsRedoableInOrder) {
  history.undoAt(1);  // back to the state after A
  EXPECT_EQ(stack.at(0).fName, "A");
  EXPECT_EQ(history.undoCaptions(), QStringList({"A"}));
  EXPECT_EQ(history.redoCaptions(), QStringList({"B", "C"}));
  EXPECT_EQ(history.redoCaption(), "B");
  history.redo();
  EXPECT_EQ(stack.at(0).fName, "B");
  history.undo();
  history.redoAt(1);  // both again
  EXPECT_EQ(stack.at(0).fName, "C");
  EXPECT_EQ(history.undoCaptions(), QStringList({"A", "B", "C"}));
  EXPECT_FALSE(history.canRedo());
  history.undoAt(2);  // back to the start
  EXPECT_EQ(stack.at(0).fName, "Background");
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(history.redoCaptions(), QStringList({"A", "B", "C"}));
}

TEST_F(ThreeSteps, OnlyUndoAndRedoCountAsChangesOfTheStack) {
  EXPECT_EQ(history.stackRevision(), 0u);  // recording leaves the stack to the command
  history.undoAt(1);
  EXPECT_EQ(history.stackRevision(), 2u);
  history.redo();
  EXPECT_EQ(history.stackRevision(), 3u);
  history.recordLayerProperties("D", 0);
  EXPECT_EQ(history.stackRevision(), 3u);
}

TEST_F(ThreeSteps, PositionsOutsideTheListChangeNothing) {
  const uint64_t revision = history.revision(), stackRevision = history.stackRevision();
  EXPECT_THROW(history.undoAt(3), std::out_of_range);
  EXPECT_THROW(history.undoAt(-1), std::out_of_range);
  EXPECT_THROW(history.redoAt(0), std::out_of_range);
  EXPECT_EQ(stack.at(0).fName, "C");
  EXPECT_EQ(history.undoCount(), 3);
  EXPECT_EQ(history.revision(), revision);
  EXPECT_EQ(history.stackRevision(), stackRevision);
  history.redo();  // nothing to redo
  EXPECT_EQ(stack.at(0).fName, "C");
}

TEST_F(ThreeSteps, ANewStepDropsTheRedoList) {
  history.undoAt(1);
  history.recordLayerProperties("D", 0);
  stack.at(0).fName = "D";
  EXPECT_EQ(history.undoCaptions(), QStringList({"A", "D"}));
  EXPECT_FALSE(history.canRedo());
  history.undo();
  EXPECT_EQ(stack.at(0).fName, "A");
}

TEST_F(ThreeSteps, ClearDropsBothListsAndKeepsTheStack) {
  history.undo();
  int calls = 0;
  history.setChangedCallback([&] { ++calls; });
  const uint64_t stackRevision = history.stackRevision();
  history.clear();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(history.stackRevision(), stackRevision);
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.bytes(), 0u);
  EXPECT_EQ(stack.at(0).fName, "B");
}

TEST(History, KeepsTheNewestTwentySteps) {
  LayerStack stack = imageStack(4, 4, 0);
  History history(stack);
  int calls = 0;
  history.setChangedCallback([&] { ++calls; });
  for (int i = 1; i <= 25; ++i) {
    history.recordLayerProperties(QString::number(i), 0);
    stack.at(0).fTag = i;
  }
  EXPECT_EQ(calls, 25);
  ASSERT_EQ(history.undoCount(), History::Limit);
  EXPECT_EQ(history.undoCaptions().front(), "6");
  EXPECT_EQ(history.undoCaption(), "25");
  history.undoAt(History::Limit - 1);
  EXPECT_EQ(stack.at(0).fTag, 5);  // the state before the oldest kept step
}

TEST(History, RegionStepRestoresThosePixelsAndNothingElse) {
  const QRect area(3, 2, 5, 4), elsewhere(15, 0, 2, 2);
  // The layer after the given writes, each `area`/`elsewhere` pair in turn.
  const auto layerAfter = [](std::initializer_list<std::pair<QRect, uint8_t>> writes) {
    LayerStack s = imageStack(20, 10, 7);
    for (const auto& [rect, value] : writes) paint(s, 0, rect, value);
    return image(s).bitmap;
  };
  LayerStack stack = imageStack(20, 10, 7);
  History history(stack);
  history.recordRegion("Brush", 0, area);
  paint(stack, 0, area, 200);
  // A write outside the region that no step recorded stays through undo and redo.
  paint(stack, 0, elsewhere, 99);
  history.undo();
  EXPECT_TRUE(image(stack).bitmap.samePixels(layerAfter({{elsewhere, 99}})));
  history.redo();
  EXPECT_TRUE(image(stack).bitmap.samePixels(layerAfter({{area, 200}, {elsewhere, 99}})));
  EXPECT_LT(history.bytes(), size_t(1000));  // a region costs its bytes, not the layer's
}

TEST(History, RegionStepClipsToTheBitmapAndRefusesOtherLayers) {
  LayerStack stack = imageStack(6, 6, 1);
  stack.add(createLayer(LayerKind::ielkText));
  History history(stack);
  EXPECT_THROW(history.recordRegion("Brush", 1, QRect(0, 0, 2, 2)), std::invalid_argument);
  EXPECT_THROW(history.recordRegion("Brush", 5, QRect(0, 0, 2, 2)), std::out_of_range);
  EXPECT_FALSE(history.canUndo());
  history.recordRegion("Brush", 0, QRect(-3, 4, 20, 20));
  paint(stack, 0, QRect(0, 4, 6, 2), 50);
  history.undo();
  EXPECT_TRUE(image(stack).bitmap.samePixels(untouched(6, 6, 1)));
}

TEST(History, RegionStepOfASubByteFormatKeepsTheNeighbours) {
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(16, 2, PixelFormat::ie1g);
  stack.add(std::move(layer));
  History history(stack);
  history.recordRegion("Pencil", 0, QRect(3, 0, 2, 1));
  image(stack).bitmap.mutableScanline(0)[0] = 0b00011000;  // pixels 3 and 4
  history.undo();
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 0);
  history.redo();
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 0b00011000);
}

TEST(History, PropertiesStepRestoresPropertiesAndLeavesPixels) {
  LayerStack stack = imageStack(100, 100, 5);
  History history(stack);
  history.recordLayerProperties("Edit Layer Properties", 0);
  Layer& layer = stack.at(0);
  layer.PosX = 40;
  layer.fOpacity = 0.25;
  layer.SoftShadow.Enabled = true;
  layer.fName = "Moved";
  EXPECT_LT(history.bytes(), size_t(100 * 100));  // no pixels kept
  // A later pixel change that the history does not know of survives the undo.
  paint(stack, 0, QRect(0, 0, 100, 100), 9);
  history.undo();
  const Layer& restored = stack.at(0);
  EXPECT_EQ(restored.PosX, 0);
  EXPECT_EQ(restored.fOpacity, 1.0);
  EXPECT_FALSE(restored.SoftShadow.Enabled);
  EXPECT_EQ(restored.fName, "Background");
  EXPECT_EQ(image(stack).bitmap.scanline(5)[5], 9);
  EXPECT_EQ(stack.currentIndex(), 0);
  history.redo();
  EXPECT_EQ(stack.at(0).PosX, 40);
  EXPECT_EQ(stack.at(0).fName, "Moved");
  EXPECT_EQ(image(stack).bitmap.scanline(5)[5], 9);
}

TEST(History, StackStepRestoresAddedRemovedAndReorderedLayers) {
  LayerStack stack = imageStack(10, 10, 5);
  History history(stack);
  history.recordStack("New Layer");
  auto top = createLayer(LayerKind::ielkShape);
  top->fName = "Shape";
  stack.add(std::move(top));
  auto second = std::make_unique<ImageLayer>();
  second->bitmap = Bitmap(4, 4, PixelFormat::ie24RGB);
  second->fName = "Pasted";
  history.recordStack("Paste");
  stack.add(std::move(second));
  history.recordStack("Arrange");
  stack.move(2, 0);
  history.recordStack("Remove Layer");
  stack.remove(1);
  EXPECT_EQ(names(stack), "Pasted;Shape;");

  const QStringList states = {"Pasted;Shape;", "Pasted;Background;Shape;", "Background;Shape;Pasted;",
                              "Background;Shape;", "Background;"};
  for (int i = 1; i < states.size(); ++i) {
    history.undo();
    EXPECT_EQ(names(stack), states[i]) << "after undoing " << i << " steps";
  }
  for (int i = states.size() - 2; i >= 0; --i) {
    history.redo();
    EXPECT_EQ(names(stack), states[i]) << "after redoing back to " << i;
  }
  history.undoAt(3);
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 5);
  EXPECT_EQ(stack.currentIndex(), 0);
}

TEST(History, StackStepDoesNotMakeTheNextStrokeCopyTheLayer) {
  LayerStack stack = imageStack(64, 64, 5);
  History history(stack);
  history.recordStack("New Layer");
  stack.add(createLayer(LayerKind::ielkText));
  const uint8_t* before = image(stack).bitmap.bits();
  history.recordRegion("Brush", 0, QRect(0, 0, 4, 4));
  paint(stack, 0, QRect(0, 0, 4, 4), 100);
  EXPECT_EQ(image(stack).bitmap.bits(), before);  // painted in place
  EXPECT_LT(history.bytes(), size_t(64 * 64));

  history.undo();
  history.undo();
  EXPECT_EQ(stack.count(), 1);
  EXPECT_TRUE(image(stack).bitmap.samePixels(untouched(64, 64, 5)));
  history.redo();
  EXPECT_EQ(stack.count(), 2);
  history.redo();
  EXPECT_EQ(image(stack).bitmap.scanline(1)[1], 100);
  EXPECT_EQ(image(stack).bitmap.scanline(10)[10], 5);
}

TEST(History, LayerPixelsStepRestoresTheWholeBitmap) {
  LayerStack stack = imageStack(16, 16, 5);
  History history(stack);
  history.recordLayerPixels("Invert", 0);
  image(stack).bitmap = Bitmap(8, 8, PixelFormat::ie8g);  // a command may replace the bitmap
  history.recordLayerPixels("Sharpen", 0);
  image(stack).bitmap.fill(3);
  history.undo();
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 0);
  history.undo();
  EXPECT_TRUE(image(stack).bitmap.samePixels(untouched(16, 16, 5)));
  history.redoAt(1);
  EXPECT_EQ(image(stack).bitmap.format(), PixelFormat::ie8g);
  EXPECT_EQ(image(stack).bitmap.scanline(7)[7], 3);
}

TEST(History, LayerPixelsStepOfAnUnchangedLayerHoldsNoPixels) {
  LayerStack stack = imageStack(32, 32, 5);
  History history(stack);
  history.recordLayerPixels("Levels", 0);  // the dialog was confirmed without a change
  history.recordLayerProperties("Edit Layer Properties", 0);
  EXPECT_LT(history.bytes(), size_t(32 * 32));
  const uint8_t* before = image(stack).bitmap.bits();
  paint(stack, 0, QRect(0, 0, 1, 1), 1);
  EXPECT_EQ(image(stack).bitmap.bits(), before);
  history.undoAt(1);
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 1);
}

TEST(History, OlderLayerPixelsStepsArePackedAndComeBackExactly) {
  LayerStack stack = imageStack(64, 64, 0);
  image(stack).bitmap.setAlphaFull(false);
  History history(stack);
  const int steps = History::KeptUnpacked + 3;
  for (int i = 1; i <= steps; ++i) {
    history.recordLayerPixels("Filter", 0);
    paint(stack, 0, QRect(0, 0, 64, 64), uint8_t(i));
    image(stack).bitmap.mutableScanline(i)[i] = 255;  // something to tell the states apart
  }
  const size_t plainStep = 64 * 64 * 4;
  EXPECT_LT(history.bytes(), size_t(History::KeptUnpacked) * plainStep + plainStep / 2);
  for (int i = steps - 1; i >= 0; --i) {
    history.undo();
    LayerStack expected = imageStack(64, 64, 0);
    if (i > 0) {
      paint(expected, 0, QRect(0, 0, 64, 64), uint8_t(i));
      image(expected).bitmap.mutableScanline(i)[i] = 255;
    }
    EXPECT_TRUE(image(stack).bitmap.samePixels(image(expected).bitmap)) << "state " << i;
    EXPECT_FALSE(image(stack).bitmap.alphaFull());
  }
}

TEST(History, OlderStackStepsPackTheBitmapsTheyKeep) {
  LayerStack stack = imageStack(64, 64, 0);
  auto upper = std::make_unique<ImageLayer>();
  upper->bitmap = Bitmap(64, 64, PixelFormat::ie24RGB);
  upper->bitmap.fill(40);
  stack.add(std::move(upper));
  History history(stack);
  history.recordStack("Merge Down");  // replaces both layers by a new one
  stack.remove(1);
  image(stack).bitmap = Bitmap(64, 64, PixelFormat::ie24RGB);
  image(stack).bitmap.fill(90);
  for (int i = 0; i < History::KeptUnpacked; ++i) {
    history.recordLayerProperties("Edit Layer Properties", 0);
    stack.at(0).fTag = i + 1;
  }
  EXPECT_LT(history.bytes(), size_t(64 * 64 * 3));  // two layers kept, packed
  history.undoAt(History::KeptUnpacked);
  ASSERT_EQ(stack.count(), 2);
  EXPECT_TRUE(image(stack, 0).bitmap.samePixels(untouched(64, 64, 0)));
  EXPECT_EQ(image(stack, 1).bitmap.scanline(63)[191], 40);
  history.redo();
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 90);
  EXPECT_EQ(stack.at(0).fTag, 0);
}

}  // namespace
}  // namespace lumo
