// The select tool on the real window: each mode and modifier as the user drags and
// clicks, and its page.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "tools/NumericEdit.h"
#include "tools/SelectPage.h"

namespace lumo {
namespace {

// Helpers that drive the select tool through the viewport with real mouse and key events; every
// point is given in picture coordinates and goes through shown() to reach the viewport.
class SelectToolTest : public ToolsTest {
 protected:
  // Clicks the tool button first so the select page is current, then picks the mode index, then
  // sets the zoom to 100 so each gesture starts from the same zoom.
  void choose(int mode) {
    QTest::mouseClick(button("btnSelectTool"), Qt::LeftButton);
    page().cmbSelectTool->setCurrentIndex(mode);
    view()->setZoom(100);
  }
  SelectPage& page() { return palette().selectPage(); }
  const SelectionMask& selection() { return view()->version().Selection; }
  // Presses at the first point, moves through the rest and releases at the last; the modifiers go
  // to both press and release. A two-point path makes a single move.
  void dragWith(Qt::KeyboardModifiers keys, const std::vector<QPointF>& path) {
    QWidget* port = view()->viewport();
    QTest::mousePress(port, Qt::LeftButton, keys, shown(path.front()));
    for (size_t i = 1; i < path.size(); ++i) QTest::mouseMove(port, shown(path[i]));
    QTest::mouseRelease(port, Qt::LeftButton, keys, shown(path.back()));
  }
  void click(QPointF at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, keys, shown(at));
  }
  // Counts pixels at least half selected (128 of 255 or more), so a soft edge counts roughly by
  // its coverage.
  int area() {
    int n = 0;
    for (int y = 0; y < selection().height(); ++y)
      for (int x = 0; x < selection().width(); ++x) n += selection().at(x, y) >= 128;
    return n;
  }
};

// Each edge may be off by one pixel either way; QRect's right() and bottom() are the last pixel
// inside, for example 149 for QRect(50, 40, 100, 80).
void expectNear(const QRect& got, const QRect& want) {
  EXPECT_NEAR(got.left(), want.left(), 1);
  EXPECT_NEAR(got.top(), want.top(), 1);
  EXPECT_NEAR(got.right(), want.right(), 1);
  EXPECT_NEAR(got.bottom(), want.bottom(), 1);
}

TEST_F(SelectToolTest, EachModeMakesItsShape) {
  open();
  struct Gesture {
    int mode;
    std::vector<QPointF> path;
    QRect box;
    int area;
  };
  // Expected areas: the rectangle is 100 × 80 = 8000, the ellipse π · 50 · 40 ≈ 6283, and the
  // lasso triangle has base 100 and height 100, so 5000. Mode 1, the polygon, is built from clicks
  // and has its own test.
  const Gesture gestures[] = {
      {0, {{50, 40}, {100, 80}, {150, 120}}, QRect(50, 40, 100, 80), 8000},
      {2, {{50, 40}, {100, 80}, {150, 120}}, QRect(50, 40, 100, 80), 6283},
      {3, {{50, 50}, {150, 50}, {100, 150}}, QRect(50, 50, 100, 100), 5000},
  };
  for (const Gesture& g : gestures) {
    choose(g.mode);
    dragWith(Qt::NoModifier, g.path);
    expectNear(selection().boundingBox(), g.box);
    // The tolerance is 2 % of the area, for example 160 pixels for the rectangle.
    EXPECT_NEAR(area(), g.area, g.area / 50) << g.mode;
    // The mask is 400 wide whatever the shape, so it spans the picture rather than the shape's
    // box.
    EXPECT_EQ(selection().width(), 400);
  }
  // The ellipse's edge is smooth: partly selected pixels along it.
  choose(2);
  dragWith(Qt::NoModifier, {{50, 40}, {150, 120}});
  int partial = 0;
  // Row 45 lies just inside the top of the ellipse, where its edge crosses many columns; only
  // values strictly between 0 and 255 count.
  for (int x = 50; x < 150; ++x) partial += selection().at(x, 45) > 0 && selection().at(x, 45) < 255;
  EXPECT_GT(partial, 0);
  // A click without Shift or Ctrl deselects.
  choose(0);
  click({300, 250});
  EXPECT_TRUE(selection().isEmpty());
  EXPECT_FALSE(window().actions().action("ActionDeselect")->isEnabled());
}

TEST_F(SelectToolTest, TheShapeJustMadeIsSizedByItsGripsAndMovedByItsInside) {
  open();
  for (int mode : {0, 2}) {
    choose(mode);
    dragWith(Qt::NoModifier, {{50, 40}, {100, 80}, {150, 120}});
    // The bottom right grip sits at (150, 120); pulling it to (200, 160) gives a 150 × 120 box
    // that keeps its top left corner.
    dragWith(Qt::NoModifier, {{150, 120}, {180, 140}, {200, 160}});  // the bottom right grip
    expectNear(selection().boundingBox(), QRect(50, 40, 150, 120));
    // A drag from (60, 90) to (80, 100) moves the box by (20, 10) without resizing it.
    dragWith(Qt::NoModifier, {{60, 90}, {70, 95}, {80, 100}});  // inside: moves
    expectNear(selection().boundingBox(), QRect(70, 50, 150, 120));
    // x = 145 is the middle of the top side from 70 to 220; raising it from 50 to 20 makes the
    // height 120 + 30 = 150.
    dragWith(Qt::NoModifier, {{145, 50}, {145, 30}, {145, 20}});  // the top side's grip
    expectNear(selection().boundingBox(), QRect(70, 20, 150, 150));
  }
  // Once the selection is another's, its grips are gone: a drag there makes a new shape.
  removeSelection(view()->model());
  dragWith(Qt::NoModifier, {{70, 20}, {80, 30}, {90, 40}});
  // After the loop, mode 2 is still chosen, so this drag makes a new 20 × 20 ellipse.
  expectNear(selection().boundingBox(), QRect(70, 20, 20, 20));
}

TEST_F(SelectToolTest, ThePolygonEndsOnItsFirstPointOnADoubleClickOrOnEnter) {
  open();
  const std::vector<QPointF> corners = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
  for (int ending = 0; ending < 3; ++ending) {
    choose(1);
    removeSelection(view()->model());
    for (const QPointF& p : corners) click(p);
    EXPECT_TRUE(selection().isEmpty());  // still being drawn
    // Endings: 0 clicks the first corner again, 1 double-clicks the last corner, and 2 sends
    // Return to the view.
    if (ending == 0) click(corners.front());
    else if (ending == 1) QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({50, 150}));
    else QTest::keyClick(view(), Qt::Key_Return);
    expectNear(selection().boundingBox(), QRect(50, 50, 100, 100));
    // The closed square is 100 × 100 = 10000, with 300 allowed for its edge.
    EXPECT_NEAR(area(), 10000, 300) << ending;
  }
  // Escape drops a polygon in progress and keeps the selection there was.
  click({200, 200});
  click({250, 200});
  QTest::keyClick(view(), Qt::Key_Escape);
  EXPECT_FALSE(page().tool().drawing());
  EXPECT_NEAR(area(), 10000, 300);
}

