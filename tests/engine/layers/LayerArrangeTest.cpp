/*
 * Exercises the arranging functions on stacks written as letter strings, which names reads back in
 * the same notation, so each case reads as before and after. arrangeSelectedLayers and
 * moveLayerWithMask reorder layers while keeping each mask with its layer and nothing below the
 * background. The group functions hand out group numbers. convertBackgroundToLayer, setLayerAsMask
 * and unsetCurrentMask change a layer's role and flags. The boolean results report whether
 * anything changed.
 */
#include <gtest/gtest.h>

#include "engine/layers/LayerArrange.h"
#include "engine/layers/LayerKinds.h"

namespace lumo {
namespace {

// Layers named by letters from the background up; a capital letter is selected and a
// "m" after a letter is its mask.
LayerStack stackOf(const QString& spec) {
  LayerStack stack;
  for (int i = 0; i < spec.size(); ++i) {
    auto layer = createLayer(i == 0 ? LayerKind::ielkImage : LayerKind::ielkShape);
    // Only a lowercase "m" makes a mask, so a capital "M" would be a selected ordinary layer named
    // m.
    layer->fName = spec[i].toLower();
    layer->fSelected = spec[i].isUpper();
    layer->fIsMask = spec[i] == QLatin1Char('m');
    layer->newGuid();
    stack.add(std::move(layer));
  }
  // Every stack starts with its top layer current.
  stack.setCurrentIndex(stack.count() - 1);
  return stack;
}

QString names(const LayerStack& stack) {
  QString s;
  for (int i = 0; i < stack.count(); ++i) s += stack.at(i).fSelected ? stack.at(i).fName.toUpper() : stack.at(i).fName;
  return s;
}

TEST(LayerArrange, ArrangeMovesSelectedLayersWithTheirMasksAndNeverBelowTheBackground) {
  struct Case {
    const char* before;
    ArrangeMove how;
    const char* after;
  };
  const Case cases[] = {
      {"abCd", ArrangeMove::BringToFront, "abdC"},
      {"aBcd", ArrangeMove::BringForward, "acBd"},
      {"abcD", ArrangeMove::SendBackward, "abDc"},
      {"abcD", ArrangeMove::SendToBack, "aDbc"},
      {"Abcd", ArrangeMove::SendToBack, "Abcd"},       // the background never moves
      {"aBmcd", ArrangeMove::BringToFront, "acdBm"},   // the mask goes with its layer
      {"abcDm", ArrangeMove::SendToBack, "aDmbc"},
      {"amBc", ArrangeMove::SendToBack, "amBc"},       // the background's mask stays on it
      {"aBCd", ArrangeMove::BringForward, "adBC"},     // two together keep their order
      {"abcD", ArrangeMove::BringToFront, "abcD"},     // already there: nothing moves
  };
  for (const Case& c : cases) {
    LayerStack stack = stackOf(c.before);
    // A mask counts with the layer under it. In "amBc" the m belongs to the background, so B
    // cannot go beneath it. In "aBCd" both selected layers pass d as one block.
    const bool moved = arrangeSelectedLayers(stack, c.how);
    EXPECT_EQ(names(stack), c.after) << c.before << " " << int(c.how);
    // The result must be true exactly when the order changed, so the unmoved background and the
    // already-on-top cases must report false.
    EXPECT_EQ(moved, QString(c.before) != c.after) << c.before;
  }
}

TEST(LayerArrange, MovingALayerKeepsTheCurrentLayerAndItsMask) {
  LayerStack stack = stackOf("abmcd");
  stack.setCurrentIndex(1);  // b
  // b and its mask m move to the top as a pair, and b, now at index 3, stays current.
  EXPECT_TRUE(moveLayerWithMask(stack, 1, 4));
  EXPECT_EQ(names(stack), "acdbm");
  EXPECT_EQ(stack.current()->fName, "b");
  // Dragging a mask moves its layer with it; nothing lands below the background.
  EXPECT_TRUE(moveLayerWithMask(stack, 4, 0));
  EXPECT_EQ(names(stack), "abmcd");
  // The background cannot be moved, and a move to the same index changes nothing, so both report
  // false.
  EXPECT_FALSE(moveLayerWithMask(stack, 0, 3));
  EXPECT_FALSE(moveLayerWithMask(stack, 3, 3));
}

TEST(LayerArrange, GroupsAndMaskGroupsTakeTheNextFreeIndex) {
  LayerStack stack = stackOf("aBCd");
  // With no groups in use, mask group numbers start at 1000.
  EXPECT_EQ(nextMaskGroupIndex(stack), 1000);
  // Ordinary groups count from 1, so both selected layers get group 1 and d stays at 0.
  EXPECT_TRUE(groupSelectedLayers(stack));
  EXPECT_EQ(stack.at(1).fGroupIndex, 1);
  EXPECT_EQ(stack.at(2).fGroupIndex, 1);
  EXPECT_EQ(stack.at(3).fGroupIndex, 0);
  stack.at(3).fGroupIndex = 1500;
  // Mask group numbers continue from the highest index in use, here 1500 + 1.
  EXPECT_EQ(nextMaskGroupIndex(stack), 1501);
  EXPECT_TRUE(ungroupSelectedLayers(stack));
  EXPECT_EQ(stack.at(1).fGroupIndex, 0);
  // The selected layers already have no group, so a second ungroup changes nothing.
  EXPECT_FALSE(ungroupSelectedLayers(stack));
  stack.deselectAll();
  stack.at(1).fSelected = true;
  EXPECT_FALSE(groupSelectedLayers(stack));  // one layer is no group
}

TEST(LayerArrange, TheBackgroundBecomesAnUnlockedLayerOverATransparentOneOfItsSizeAndFormat) {
  LayerStack stack;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = Bitmap(20, 10, PixelFormat::ie8g);
  background->bitmap.fill(90);
  background->setRect(QRectF(0, 0, 20, 10));
  background->fLocked = true;
  background->fSelected = true;
  stack.add(std::move(background));
  // The old background keeps its pixels and moves up to index 1, and a new layer goes under it.
  convertBackgroundToLayer(stack);
  ASSERT_EQ(stack.count(), 2);
  const ImageLayer& under = *stack.background();
  EXPECT_EQ(under.bitmap.format(), PixelFormat::ie8g);
  EXPECT_EQ(under.bitmap.width(), 20);
  EXPECT_EQ(under.bitmap.height(), 10);
  ASSERT_TRUE(under.bitmap.hasAlpha());
  // A zero alpha at column 7 of row 5 shows that the new background starts transparent.
  EXPECT_EQ(under.bitmap.alphaScanline(5)[7], 0);
  EXPECT_FALSE(under.fVisibleBox);
  const Layer& old = stack.at(1);
  EXPECT_FALSE(old.fLocked);
  EXPECT_TRUE(old.fVisibleBox);
  EXPECT_EQ(stack.currentIndex(), 1);
  EXPECT_TRUE(stack.selectedIndices().empty());
  EXPECT_NE(under.fGuid, old.fGuid);
}

TEST(LayerArrange, ALayerSetAsMaskIsHiddenNamedAndInvertedOnlyForShapesAndText) {
  LayerStack stack = stackOf("abc");
  stack.at(1).setRect(QRectF(5, 6, 70, 80));
  stack.at(2).setRect(QRectF(1, 2, 3, 4));
  // The third argument chooses whether the mask takes the rectangle of the layer below it. The
  // last argument is the name the mask gets.
  setLayerAsMask(stack, 2, false, "Mask ");
  const Layer& mask = stack.at(2);
  EXPECT_TRUE(mask.fIsMask);
  // A shape mask is set inverted; the image layer made a mask at index 3 below is not.
  EXPECT_TRUE(mask.fMaskInverted);  // a shape
  EXPECT_FALSE(mask.fVisible);
  EXPECT_EQ(mask.fName, "Mask ");
  EXPECT_EQ(mask.rect(), QRectF(1, 2, 3, 4));  // kept in place
  setLayerAsMask(stack, 2, true, "Mask ");
  EXPECT_EQ(stack.at(2).rect(), QRectF(5, 6, 70, 80));  // aligned to the layer below

  auto image = std::make_unique<ImageLayer>();
  stack.add(std::move(image));
  setLayerAsMask(stack, 3, false, "Mask ");
  EXPECT_FALSE(stack.at(3).fMaskInverted);
}

TEST(LayerArrange, UnsettingAMaskKeepsANameTheUserGaveAndGroupsItWithTheLayerBelow) {
  for (const QString& name : {QStringLiteral("Mask "), QStringLiteral("Logo")}) {
    LayerStack stack = stackOf("abc");
    setLayerAsMask(stack, 2, true, "Mask ");
    stack.at(2).fName = name;
    stack.setCurrentIndex(2);
    // unsetCurrentMask acts on the current layer, so index 2 is made current first.
    ASSERT_TRUE(unsetCurrentMask(stack, "Mask "));
    const Layer& layer = stack.at(2);
    EXPECT_FALSE(layer.fIsMask);
    EXPECT_TRUE(layer.fVisible);
    // A name equal to the default mask name passed in is cleared; any other name is kept.
    EXPECT_EQ(layer.fName, name == "Logo" ? "Logo" : "");
    // The former mask ends up sharing a nonzero group number with the layer below it.
    EXPECT_GT(layer.fGroupIndex, 0);
    EXPECT_EQ(layer.fGroupIndex, stack.at(1).fGroupIndex);
    // Afterwards only the former mask is selected.
    EXPECT_EQ(stack.selectedIndices(), std::vector<int>{2});
    EXPECT_FALSE(unsetCurrentMask(stack, "Mask "));  // no mask any more
  }
}

}  // namespace
}  // namespace lumo
