/*
 * Exercises the undo history of a layer stack, where each change runs inside a transaction opened
 * by begin with a caption, a step kind, the layers and an area, and becomes a step only on commit.
 * The kinds keep different things: Region steps the pixels of an area, LayerPixels whole bitmaps,
 * Properties layer settings without pixels, and Stack steps the layer list. The tests cover undo
 * and redo by position, the step limit, packing of older steps, cancelling, the changed callback
 * and its causes, and runs of edits with one key that merge into a single step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/history/History.h"

namespace lumo {
namespace {

// A version of one 24-bit image layer filled with `value`, with an alpha plane.
LayerStack imageStack(int width, int height, uint8_t value) {
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(width, height, PixelFormat::ie24RGB);
  layer->bitmap.fill(value);
  // The opaque alpha plane gives paint a second plane to write and the tests a full layer to
  // compare.
  layer->bitmap.addAlpha(255);
  // The tests compare against this name after every step has been undone.
  layer->fName = "Background";
  stack.add(std::move(layer));
  return stack;
}

// The static_cast does not check the layer's kind; each call in these tests names an image layer.
ImageLayer& image(LayerStack& stack, int index = 0) { return static_cast<ImageLayer&>(stack.at(index)); }

// Adds on top a square 24-bit image layer filled with `value`.
void addFilledLayer(LayerStack& stack, int side, uint8_t value) {
  auto upper = std::make_unique<ImageLayer>();
  upper->bitmap = Bitmap(side, side, PixelFormat::ie24RGB);
  upper->bitmap.fill(value);
  stack.add(std::move(upper));
}

// Writes `value` to every byte of `area` of a 24-bit layer and to its alpha.
void paint(LayerStack& stack, int index, const QRect& area, uint8_t value) {
  Bitmap& b = image(stack, index).bitmap;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // A 24-bit pixel takes three bytes, so offset and length are pixel counts times 3, while the
    // alpha plane has one byte per pixel; area must lie inside the bitmap.
    std::fill_n(b.mutableScanline(y) + area.left() * 3, area.width() * 3, value);
    std::fill_n(b.mutableAlphaScanline(y) + area.left(), area.width(), value);
  }
}

// The bitmap of imageStack(width, height, value).
Bitmap untouched(int width, int height, uint8_t value) {
  // A fresh stack built the same way gives the pixels a layer had before any change.
  LayerStack stack = imageStack(width, height, value);
  return image(stack).bitmap;
}

QString names(const LayerStack& stack) {
  QString s;
  // Names in index order, each followed by a semicolon, so a stack of two reads like
  // "Background;Shape;".
  for (int i = 0; i < stack.count(); ++i) s += stack.at(i).fName + ";";
  return s;
}

// One committed change: `change` runs inside a transaction of `kind`.
template <class Change>
void record(History& history, const QString& caption, StepKind kind, std::vector<int> layers, const QRect& area,
            Change change) {
  // begin comes before the change so the step can return to the state at begin; commit records the
  // step and reports it to the changed callback.
  History::Transaction t = history.begin(caption, kind, layers, area);
  change();
  t.commit();
}

void rename(History& history, LayerStack& stack, const QString& caption) {
  // The caption doubles as the new name, so the background's name tells which steps are applied.
  record(history, caption, StepKind::Properties, {0}, {}, [&] { stack.at(0).fName = caption; });
}

// Three steps A, B, C that each rename the background after themselves.
struct ThreeSteps : ::testing::Test {
  // history is declared after stack because members are built in declaration order and History is
  // constructed from the stack.
  LayerStack stack = imageStack(8, 8, 0);
  History history{stack};
  void SetUp() override {
    // After SetUp the undo list is A, B, C and the background is named C.
    for (const char* caption : {"A", "B", "C"}) rename(history, stack, caption);
  }
};

TEST_F(ThreeSteps, UndoAtKeepsTheUndoneStepsRedoableInOrder) {
  // undoAt(i) undoes the newest i + 1 steps, here C and B.
  history.undoAt(1);  // back to the state after A
  EXPECT_EQ(stack.at(0).fName, "A");
  EXPECT_EQ(history.undoCaptions(), QStringList({"A"}));
  EXPECT_EQ(history.redoCaptions(), QStringList({"B", "C"}));
  EXPECT_EQ(history.redoCaption(), "B");
  history.redo();
  EXPECT_EQ(stack.at(0).fName, "B");
  history.undo();
  // redoAt(1) redoes the next two steps, B then C.
  history.redoAt(1);  // both again
  EXPECT_EQ(stack.at(0).fName, "C");
  EXPECT_EQ(history.undoCaptions(), QStringList({"A", "B", "C"}));
  EXPECT_FALSE(history.canRedo());
  history.undoAt(2);  // back to the start
  EXPECT_EQ(stack.at(0).fName, "Background");
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(history.redoCaptions(), QStringList({"A", "B", "C"}));
}

TEST_F(ThreeSteps, PositionsOutsideTheListChangeNothing) {
  // Failed calls must not move the revision, so nothing counts as modified.
  const uint64_t revision = history.revision();
  EXPECT_THROW(history.undoAt(3), std::out_of_range);
  EXPECT_THROW(history.undoAt(-1), std::out_of_range);
  EXPECT_THROW(history.redoAt(0), std::out_of_range);
  EXPECT_EQ(stack.at(0).fName, "C");
  EXPECT_EQ(history.undoCount(), 3);
  EXPECT_EQ(history.revision(), revision);
  // redo with an empty redo list does nothing and does not throw.
  history.redo();  // nothing to redo
  EXPECT_EQ(stack.at(0).fName, "C");
}

TEST_F(ThreeSteps, ANewStepDropsTheRedoList) {
  history.undoAt(1);
  // Committing D while B and C wait to be redone throws them away.
  rename(history, stack, "D");
  EXPECT_EQ(history.undoCaptions(), QStringList({"A", "D"}));
  EXPECT_FALSE(history.canRedo());
  history.undo();
  EXPECT_EQ(stack.at(0).fName, "A");
}

TEST_F(ThreeSteps, ClearDropsBothListsAndKeepsTheStack) {
  history.undo();
  std::vector<HistoryChange> changes;
  // The callback is installed after the undo, so only the clear is seen.
  history.setChangedCallback([&](const HistoryChange& c) { changes.push_back(c); });
  history.clear();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].cause, HistoryChange::Cleared);
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.bytes(), 0u);
  // clear forgets steps only; the stack keeps B, the state after the single undo.
  EXPECT_EQ(stack.at(0).fName, "B");
}

TEST(History, KeepsTheNewestTwentySteps) {
  LayerStack stack = imageStack(4, 4, 0);
  History history(stack);
  int calls = 0;
  history.setChangedCallback([&](const HistoryChange&) { ++calls; });
  // Each of the 25 commits is reported, but only the newest Limit steps stay, so steps 1 to 5 are
  // dropped and the oldest kept caption is 6.
  for (int i = 1; i <= 25; ++i)
    record(history, QString::number(i), StepKind::Properties, {0}, {}, [&] { stack.at(0).fTag = i; });
  EXPECT_EQ(calls, 25);
  ASSERT_EQ(history.undoCount(), History::Limit);
  EXPECT_EQ(history.undoCaptions().front(), "6");
  EXPECT_EQ(history.undoCaption(), "25");
  history.undoAt(History::Limit - 1);
  EXPECT_EQ(stack.at(0).fTag, 5);  // the state before the oldest kept step
}

TEST(History, RegionStepRestoresThosePixelsAndNothingElse) {
  // The two rects do not overlap: area covers x 3 to 7, y 2 to 5, and elsewhere x 15 to 16, y 0 to
  // 1.
  const QRect area(3, 2, 5, 4), elsewhere(15, 0, 2, 2);
  // The layer after the given writes, each `area`/`elsewhere` pair in turn.
  const auto layerAfter = [](std::initializer_list<std::pair<QRect, uint8_t>> writes) {
    LayerStack s = imageStack(20, 10, 7);
    for (const auto& [rect, value] : writes) paint(s, 0, rect, value);
    return image(s).bitmap;
  };
  LayerStack stack = imageStack(20, 10, 7);
  History history(stack);
  record(history, "Brush", StepKind::Region, {0}, area, [&] { paint(stack, 0, area, 200); });
  // A write outside the region that no step recorded stays through undo and redo.
  paint(stack, 0, elsewhere, 99);
  // Undo writes back only the saved pixels of area, so the 99s outside it survive undo and redo.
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
  // A Region step on the text layer throws invalid_argument and one on the missing index 5 throws
  // out_of_range, and neither leaves a step or an open transaction.
  EXPECT_THROW((void)history.begin("Brush", StepKind::Region, {1}, QRect(0, 0, 2, 2)), std::invalid_argument);
  EXPECT_THROW((void)history.begin("Brush", StepKind::Region, {5}, QRect(0, 0, 2, 2)), std::out_of_range);
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.isChanging());
  // The rect reaches past the 6 by 6 bitmap on the left, right and bottom and is clipped to
  // columns 0 to 5, rows 4 and 5, which still holds the painted rows.
  record(history, "Brush", StepKind::Region, {0}, QRect(-3, 4, 20, 20), [&] { paint(stack, 0, QRect(0, 4, 6, 2), 50); });
  history.undo();
  EXPECT_TRUE(image(stack).bitmap.samePixels(untouched(6, 6, 1)));
}

TEST(History, RegionStepOfASubByteFormatKeepsTheNeighbours) {
  LayerStack stack;
  auto layer = std::make_unique<ImageLayer>();
  layer->bitmap = Bitmap(16, 2, PixelFormat::ie1g);
  stack.add(std::move(layer));
  History history(stack);
  // In ie1g eight pixels share a byte, most significant bit first, so pixels 3 and 4 are bits 0x10
  // and 0x08; undo must restore them without touching the other bits of that byte.
  record(history, "Pencil", StepKind::Region, {0}, QRect(3, 0, 2, 1),
         [&] { image(stack).bitmap.mutableScanline(0)[0] = 0b00011000; });  // pixels 3 and 4
  history.undo();
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 0);
  history.redo();
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 0b00011000);
}

TEST(History, PropertiesStepRestoresPropertiesAndLeavesPixels) {
  LayerStack stack = imageStack(100, 100, 5);
  History history(stack);
  record(history, "Edit Layer Properties", StepKind::Properties, {0}, {}, [&] {
    Layer& layer = stack.at(0);
    layer.PosX = 40;
    layer.fOpacity = 0.25;
    layer.SoftShadow.Enabled = true;
    layer.fName = "Moved";
  });
  EXPECT_LT(history.bytes(), size_t(100 * 100));  // no pixels kept
  // A later pixel change that the history does not know of survives the undo.
  paint(stack, 0, QRect(0, 0, 100, 100), 9);
  history.undo();
  const Layer& restored = stack.at(0);
  EXPECT_EQ(restored.PosX, 0);
  EXPECT_EQ(restored.fOpacity, 1.0);
  EXPECT_FALSE(restored.SoftShadow.Enabled);
  EXPECT_EQ(restored.fName, "Background");
  // Still 9, because a Properties step restores no pixels.
  EXPECT_EQ(image(stack).bitmap.scanline(5)[5], 9);
  // Undo leaves layer 0 as the current layer.
  EXPECT_EQ(stack.currentIndex(), 0);
  history.redo();
  EXPECT_EQ(stack.at(0).PosX, 40);
  EXPECT_EQ(stack.at(0).fName, "Moved");
  EXPECT_EQ(image(stack).bitmap.scanline(5)[5], 9);
}

TEST(History, StackStepRestoresAddedRemovedAndReorderedLayers) {
  LayerStack stack = imageStack(10, 10, 5);
  History history(stack);
  record(history, "New Layer", StepKind::Stack, {}, {}, [&] {
    auto top = createLayer(LayerKind::ielkShape);
    top->fName = "Shape";
    stack.add(std::move(top));
  });
  record(history, "Paste", StepKind::Stack, {}, {}, [&] {
    auto second = std::make_unique<ImageLayer>();
    second->bitmap = Bitmap(4, 4, PixelFormat::ie24RGB);
    second->fName = "Pasted";
    stack.add(std::move(second));
  });
  // Moves the top layer, Pasted, to index 0.
  record(history, "Arrange", StepKind::Stack, {}, {}, [&] { stack.move(2, 0); });
  record(history, "Remove Layer", StepKind::Stack, {}, {}, [&] { stack.remove(1); });
  EXPECT_EQ(names(stack), "Pasted;Shape;");

  // states[i] is the name list after undoing i steps: Remove Layer brings Background back at index
  // 1, Arrange puts Pasted on top again, and so on down to the lone background.
  const QStringList states = {"Pasted;Shape;", "Pasted;Background;Shape;", "Background;Shape;Pasted;",
                              "Background;Shape;", "Background;"};
  for (int i = 1; i < states.size(); ++i) {
    history.undo();
    EXPECT_EQ(names(stack), states[i]) << "after undoing " << i << " steps";
  }
  // Redo walks the same list in reverse, ending at states[0].
  for (int i = states.size() - 2; i >= 0; --i) {
    history.redo();
    EXPECT_EQ(names(stack), states[i]) << "after redoing back to " << i;
  }
  // Undoes all four steps; the background's pixels come back and it is current again.
  history.undoAt(3);
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 5);
  EXPECT_EQ(stack.currentIndex(), 0);
}

TEST(History, StackStepDoesNotMakeTheNextStrokeCopyTheLayer) {
  LayerStack stack = imageStack(64, 64, 5);
  History history(stack);
  record(history, "New Layer", StepKind::Stack, {}, {}, [&] { stack.add(createLayer(LayerKind::ielkText)); });
  // The same bits() pointer after the stroke shows the layer was painted in place, not copied.
  const uint8_t* before = image(stack).bitmap.bits();
  record(history, "Brush", StepKind::Region, {0}, QRect(0, 0, 4, 4), [&] { paint(stack, 0, QRect(0, 0, 4, 4), 100); });
  EXPECT_EQ(image(stack).bitmap.bits(), before);  // painted in place
  // The stroke costs its 4 by 4 region, well under one 64 by 64 layer.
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
  // A command may replace the bitmap.
  record(history, "Invert", StepKind::LayerPixels, {0}, {}, [&] { image(stack).bitmap = Bitmap(8, 8, PixelFormat::ie8g); });
  record(history, "Sharpen", StepKind::LayerPixels, {0}, {}, [&] { image(stack).bitmap.fill(3); });
  history.undo();
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 0);
  history.undo();
  EXPECT_TRUE(image(stack).bitmap.samePixels(untouched(16, 16, 5)));
  // Redoes both steps, ending with the ie8g bitmap filled with 3.
  history.redoAt(1);
  EXPECT_EQ(image(stack).bitmap.format(), PixelFormat::ie8g);
  EXPECT_EQ(image(stack).bitmap.scanline(7)[7], 3);
}

TEST(History, LayerPixelsStepOfAnUnchangedLayerHoldsNoPixels) {
  LayerStack stack = imageStack(32, 32, 5);
  History history(stack);
  record(history, "Levels", StepKind::LayerPixels, {0}, {}, [] {});  // the dialog was confirmed without a change
  record(history, "Edit Layer Properties", StepKind::Properties, {0}, {}, [] {});
  EXPECT_LT(history.bytes(), size_t(32 * 32));
  // Neither step kept a copy of the pixels, so painting writes the layer's own bytes.
  const uint8_t* before = image(stack).bitmap.bits();
  paint(stack, 0, QRect(0, 0, 1, 1), 1);
  EXPECT_EQ(image(stack).bitmap.bits(), before);
  // Undoes both steps; the 1 painted afterwards stays because neither step holds pixels to put
  // back.
  history.undoAt(1);
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 1);
}

TEST(History, OlderLayerPixelsStepsArePackedAndComeBackExactly) {
  LayerStack stack = imageStack(64, 64, 0);
  // Clearing the flag lets the loop check that the alpha state survives packing and unpacking.
  image(stack).bitmap.setAlphaFull(false);
  History history(stack);
  // Three more steps than are kept unpacked, so three steps must be packed.
  const int steps = History::KeptUnpacked + 3;
  for (int i = 1; i <= steps; ++i)
    record(history, "Filter", StepKind::LayerPixels, {0}, {}, [&] {
      paint(stack, 0, QRect(0, 0, 64, 64), uint8_t(i));
      image(stack).bitmap.mutableScanline(i)[i] = 255;  // something to tell the states apart
    });
  // Three colour bytes and one alpha byte per pixel.
  const size_t plainStep = 64 * 64 * 4;
  // The unpacked steps at full size plus half of one step, which the packed steps together must
  // fit in.
  EXPECT_LT(history.bytes(), size_t(History::KeptUnpacked) * plainStep + plainStep / 2);
  // i is the number of steps still applied; state i has every colour and alpha byte set to i and
  // 255 at row i, byte i, and state 0 is the untouched layer.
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
  addFilledLayer(stack, 64, 40);
  History history(stack);
  record(history, "Merge Down", StepKind::Stack, {}, {}, [&] {  // replaces both layers by a new one
    stack.remove(1);
    image(stack).bitmap = Bitmap(64, 64, PixelFormat::ie24RGB);
    image(stack).bitmap.fill(90);
  });
  // KeptUnpacked later steps push the merge step past the unpacked ones, so it must be packed.
  for (int i = 0; i < History::KeptUnpacked; ++i)
    record(history, "Edit Layer Properties", StepKind::Properties, {0}, {}, [&] { stack.at(0).fTag = i + 1; });
  EXPECT_LT(history.bytes(), size_t(64 * 64 * 3));  // two layers kept, packed
  // Undoes all KeptUnpacked + 1 steps.
  history.undoAt(History::KeptUnpacked);
  ASSERT_EQ(stack.count(), 2);
  EXPECT_TRUE(image(stack, 0).bitmap.samePixels(untouched(64, 64, 0)));
  // Byte 191 is the last byte of a 64-pixel 24-bit row, so the upper layer came back to its last
  // byte.
  EXPECT_EQ(image(stack, 1).bitmap.scanline(63)[191], 40);
  history.redo();
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(image(stack).bitmap.scanline(0)[0], 90);
  // Only the merge is redone; the tags written by the later steps are not, so fTag is 0.
  EXPECT_EQ(stack.at(0).fTag, 0);
}

// ---- Transactions ----

TEST(Transaction, ReportsOnceAfterTheChangeWithWhatChanged) {
  LayerStack stack = imageStack(200, 100, 0);
  History history(stack);
  std::vector<HistoryChange> seen;
  uint8_t valueSeen = 0;
  history.setChangedCallback([&](const HistoryChange& c) {
    seen.push_back(c);
    // Row 10, byte 30 is the first byte of pixel 10, inside the painted area, so it shows whether
    // the change is already made when reported.
    valueSeen = image(stack).bitmap.scanline(10)[30];
  });
  History::Transaction t = history.begin("Brush", StepKind::Region, {0}, QRect(10, 10, 5, 5));
  paint(stack, 0, QRect(10, 10, 5, 5), 7);
  // grow widens the area to take in the second rect before it is painted.
  t.grow(QRect(150, 50, 10, 10));
  paint(stack, 0, QRect(150, 50, 10, 10), 7);
  // Nothing is reported before commit.
  EXPECT_TRUE(seen.empty());
  t.commit();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].cause, HistoryChange::Committed);
  EXPECT_EQ(seen[0].kind, StepKind::Region);
  EXPECT_EQ(seen[0].layers, std::vector<int>({0}));
  // The union of (10, 10, 5, 5) and (150, 50, 10, 10) spans x 10 to 159 and y 10 to 59, giving
  // QRect(10, 10, 150, 50).
  EXPECT_EQ(seen[0].area, QRect(10, 10, 150, 50));
  EXPECT_EQ(valueSeen, 7);  // the change was made when it was reported

  history.undo();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].cause, HistoryChange::Undone);
  EXPECT_EQ(seen[1].area, QRect(10, 10, 150, 50));
  EXPECT_EQ(valueSeen, 0);
  EXPECT_THROW(t.commit(), std::logic_error);  // a transaction ends once
}

TEST(Transaction, AGrowingRegionKeepsOnlyTheTilesItTouched) {
  const int side = 1024;
  LayerStack stack = imageStack(side, side, 3);
  for (int y = 0; y < side; ++y)  // something to restore exactly
    for (int x = 0; x < side * 3; ++x) image(stack).bitmap.mutableScanline(y)[x] = uint8_t(x * 7 + y * 13);
  const Bitmap before = image(stack).bitmap;
  History history(stack);
  // A stroke along the diagonal, drawn dab by dab.
  History::Transaction t = history.begin("Brush", StepKind::Region, {0});
  // 8 by 8 dabs every 4 pixels overlap, so each row lies in two dabs: row 600 in those at 596 and
  // 600, 12 pixels from x 596 to 607.
  for (int at = 0; at + 8 <= side; at += 4) {
    t.grow(QRect(at, at, 8, 8));
    paint(stack, 0, QRect(at, at, 8, 8), 250);
  }
  t.commit();
  // Each row of the diagonal holds 12 pixels of 4 bytes, against the 1024 of the box.
  const size_t touched = size_t(side) * 12 * 4, box = size_t(side) * side * 4;
  // The kept bytes stay within a small multiple of the touched pixels and far below the bounding
  // box of the whole stroke.
  EXPECT_LT(history.bytes(), touched * 3);
  EXPECT_LT(history.bytes(), box / 20);
  history.undo();
  EXPECT_TRUE(image(stack).bitmap.samePixels(before));
  history.redo();
  EXPECT_EQ(image(stack).bitmap.scanline(600)[600 * 3], 250);
  // Pixel 100 of row 600 lies outside the stroke and keeps its original value.
  EXPECT_EQ(image(stack).bitmap.scanline(600)[100 * 3], before.scanline(600)[100 * 3]);
}

TEST(Transaction, CancelledLeavesNoStepAndNoChange) {
  struct Case {
    const char* name;
    StepKind kind;
    std::function<void(LayerStack&)> change;
  };
  // One change of each step kind, all inside layer 0 or the stack.
  const std::vector<Case> cases = {
      {"region", StepKind::Region, [](LayerStack& s) { paint(s, 0, QRect(0, 0, 8, 8), 99); }},
      {"pixels", StepKind::LayerPixels, [](LayerStack& s) { image(s).bitmap = Bitmap(2, 2, PixelFormat::ie8g); }},
      {"properties", StepKind::Properties, [](LayerStack& s) { s.at(0).PosX = 12; }},
      {"stack", StepKind::Stack, [](LayerStack& s) { s.add(createLayer(LayerKind::ielkShape)); }},
  };
  for (const Case& c : cases) {
    // dropped false cancels explicitly; dropped true lets the transaction leave its scope
    // uncommitted.
    for (bool dropped : {false, true}) {
      LayerStack stack = imageStack(16, 16, 4);
      History history(stack);
      // A committed step A first, which the cancel must leave in place.
      rename(history, stack, "A");
      std::vector<HistoryChange> seen;
      history.setChangedCallback([&](const HistoryChange& change) { seen.push_back(change); });
      {
        History::Transaction t = history.begin("X", c.kind, {0}, QRect(0, 0, 8, 8));
        c.change(stack);
        if (!dropped) t.cancel();
      }  // a transaction dropped without commit is cancelled
      EXPECT_EQ(stack.count(), 1) << c.name;
      EXPECT_EQ(stack.at(0).PosX, 0) << c.name;
      EXPECT_TRUE(image(stack).bitmap.samePixels(untouched(16, 16, 4))) << c.name;
      EXPECT_EQ(history.undoCaptions(), QStringList({"A"})) << c.name;
      // The callback was installed after A, so the only report is the cancel.
      ASSERT_EQ(seen.size(), 1u) << c.name;
      EXPECT_EQ(seen[0].cause, HistoryChange::Cancelled) << c.name;
      EXPECT_FALSE(history.isChanging());
    }
  }
}

TEST(Transaction, OneChangeAtATime) {
  LayerStack stack = imageStack(4, 4, 0);
  History history(stack);
  // While a transaction is open, a second begin and clear both throw logic_error.
  History::Transaction t = history.begin("A", StepKind::Properties, {0});
  EXPECT_THROW((void)history.begin("B", StepKind::Properties, {0}), std::logic_error);
  EXPECT_THROW(history.clear(), std::logic_error);
  t.commit();
  // After commit the history accepts calls again.
  EXPECT_NO_THROW(history.undo());
}

// Three layers above the background, all selected.
struct Run : ::testing::Test {
  LayerStack stack = imageStack(8, 8, 0);
  // Declared after stack for the same construction-order reason as in ThreeSteps.
  History history{stack};
  void SetUp() override {
    for (int i = 1; i <= 3; ++i) {
      auto layer = std::make_unique<ImageLayer>();
      layer->bitmap = Bitmap(4, 4, PixelFormat::ie24RGB);
      layer->fName = QString::number(i);
      stack.add(std::move(layer));
    }
    // Layers 1 to 3 are selected; the background is not.
    selectAll();
  }
  void selectAll() {
    for (int i = 1; i <= 3; ++i) stack.at(i).fSelected = true;
  }
  // One edit of a slider dragged over the selected layers.
  void drag(double opacity, const QString& key = "opacity") {
    // The fifth argument is the run key; consecutive commits with the same key over the same
    // layers merge into one step.
    History::Transaction t = history.begin("Edit Layer Properties", StepKind::Properties, {1, 2, 3}, {}, key);
    for (int i = 1; i <= 3; ++i) stack.at(i).fOpacity = opacity;
    t.commit();
  }
  double opacity(int layer) const { return stack.at(layer).fOpacity; }
};

TEST_F(Run, OverSeveralLayersIsOneStepThatUndoesThemAll) {
  // Four drags merge into one step, whose undo returns every layer to 1.0, the opacity before the
  // first drag.
  for (double o : {0.9, 0.7, 0.5, 0.3}) drag(o);
  EXPECT_EQ(history.undoCount(), 1);
  history.undo();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(opacity(i), 1.0) << i;
  history.redo();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(opacity(i), 0.3) << i;
}

TEST_F(Run, EndsWhereAUserExpectsANewStep) {
  // Each entry interrupts the run, so the next drag must start a new step.
  const std::vector<std::pair<const char*, std::function<void(Run&)>>> breaks = {
      {"another step", [](Run& r) { rename(r.history, r.stack, "Renamed"); }},
      {"another key", [](Run& r) { r.drag(0.6, "fill"); }},
      {"undo and redo", [](Run& r) { r.history.undo(), r.history.redo(); }},
      {"the window's end of the run", [](Run& r) { r.history.endRun(); }},
      {"another selection of layers", [](Run& r) { r.stack.at(2).fSelected = false; }},
  };
  for (const auto& [name, interrupt] : breaks) {
    // clear resets the steps between cases, and selectAll restores the selection the last case
    // changes.
    history.clear();
    selectAll();
    drag(0.8);
    interrupt(*this);
    // Counted after the interruption, which may itself add a step.
    const int steps = history.undoCount();
    drag(0.4);
    // drag(0.4) adds a step rather than merging into the run of drag(0.8).
    EXPECT_EQ(history.undoCount(), steps + 1) << name;
    history.undo();
    EXPECT_NE(opacity(1), 0.4) << name;
  }
}

TEST(Transaction, ARunOfPixelChangesUndoesToTheStateBeforeIt) {
  // The first change of the run leaves layer 1 as it was; the second writes it.
  LayerStack stack = imageStack(8, 8, 1);
  addFilledLayer(stack, 8, 2);
  History history(stack);
  const auto change = [&](const std::function<void()>& work) {
    History::Transaction t = history.begin("Levels", StepKind::LayerPixels, {0, 1}, {}, "levels");
    work();
    t.commit();
  };
  change([&] { image(stack, 0).bitmap.fill(10); });
  change([&] { image(stack, 1).bitmap.fill(20); });
  // Both commits share the key levels and the layers 0 and 1, so they merge into one step whose
  // undo restores each layer to before the first commit.
  EXPECT_EQ(history.undoCount(), 1);
  history.undo();
  EXPECT_EQ(image(stack, 0).bitmap.scanline(0)[0], 1);
  EXPECT_EQ(image(stack, 1).bitmap.scanline(0)[0], 2);
}

TEST(Transaction, ARunOfStackChangesUndoesToTheStackBeforeIt) {
  LayerStack stack = imageStack(8, 8, 1);
  History history(stack);
  const auto change = [&](const std::function<void()>& work) {
    History::Transaction t = history.begin("Nudge", StepKind::Stack, {}, {}, "nudge");
    work();
    t.commit();
  };
  change([&] { stack.add(createLayer(LayerKind::ielkShape)); });  // the background's bitmap stays shared
  change([&] {
    // The shape moves to index 0 and the background to index 1, whose pixels are then written
    // inside the Stack step.
    stack.move(1, 0);
    image(stack, 1).bitmap.fill(50);
  });
  EXPECT_EQ(history.undoCount(), 1);
  history.undo();
  ASSERT_EQ(stack.count(), 1);
  // One undo of the merged run gives back the single background with its original pixels despite
  // the fill.
  EXPECT_TRUE(image(stack).bitmap.samePixels(untouched(8, 8, 1)));
}

}  // namespace
}  // namespace lumo