TEST_F(SelectToolTest, ShiftAddsAndCtrlTakesAway) {
  open();
  // A square from `from` to `to`: corners of a rectangle or ellipse, the way round for a lasso.
  auto square = [](int mode, QPointF from, QPointF to) {
    // The lasso goes round all four corners in order; the other modes get a corner, the middle and
    // the opposite corner.
    return mode == 3 ? std::vector<QPointF>{from, {to.x(), from.y()}, to, {from.x(), to.y()}}
                     : std::vector<QPointF>{from, (from + to) / 2, to};
  };
  for (int mode : {0, 2, 3}) {
    choose(mode);
    removeSelection(view()->model());
    dragWith(Qt::NoModifier, square(mode, {20, 20}, {70, 70}));
    const int first = area();
    dragWith(Qt::ShiftModifier, square(mode, {200, 20}, {250, 70}));
    // The second square does not touch the first, so Shift doubles the area, and a left edge still
    // at 20 shows that the first square was kept.
    EXPECT_NEAR(area(), 2 * first, first / 20) << mode;
    EXPECT_NEAR(selection().boundingBox().left(), 20, 1);
    // The Ctrl square from 0 to 100 covers the whole first square, so only the one at 200 is left.
    dragWith(Qt::ControlModifier, square(mode, {0, 0}, {100, 100}));
    EXPECT_NEAR(area(), first, first / 20) << mode;
    EXPECT_GE(selection().boundingBox().left(), 199);
  }
}

