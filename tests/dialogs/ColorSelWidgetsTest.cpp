// The picker and the palette grid of the colour selector.
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "DialogsFixture.h"
#include "dialogs/ColorSelHsvBox.h"
#include "dialogs/PaletteGrid.h"

namespace lumo {
namespace {

// Checks the HSV picker and the palette grid apart from the selector. The picker's RGB and HSV
// values must follow each other whether they are set from code, by mouse or by keys. The grid's
// keys move a chosen cell that must stay in view, and its right button chooses a cell without
// emitting cellClicked.
TEST(ColorSelHsvBox, RgbAndHsvFollowEachOther) {
  struct HsvCase {
    int r, g, b;
    int h, s, v;
  };
  // Saturation and value run from 0 to 99. For 10 20 30 the expected numbers follow the usual
  // formula: blue is largest, so hue = 240 + 60·(10−20)/20 = 210, saturation = 20/30·99 ≈ 66 and
  // value = 30/255·99 ≈ 12. For 255 0 1 the hue is expected to be 0, not 359, although blue
  // slightly exceeds green.
  const HsvCase cases[] = {
      {255, 0, 0, 0, 99, 99},     {0, 255, 127, 150, 99, 99}, {0, 0, 255, 240, 99, 99},
      {255, 0, 1, 0, 99, 99},     {128, 64, 64, 0, 50, 50},   {255, 255, 255, 0, 0, 99},
      {10, 20, 30, 210, 66, 12},
  };
  for (const HsvCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r << ' ' << c.g << ' ' << c.b);
    ColorSelHsvBox box;
    box.setRGB(c.r, c.g, c.b);
    EXPECT_EQ(box.hue(), c.h);
    EXPECT_EQ(box.sat(), c.s);
    EXPECT_EQ(box.val(), c.v);
    EXPECT_EQ(box.color(), rgbColor(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)));  // as set, not rounded through HSV
  }
  ColorSelHsvBox box;
  box.setHue(240);
  box.setSatVal(99, 99);
  EXPECT_EQ(box.color(), rgbColor(0, 0, 255));
  box.setSatVal(0, 99);
  EXPECT_EQ(box.color(), rgbColor(255, 255, 255));
  box.setRGB(128, 128, 128);  // a grey keeps the hue the picker had
  EXPECT_EQ(box.hue(), 240);
  box.setRGB(-5, 300, 0);
  EXPECT_EQ(box.color(), rgbColor(0, 255, 0));
}

TEST(ColorSelHsvBox, MouseAndKeysPickWithinTheSquareAndTheHueBar) {
  ColorSelHsvBox box;
  box.resize(236, 206);
  // Two clicks and three key presses follow, and each is expected to emit changed once, which
  // gives the count of 5 checked at the end.
  QSignalSpy changes(&box, &ColorSelHsvBox::changed);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 9, 0));  // the top of the hue bar
  EXPECT_EQ(box.hue(), 359);
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(0, box.height() - 1));  // bottom left: black
  EXPECT_EQ(box.color(), clBlack);
  EXPECT_EQ(box.val(), 0);
  QTest::keyClick(&box, Qt::Key_Up);
  // Plain Up moves value by one, from 0 to 1, while the Shift-modified right arrow is expected to
  // land saturation on 10.
  QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(box.val(), 1);
  EXPECT_EQ(box.sat(), 10);
  QTest::keyClick(&box, Qt::Key_PageUp);
  EXPECT_EQ(box.hue(), 0);  // round the circle
  EXPECT_EQ(changes.count(), 5);
}

TEST(PaletteGrid, ArrowKeysWalkTheCellsAndKeepTheChosenOneInSight) {
  PaletteGrid grid;
  // The width gives the viewport room for ten 16-pixel cells a row. A height of 100 shows only a
  // few rows of the 1000 colours, so reaching the last cell needs a scroll.
  grid.resize(16 * 10 + 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width(), 100);
  std::vector<TColor> colors;
  for (int i = 0; i < 1000; ++i) colors.push_back(rgbColor(uint8_t(i), uint8_t(i >> 8), 0));
  grid.setColors(colors);
  grid.show();
  QSignalSpy clicks(&grid, &PaletteGrid::cellClicked);
  QTest::keyClick(&grid, Qt::Key_Right);  // nothing chosen yet: the first cell
  EXPECT_EQ(grid.selectedIndex(), 0);
  QTest::keyClick(&grid, Qt::Key_Right);
  QTest::keyClick(&grid, Qt::Key_Down);
  const int columns = grid.viewport()->width() / 16;
  EXPECT_EQ(grid.selectedIndex(), 1 + columns);
  QTest::keyClick(&grid, Qt::Key_End);
  EXPECT_EQ(grid.selectedIndex(), 999);
  EXPECT_TRUE(grid.viewport()->rect().contains(grid.cellRect(999)));
  EXPECT_EQ(grid.cellAt(grid.cellRect(999).center()), 999);
  // Right, Right, Down and End each emitted cellClicked, carrying the colour of the cell.
  ASSERT_EQ(clicks.count(), 4);
  EXPECT_EQ(clicks.last().at(0).value<TColor>(), colors[999]);
  QTest::keyClick(&grid, Qt::Key_Down);  // at the end: stays
  EXPECT_EQ(clicks.count(), 4);

  // The right button chooses the cell for the pop-up menu without taking its colour.
  QTest::keyClick(&grid, Qt::Key_Home);
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.cellRect(2).center());
  EXPECT_EQ(grid.selectedIndex(), 2);
  EXPECT_EQ(clicks.count(), 5);
  EXPECT_TRUE(grid.removeSelected());
  EXPECT_EQ(grid.colors().size(), 999u);
  // No cell stays chosen after a removal, so a second removal is refused.
  EXPECT_FALSE(grid.removeSelected());
}

}  // namespace
}  // namespace lumo