TEST_F(SelectToolTest, TheMagicWandTakesTheBlockClickedWithinTheTolerance) {
  open();
  // Two blocks on the background, 20 apart in blue.
  Bitmap& b = layerAs<ImageLayer>(&view()->model().layers().at(0))->bitmap;
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 300; ++x) {
      uint8_t* p = b.mutableScanline(y) + 3 * x;
      // The file's comment calls the first channel blue. The left block has 0 there and the right
      // block 20, and the other channels are equal. The bitmap is changed directly, without a
      // history step, so updateImage must follow.
      p[0] = x < 200 ? 0 : 20, p[1] = 200, p[2] = 0;
    }
  view()->updateImage();
  choose(4);
  // With a tolerance of 0, only the left block, the exact colour clicked, is taken.
  page().edtSelect_Tolerance->setText("0");
  click({150, 150});
  EXPECT_EQ(selection().boundingBox(), QRect(100, 100, 100, 100));
  click({250, 150}, Qt::ShiftModifier);
  EXPECT_EQ(selection().boundingBox(), QRect(100, 100, 200, 100));
  click({150, 150}, Qt::ControlModifier);
  EXPECT_EQ(selection().boundingBox(), QRect(200, 100, 100, 100));
  // A gap of 20 is about 7.8 % of 255, inside 10 %, so both blocks join.
  page().edtSelect_Tolerance->setText("10");  // 20 of 255 is within 10 %
  click({150, 150});
  EXPECT_EQ(selection().boundingBox(), QRect(100, 100, 200, 100));
  page().edtSelect_Tolerance->setText("100");
  click({150, 150});
  EXPECT_TRUE(selection().isFull());
}

TEST_F(SelectToolTest, TheWandShowsItsHintAndEnablesTheTolerance) {
  open();
  choose(4);
  QWidget* label = window().findChild<QLabel*>("lblSelect_Tolerance");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(page().edtSelect_Tolerance->isEnabled());
  EXPECT_TRUE(label->isEnabled());
  EXPECT_TRUE(view()->showHint());
  EXPECT_EQ(view()->tool()->look.hint,
            "Click to select a color block\n(Shift-click to expand selection)\n(Ctrl-click to reduce selection)");
  page().cmbSelectTool->setCurrentIndex(3);
  EXPECT_FALSE(page().edtSelect_Tolerance->isEnabled());
  EXPECT_FALSE(label->isEnabled());
  EXPECT_FALSE(view()->showHint());
  // 150 is not applied; leaving the box shows 100, which is.
  page().cmbSelectTool->setCurrentIndex(4);
  // Focus changes only reach an active window. The value out of range is not applied while typing
  // and is corrected to 100 only when the box loses focus.
  window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  page().edtSelect_Tolerance->setFocus();
  page().edtSelect_Tolerance->setText("40");
  page().edtSelect_Tolerance->setText("150");
  EXPECT_EQ(page().tool().tolerance(), 40);
  view()->setFocus();
  EXPECT_EQ(page().edtSelect_Tolerance->text(), "100");
  EXPECT_EQ(page().tool().tolerance(), 100);
}

TEST_F(SelectToolTest, ThePageButtonsDeselectDetectAndCrop) {
  open();
  choose(0);
  // This drag makes a 200 × 150 rectangle. Cropping to it leaves a background of that size and
  // adds one undo step.
  dragWith(Qt::NoModifier, {{100, 100}, {300, 250}});
  ASSERT_FALSE(selection().isEmpty());
  page().btnDeselect->click();
  EXPECT_TRUE(selection().isEmpty());
  dragWith(Qt::NoModifier, {{100, 100}, {300, 250}});
  page().btnCropToSelection->click();
  const ImageLayer* background = view()->model().layers().background();
  EXPECT_EQ(background->bitmap.width(), 200);
  EXPECT_EQ(background->bitmap.height(), 150);
  EXPECT_EQ(history().undoCaption(), "Crop to Selection");
}

}  // namespace
}  // namespace lumo
