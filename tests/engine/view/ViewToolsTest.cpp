// The tools on the image view, driven with the mouse and keys on a real (offscreen)
// view: zoom, hand, ruler and the layer tool, and what the view does for every tool
// (cursors, hint, context menus, Space for the hand, keys before the window's shortcuts).
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ViewFixture.h"
#include "ViewTestPictures.h"
#include "engine/history/History.h"
#include "engine/view/ImageView.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/tools/HandTool.h"
#include "engine/view/tools/LayerTool.h"
#include "engine/view/tools/RulerTool.h"
#include "engine/view/tools/ZoomTool.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

// Fixture shared by the view tests: makeView always ends at 100 %, so one view pixel is one
// picture pixel and drag distances can be written in either. At 100 %, a 50-pixel drag of the hand
// scrolls by 50.
class ViewToolsTest : public ViewFixture {
 public:
  // A view whose viewport is exactly `area`, showing `picture` at 100 %.
  void makeView(QSize picture, QSize area = QSize(300, 200)) {
    ViewFixture::makeView(picture, area);
    view->setZoom(100);
  }
  QWidget* vp() const { return view->viewport(); }
  // Maps a picture point to the viewport and rounds it, so clicks land on given picture
  // coordinates however far the view is scrolled.
  QPoint shown(QPointF picture) const { return view->imageToView(picture).toPoint(); }
  // Sends a press, a move to the midpoint, a move to the end, then a release. For example,
  // (200,100) to (150,100) passes (175,100). The modifiers are held through every event, so Shift
  // stays in force for the whole gesture.
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(vp(), Qt::LeftButton, modifiers, from);
    // The moves carry NoButton as their own button, as mouse-move events report no button that
    // changed.
    for (QPoint at : {(from + to) / 2, to}) QTest::mouseEvent(QTest::MouseMove, vp(), Qt::NoButton, modifiers, at);
    QTest::mouseRelease(vp(), Qt::LeftButton, modifiers, to);
  }
};

// ---- Cursors ----

TEST(ToolCursors, TheCrosshairIsDrawnInWholeDevicePixelsAtEveryScale) {
  // The fractional scales are the ones that could blur. The pixmap must still be qRound(32 *
  // scale) wide, for example 40 at 1.25 and 48 at 1.5.
  for (double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    QPoint hot;
    const QImage picture = toolCursorPixmap(crCrosshair, scale, false, &hot).toImage();
    ASSERT_EQ(picture.width(), qRound(32 * scale)) << scale;
    // Every pixel is either fully clear or fully opaque black or white: nothing blurred.
    int black = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y);
        // A pixel passes only if it is fully clear, or fully opaque and exactly black or exactly
        // white. Grey or half-transparent edges would fail here.
        ASSERT_TRUE(qAlpha(p) == 0 || ((p & 0xFFFFFF) == 0 || (p & 0xFFFFFF) == 0xFFFFFF)) << scale << " at " << x << "," << y;
        ASSERT_TRUE(qAlpha(p) == 0 || qAlpha(p) == 255) << scale;
        // Counts only the opaque black pixels, which form the arms of the crosshair.
        black += qAlpha(p) == 255 && (p & 0xFFFFFF) == 0;
      }
    // The arms are as thick as a pixel of the screen.
    const int core = std::max(1, int(std::lround(scale)));
    // The threshold grows with the arm thickness. At 1.5, core is lround(1.5) = 2 and the bound is
    // 2 * int(30) = 60 black pixels. At 1.25 it is 1 * 25 = 25.
    EXPECT_GT(black, core * int(20 * scale)) << scale;
    // The hot spot stays within a pixel of 16 at every scale; it does not grow with the pixmap.
    EXPECT_NEAR(hot.x(), 16, 1) << scale;
  }
  // At scale 2, the zoom and hand pixmaps are 64 device pixels wide with a ratio of 2, which is 32
  // logical pixels.
  for (int id : {crZoom, crHand}) {
    const QPixmap pixmap = toolCursorPixmap(id, 2, false);
    EXPECT_EQ(pixmap.width(), 64);
    EXPECT_EQ(pixmap.devicePixelRatio(), 2);
  }
  // The hand closes while it drags: another picture.
  EXPECT_NE(toolCursorPixmap(crHand, 1, true).toImage(), toolCursorPixmap(crHand, 1, false).toImage());
  EXPECT_EQ(toolCursor(crDefault, 1).shape(), Qt::ArrowCursor);
  // An id that no cursor knows falls back to the arrow, as crDefault does.
  EXPECT_EQ(toolCursor(12345, 1).shape(), Qt::ArrowCursor);
}

// ---- Zoom ----

TEST_F(ViewToolsTest, TheZoomToolZoomsAtTheClickInOrOut) {
  // The picture is far larger than the 300 x 200 viewport, so scrolling can keep the clicked point
  // in place at every zoom.
  makeView(QSize(2000, 1500));
  ZoomTool zoom;
  view->setTool(&zoom);
  // The cursor is a pixmap cursor, so it is compared by its image at the view's own device pixel
  // ratio.
  EXPECT_EQ(vp()->cursor().pixmap().toImage(), toolCursor(crZoom, view->devicePixelRatioF()).pixmap().toImage());
  const QPoint at(80, 50);
  // This is the picture point under the mouse before any click. Each click must leave this same
  // point there.
  const QPointF under = view->viewToImage(at);
  // In this mode a left click multiplies by 1.5 and a right click or Shift-left divides. So the
  // zoom goes 100 → 150 → 225, then back to 150 and 100.
  struct Click {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    double zoom;
  } clicks[] = {{Qt::LeftButton, Qt::NoModifier, 150},
                {Qt::LeftButton, Qt::NoModifier, 225},
                {Qt::RightButton, Qt::NoModifier, 150},
                {Qt::LeftButton, Qt::ShiftModifier, 100}};
  for (const Click& c : clicks) {
    QTest::mouseClick(vp(), c.button, c.modifiers, at);
    EXPECT_NEAR(view->zoom(), c.zoom, 1e-9);
    // The tolerance of one picture pixel allows for the scroll bars, which only take whole values.
    expectNear(view->viewToImage(at), under, 1);  // the point clicked stays under the mouse
  }
  // Without a menu group set, the zoom tool gives the right button to zooming out, so the view
  // builds no menu.
  EXPECT_EQ(view->contextMenu(), nullptr);  // in this mode the right button zooms out
}

TEST_F(ViewToolsTest, SelectZoomAreaZoomsTheRubberBandToFillTheView) {
  makeView(QSize(2000, 1500));
  ZoomTool zoom;
  // In SelectZoomArea mode a drag draws a band. Setting look.menus hands the right button to the
  // viewing menu.
  zoom.options.mode = ZoomOptions::SelectZoomArea;
  zoom.look.menus = ievViewing;
  view->setTool(&zoom);
  // The band QRect(QPoint(50,40), QPoint(150,90)) includes both corners, so it covers 101 x 51
  // pixels. That is why the picture area ends at (151,91).
  const QRectF area(view->viewToImage(QPoint(50, 40)), view->viewToImage(QPoint(151, 91)));
  QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
  QTest::mouseMove(vp(), QPoint(100, 60));
  QTest::mouseMove(vp(), QPoint(150, 90));
  EXPECT_EQ(zoom.band(), QRect(QPoint(50, 40), QPoint(150, 90)));
  QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 90));
  // The band fills the view on its tighter side: 300/101 ≈ 2.97 and 200/51 ≈ 3.92. The smaller
  // factor gives a zoom of about 297 %.
  EXPECT_NEAR(view->zoom(), 100 * std::min(300 / area.width(), 200 / area.height()), 1e-6);
  // The band's centre ends at the viewport's centre (150,100). The tolerance of 1.5 allows for
  // rounding the scroll position.
  expectNear(view->imageToView(area.center()), QPointF(150, 100), 1.5);  // in the middle of the view
  EXPECT_TRUE(zoom.band().isEmpty());

  // A click without a band zooms in; Shift out; Escape drops a band.
  const double before = view->zoom();
  // With no band, a plain click zooms in by ZoomTool::kClickStep, the same factor as in the
  // default mode.
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_NEAR(view->zoom(), before * ZoomTool::kClickStep, 1e-9);
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 100));
  EXPECT_NEAR(view->zoom(), before, 1e-9);
  QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseMove(vp(), QPoint(120, 120));
  // While a band is open the tool claims Escape, so the view passes the key to it instead of
  // treating it as a shortcut.
  EXPECT_TRUE(zoom.wantsKey(Qt::Key_Escape, Qt::NoModifier));
  QTest::keyClick(view.get(), Qt::Key_Escape);
  // The band was dropped by Escape, so this release ends the gesture without zooming.
  QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 120));
  EXPECT_NEAR(view->zoom(), before, 1e-9);
  // Here the right button opens the viewing menu instead.
  QTest::mouseClick(vp(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
  // The right click opens the viewing menu and leaves the zoom untouched.
  EXPECT_NEAR(view->zoom(), before, 1e-9);
}

// ---- Hand, and Space for the hand ----

TEST_F(ViewToolsTest, TheHandScrollsByTheDragAndClosesWhileDragging) {
  makeView(QSize(2000, 1500));
  HandTool hand;
  view->setTool(&hand);
  // Each case scrolls by from - to, because the picture follows the mouse. For example, a drag
  // from (100,100) to (60,80) scrolls by (40,20). The last case does not move and scrolls nothing.
  struct Case {
    QPoint from, to, scrolled;
  } cases[] = {{{100, 100}, {60, 80}, {40, 20}}, {{60, 80}, {160, 90}, {-100, -10}}, {{10, 10}, {10, 10}, {0, 0}}};
  for (const Case& c : cases) {
    // scrollBy is relative, so it is given the difference from the current position. This puts
    // every case at (500,500), with room to scroll both ways.
    view->scrollBy(QPoint(500, 500) - QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()));
    const QPoint start(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, c.from);
    QTest::mouseMove(vp(), c.to);
    // While the button is down, the cursor is the closed hand.
    EXPECT_EQ(vp()->cursor().pixmap().toImage(), toolCursor(crHand, view->devicePixelRatioF(), true).pixmap().toImage());
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, c.to);
    EXPECT_EQ(QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()) - start, c.scrolled);
  }
  // After the last release the open hand is back. The hand never changes the zoom.
  EXPECT_EQ(vp()->cursor().pixmap().toImage(), toolCursor(crHand, view->devicePixelRatioF(), false).pixmap().toImage());
  EXPECT_DOUBLE_EQ(view->zoom(), 100);
}

TEST_F(ViewToolsTest, HoldingSpaceTurnsAnyToolIntoTheHandAndBack) {
  makeView(QSize(2000, 1500));
  // A selected layer lets the test check that the Space gesture neither moves it nor changes the
  // selection.
  stack.add(solidLayer(QRect(10, 10, 50, 50), 0xFF00FF00));
  stack.selectOnly(1);
  LayerTool layers;
  view->setTool(&layers);
  // The view takes ownership of the Space tool through the unique_ptr. It becomes active only
  // while Space is held.
  view->setSpaceTool(std::make_unique<HandTool>());
  // The view needs focus to get the Space key events at all.
  view->setFocus();
  QTest::keyPress(view.get(), Qt::Key_Space);
  // activeTool reports the Space tool while Space is held; the tool set by setTool is kept for
  // later.
  EXPECT_EQ(view->activeTool(), view->spaceTool());
  QTest::keyPress(view.get(), Qt::Key_Space, Qt::NoModifier);  // auto-repeat changes nothing
  const int x = view->horizontalScrollBar()->value();
  drag(QPoint(200, 100), QPoint(150, 100));
  // The hand is active, so the 50-pixel drag to the left scrolls 50 to the right at 100 %, instead
  // of reaching the layer tool.
  EXPECT_EQ(view->horizontalScrollBar()->value(), x + 50);
  QTest::keyRelease(view.get(), Qt::Key_Space);
  // Releasing Space brings back the tool that was set before.
  EXPECT_EQ(view->activeTool(), &layers);
  EXPECT_EQ(stack.selectedIndices(), std::vector<int>({1}));  // the selection stays
  // The layer is still at x 10, because the drag went to the hand.
  EXPECT_EQ(stack.at(1).PosX, 10);
}

// ---- The view's part for every tool ----

TEST_F(ViewToolsTest, ContextMenusHoldTheCommandsOfTheToolsMenus) {
  makeView(QSize(200, 100));
  // The menus hold these same QAction objects, so the actions must outlive each menu built from
  // them.
  QAction zoomIn("Zoom In"), fit("Fit"), undo("Undo"), deselect("Deselect"), arrange("Arrange");
  view->setMenuActions(ievViewing, {&zoomIn, &fit});
  view->setMenuActions(ievEditing, {&undo});
  view->setMenuActions(ievSelection, {&deselect});
  view->setMenuActions(ievLayerEditing, {&arrange});
  RulerTool ruler;  // editing and selection
  view->setTool(&ruler);
  std::unique_ptr<QMenu> menu = view->contextMenu();
  ASSERT_NE(menu, nullptr);
  // Separators are written as "-", so the test can check where the view splits one group of
  // commands from the next.
  QStringList shown;
  for (QAction* a : menu->actions()) shown << (a->isSeparator() ? "-" : a->text());
  // The ruler gets the editing and selection groups with a separator between them. It gets neither
  // the viewing nor the layer-editing group.
  EXPECT_EQ(shown, QStringList({"Undo", "-", "Deselect"}));
  HandTool hand;
  view->setTool(&hand);
  // The hand gets only the viewing group, with no separator: the very same action objects.
  EXPECT_EQ(view->contextMenu()->actions(), QList<QAction*>({&zoomIn, &fit}));
  EXPECT_EQ(ruler.view(), nullptr);  // a tool is on one view at a time
  ZoomTool zoom;
  view->setTool(&zoom);
  // The default zoom tool keeps the right button for zooming out, so again there is no menu.
  EXPECT_EQ(view->contextMenu(), nullptr);
}

TEST_F(ViewToolsTest, TheHintIsDrawnOverTheViewWhileHintsAreShown) {
  makeView(QSize(300, 200));
  RulerTool ruler;
  ruler.look.hint = "Click to select a color block";
  view->setTool(&ruler);
  // The viewport is captured before the hint is shown, to compare the pixels afterwards.
  const QImage without = viewportPixels(*view);
  // While hints are off, hintRect is empty.
  EXPECT_TRUE(view->hintRect().isEmpty());
  view->setShowHint(true);
  const QRect box = view->hintRect();
  ASSERT_FALSE(box.isEmpty());
  const QImage with = viewportPixels(*view);
  // A difference above 100 in some channel inside the box shows the hint was really drawn there.
  EXPECT_GT(maxDifference(with.copy(box), without.copy(box)), 100);
  // Outside the hint the picture is untouched.
  EXPECT_EQ(with.copy(0, box.bottom() + 2, 300, 200 - box.bottom() - 2),
            without.copy(0, box.bottom() + 2, 300, 200 - box.bottom() - 2));
}

TEST_F(ViewToolsTest, EscapeDuringADragGoesToTheToolBeforeTheWindowsShortcut) {
  // A real window is needed: an Escape shortcut on a window action fires only in an active window,
  // where it can compete with the view for the key.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // A 300 x 200 background plus one layer at (50,50), 60 x 40, which becomes layer 1.
  stack = patternStack(QSize(300, 200));
  stack.add(solidLayer(QRect(50, 50, 60, 40), 0xFF0000FF));
  view = std::make_unique<ImageView>(&window);
  layout->addWidget(view.get());
  view->setLayers(&stack);
  QAction deselect(&window);
  deselect.setShortcut(Qt::Key_Escape);
  window.addAction(&deselect);
  QSignalSpy deselected(&deselect, &QAction::triggered);
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  // Shortcuts work only in the active window, so the test waits for activation before any key is
  // sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  LayerTool layers;
  view->setTool(&layers);
  view->setFocus();
  view->setZoom(100);

  // Picture point (80,70) lies inside layer 1, which spans 50 to 110 across and 50 to 90 down.
  const QPoint from = shown(QPointF(80, 70));
  QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(vp(), from + QPoint(10, 0));
  // After moving by (30,20) in two steps, the layer's x is 50 + 30 = 80. So the drag is live
  // before Escape.
  QTest::mouseMove(vp(), from + QPoint(30, 20));
  ASSERT_TRUE(layers.dragging());
  EXPECT_EQ(stack.at(1).PosX, 80);
  // Escape goes to the view, which lets the dragging tool take it before the window's Escape
  // shortcut can.
  QTest::keyClick(view.get(), Qt::Key_Escape);
  EXPECT_EQ(deselected.count(), 0);  // the drag was cancelled instead
  EXPECT_FALSE(layers.dragging());
  // Cancelling puts the layer back exactly where it was before the press.
  EXPECT_EQ(stack.at(1).rect(), QRectF(50, 50, 60, 40));
  QTest::mouseMove(vp(), from + QPoint(60, 20));
  QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 20));
  EXPECT_EQ(stack.at(1).rect(), QRectF(50, 50, 60, 40));  // the rest of the gesture does nothing
  QTest::keyClick(view.get(), Qt::Key_Escape);
  // With no drag to cancel, the tool does not claim Escape, and the window's shortcut fires once.
  EXPECT_EQ(deselected.count(), 1);  // with no drag, the shortcut works
  // The view is a child of the window. It is deleted here, before the window leaves scope, so the
  // window does not delete it while the fixture's unique_ptr still holds it.
  view.reset();
}

// ---- Ruler ----

TEST(RulerMeasure, LengthsAreaAndAnglesInEachUnit) {
  // Horizontally 254 dpi is 100 pixels a centimetre; vertically 127 dpi is 50.
  const Resolution dpi{254, 127};  // 100 and 50 pixels a centimetre
  struct Case {
    QPointF d;
    MeasureUnit unit;
    Resolution dpi;
    double length;
  } cases[] = {
      {{300, 400}, MeasureUnit::Pixels, dpi, 500},
      {{254, 0}, MeasureUnit::Inches, dpi, 1},
      {{254, 0}, MeasureUnit::Centimeters, dpi, 2.54},
      {{0, 127}, MeasureUnit::Millimeters, dpi, 25.4},
      {{300, 200}, MeasureUnit::Centimeters, dpi, 5},  // 3 cm across, 4 cm down
      {{96, 0}, MeasureUnit::Inches, {0, 0}, 1},      // no resolution: 96 a inch
      {{0, 48}, MeasureUnit::Inches, {-5, 0}, 0.5},
  };
  // A failing case is named by its unit symbol.
  for (const Case& c : cases) EXPECT_NEAR(measuredLength(c.d, c.unit, c.dpi), c.length, 1e-9) << unitSymbol(c.unit).toStdString();

  // A negative width is measured by its size. 200 pixels across at 100 per cm is 2 cm, 100 down at
  // 50 per cm is 2 cm, and the area is 4 cm².
  const RectMeasure rect = measureRect(QRectF(10, 10, -200, 100), MeasureUnit::Centimeters, dpi);
  EXPECT_NEAR(rect.width, 2, 1e-9);
  EXPECT_NEAR(rect.height, 2, 1e-9);
  EXPECT_NEAR(rect.area, 4, 1e-9);
  // The radius is 50 pixels down, which is 1 cm at 50 per cm. So the diameter is 2, the
  // circumference 2π and the area π.
  const CircleMeasure circle = measureCircle(QPointF(0, 0), QPointF(0, 50), MeasureUnit::Centimeters, dpi);
  EXPECT_NEAR(circle.diameter, 2, 1e-9);
  EXPECT_NEAR(circle.circumference, 2 * M_PI, 1e-9);
  EXPECT_NEAR(circle.area, M_PI, 1e-9);

  EXPECT_NEAR(lineAngle({0, 0}, {10, -10}), 45, 1e-9);  // up and to the right
  EXPECT_NEAR(lineAngle({0, 0}, {-10, 0}), 180, 1e-9);
  // Picture y grows downwards, so a line straight down is -90 and a line to the left is 180.
  EXPECT_NEAR(lineAngle({0, 0}, {0, 10}), -90, 1e-9);
  // legsAngle takes the vertex first, then the end of each leg, and returns the angle between the
  // legs in degrees.
  EXPECT_NEAR(legsAngle({0, 0}, {10, 0}, {0, 10}), 90, 1e-9);
  // Nearly opposite legs give almost 180; the small y offset only makes the direction of turn
  // definite.
  EXPECT_NEAR(legsAngle({0, 0}, {10, 0}, {-10, 0.0001}), 180, 1e-3);
  EXPECT_NEAR(legsAngle({5, 5}, {15, 5}, {15, 15}), 45, 1e-9);
  // A leg of zero length gives 0.
  EXPECT_EQ(legsAngle({0, 0}, {0, 0}, {1, 1}), 0);
}

TEST_F(ViewToolsTest, TheRulerMeasuresWhatIsDraggedAndKeepsItUntilTheNext) {
  makeView(QSize(300, 200));
  RulerTool ruler;
  view->setTool(&ruler);
  struct Case {
    RulerType type;
    MeasureUnit unit;
    QPointF from, to;
    QStringList values;
  } cases[] = {
      {RulerType::Length, MeasureUnit::Pixels, {10, 20}, {40, 60}, {"Length: 50.0 px", "Angle: -53.1°"}},
      {RulerType::Length, MeasureUnit::Millimeters, {10, 10}, {106, 10}, {"Length: 25.40 mm", "Angle: 0.0°"}},
      {RulerType::Area, MeasureUnit::Inches, {10, 10}, {106, 58}, {"Width: 1.00 in", "Height: 0.50 in", "Area: 0.50 in²"}},
      {RulerType::Circle, MeasureUnit::Pixels, {100, 100}, {100, 150},
       {"Diameter: 100.0 px", "Circumference: 314.2 px", "Area: 7854.0 px²"}},
  };
  for (const Case& c : cases) {
    ruler.setOptions({c.type, c.unit, Resolution{0, 0}});  // no resolution: 96
    drag(shown(c.from), shown(c.to));
    EXPECT_EQ(ruler.values(), c.values);
    // For length, area and circle, the release ends the measure.
    EXPECT_FALSE(ruler.measuring());
  }
  // The measure stays until the next starts, and goes with the tool.
  EXPECT_EQ(ruler.points().size(), 2u);
  // Taking the ruler off the view clears its points.
  view->setTool(nullptr);
  EXPECT_TRUE(ruler.points().empty());
}

TEST_F(ViewToolsTest, TheAngleIsMeasuredBetweenTwoLegsAndEscapeDropsItMidway) {
  makeView(QSize(300, 200));
  RulerTool ruler;
  ruler.setOptions({RulerType::Angle, MeasureUnit::Pixels, {}});
  view->setTool(&ruler);
  view->setFocus();
  // The first leg is dragged from the vertex, the second ends with a click.
  // (QTest takes the point 0, 0 for the widget's centre: the points keep clear of it.)
  drag(shown({100, 100}), shown({200, 100}));
  EXPECT_TRUE(ruler.measuring());
  QTest::mouseMove(vp(), shown({100, 10}));
  // Moving to (100,10), straight up from the vertex, gives 90° against the first leg.
  EXPECT_EQ(ruler.values(), QStringList({"Angle: 90.0°"}));
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({10, 10}));
  // A click at (10,10), up and to the left at 45°, ends the second leg: 90 + 45 = 135°.
  EXPECT_EQ(ruler.values(), QStringList({"Angle: 135.0°"}));
  EXPECT_FALSE(ruler.measuring());
  // Switching the unit writes the measure again; the angle has no unit.
  ruler.setOptions({RulerType::Angle, MeasureUnit::Inches, {}});
  EXPECT_EQ(ruler.values(), QStringList({"Angle: 135.0°"}));

  // A new first leg starts a new measure, so the points are held again until Escape clears all of
  // them.
  drag(shown({100, 100}), shown({150, 150}));
  EXPECT_TRUE(ruler.wantsKey(Qt::Key_Escape, Qt::NoModifier));
  QTest::keyClick(view.get(), Qt::Key_Escape);
  EXPECT_TRUE(ruler.points().empty());
}

// ---- The layer tool ----

class LayerToolTest : public ViewToolsTest {
 public:
  // A 400 x 300 background and three layers; the view shows it at 100 % in 600 x 500.
  void SetUp() override {
    // The 600 x 500 viewport leaves room around the 400 x 300 picture, where grips outside the
    // canvas can still be reached.
    makeView(QSize(400, 300), QSize(600, 500));
    stack.add(solidLayer(QRect(50, 50, 100, 80), 0xFFFF0000));   // 1
    stack.add(solidLayer(QRect(200, 100, 80, 60), 0xFF00FF00));  // 2
    stack.add(solidLayer(QRect(300, 200, 60, 60), 0xFF0000FF));  // 3
    // Only the background starts selected.
    stack.selectOnly(0);
    view->updateImage();
    // With a history, each finished gesture becomes one undo step.
    view->setHistory(&history);
    view->setTool(&tool);
    view->setFocus();
  }
  std::vector<int> selected() const { return stack.selectedIndices(); }
  // Gives the viewport point of one of a layer's grips, rounded for QTest.
  QPoint grip(int layer, LayerGrip g) const { return tool.gripPosition(layer, g).toPoint(); }

  History history{stack};
  LayerTool tool;
};

TEST_F(LayerToolTest, ClicksSelectTheTopmostLayerShiftAddsCtrlTogglesTheCanvasKeeps) {
  QSignalSpy events(view.get(), &ImageView::layerNotify);
  // Layer 1 is hit at (60,60), 2 at (210,110) and 3 at (310,210). Shift adds a layer, and Ctrl
  // toggles one off while the current layer stays. (390,10) hits only the background, which keeps
  // the selection. The last step leaves nothing selected while 3 is still current.
  struct Step {
    QPointF at;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> selected;
    int current;
  } steps[] = {
      {{60, 60}, Qt::NoModifier, {1}, 1},
      {{210, 110}, Qt::ShiftModifier, {1, 2}, 2},
      {{60, 60}, Qt::ControlModifier, {2}, 2},
      {{390, 10}, Qt::NoModifier, {2}, 2},  // the empty canvas keeps the selection
      {{310, 210}, Qt::NoModifier, {3}, 3},
      {{310, 210}, Qt::ControlModifier, {}, 3},
  };
  for (const Step& s : steps) {
    QTest::mouseClick(vp(), Qt::LeftButton, s.modifiers, shown(s.at));
    EXPECT_EQ(selected(), s.selected) << s.at.x();
    EXPECT_EQ(stack.currentIndex(), s.current) << s.at.x();
  }
  // The signal carries the layer index first and the event second. The first one reports layer 1
  // selected.
  ASSERT_GE(events.count(), 5);
  EXPECT_EQ(events.first().at(1).value<LayerEvent>(), LayerEvent::ielSelected);
  EXPECT_EQ(events.first().at(0).toInt(), 1);

  // Without the protection against deselecting, the canvas deselects.
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({60, 60}));
  tool.options.preventDeselection = false;
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({390, 10}));
  EXPECT_EQ(selected(), std::vector<int>());
  EXPECT_EQ(history.undoCount(), 0);  // selecting is no step
}

TEST_F(LayerToolTest, HiddenLayersMasksAndTheProtectedBackgroundAreNeverTaken) {
  // The clicks land on a hidden layer and a mask, which are skipped. The background below them is
  // protected, so the selection stays {0}.
  stack.at(2).fVisible = false;
  stack.at(3).fIsMask = true;
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({210, 110}));
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({310, 210}));
  EXPECT_EQ(selected(), std::vector<int>({0}));
  // Dragging over the background moves nothing: it draws a rubber band.
  drag(shown({10, 10}), shown({390, 290}));
  EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 400, 300));
  EXPECT_EQ(selected(), std::vector<int>({1}));  // only layer 1 could be taken
}

TEST_F(LayerToolTest, ARubberBandOnTheCanvasSelectsTheLayersItTouchesAndGroupsComeWhole) {
  stack.at(2).fGroupIndex = 7;
  stack.at(3).fGroupIndex = 7;
  // The band from (20,20) to (220,120) touches layers 1 and 2. Layer 3 lies outside it but joins
  // because it shares group 7 with layer 2.
  drag(shown({20, 20}), shown({220, 120}));
  EXPECT_EQ(selected(), std::vector<int>({1, 2, 3}));
  // Layer 3 is above layer 2, but the band did not touch it, so layer 2 becomes current.
  EXPECT_EQ(stack.currentIndex(), 2);  // the topmost layer the band touched
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({60, 60}));
  EXPECT_EQ(selected(), std::vector<int>({1}));
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({310, 210}));
  // A click on one member of a group selects the whole group.
  EXPECT_EQ(selected(), std::vector<int>({2, 3}));
  // The group moves together, and a click on one of a selection keeps it for a drag.
  drag(shown({210, 110}), shown({230, 140}));
  EXPECT_EQ(stack.at(2).rect(), QRectF(220, 130, 80, 60));
  EXPECT_EQ(stack.at(3).rect(), QRectF(320, 230, 60, 60));
  EXPECT_EQ(stack.at(1).rect(), QRectF(50, 50, 100, 80));
  EXPECT_EQ(history.undoCount(), 1);
}

TEST_F(LayerToolTest, DragsMoveResizeAndTurnAsOneStepEach) {
  struct Case {
    const char* what;
    std::function<void(LayerToolTest&)> setUp;
    std::function<void(LayerToolTest&)> gesture;
    QRectF rect;
    double rotate;
    const char* caption;
    LayerEvent event;
  } cases[] = {
      {"move", {}, [](LayerToolTest& t) { t.drag(t.shown({60, 60}), t.shown({90, 80})); }, {80, 70, 100, 80}, 0,
       "Move Layer", LayerEvent::ielMoved},
      {"move on the grid", [](LayerToolTest& t) { t.tool.options.snapToGrid = true, t.tool.options.snapDistance = 25; },
       [](LayerToolTest& t) { t.drag(t.shown({60, 60}), t.shown({90, 80})); }, {75, 75, 100, 80}, 0, "Move Layer",
       LayerEvent::ielMoved},
      {"resize keeping the ratio", {},
       [](LayerToolTest& t) { t.drag(t.grip(1, LayerGrip::BottomRight), t.shown({200, 150})); }, {50, 50, 150, 120},
       0, "Resize Layer", LayerEvent::ielResized},
      {"resize, Shift frees the ratio", {},
       [](LayerToolTest& t) { t.drag(t.grip(1, LayerGrip::BottomRight), t.shown({200, 150}), Qt::ShiftModifier); },
       {50, 50, 150, 100}, 0, "Resize Layer", LayerEvent::ielResized},
      {"resize without the lock", [](LayerToolTest& t) { t.tool.options.keepAspect = false; },
       [](LayerToolTest& t) { t.drag(t.grip(1, LayerGrip::BottomRight), t.shown({200, 150})); }, {50, 50, 150, 100},
       0, "Resize Layer", LayerEvent::ielResized},
      {"resize on the grid", [](LayerToolTest& t) { t.tool.options.keepAspect = false, t.tool.options.snapToGrid = true; },
       [](LayerToolTest& t) { t.drag(t.grip(1, LayerGrip::BottomRight), t.shown({204, 147})); }, {50, 50, 150, 100},
       0, "Resize Layer", LayerEvent::ielResized},
      {"turn a quarter clockwise", {},
       [](LayerToolTest& t) { t.drag(t.grip(1, LayerGrip::Rotate), t.shown({300, 90})); }, {50, 50, 100, 80}, 270,
       "Rotate Layer", LayerEvent::ielRotated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same rectangle, rotation and default options, so no case inherits
    // another's state.
    stack.at(1).setRect(QRectF(50, 50, 100, 80));
    stack.at(1).fRotate = 0;
    tool.options = LayerToolOptions{};
    // An empty setUp function is skipped.
    if (c.setUp) c.setUp(*this);
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({60, 60}));
    ASSERT_EQ(selected(), std::vector<int>({1}));
    const int steps = history.undoCount();
    // The spy starts after the selecting click, so it counts only the gesture's own notification.
    QSignalSpy events(view.get(), &ImageView::layerNotify);
    c.gesture(*this);
    EXPECT_EQ(stack.at(1).rect(), c.rect);
    EXPECT_NEAR(stack.at(1).fRotate, c.rotate, 0.5);
    EXPECT_EQ(history.undoCount(), steps + 1);
    EXPECT_EQ(history.undoCaption(), c.caption);
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.first().at(1).value<LayerEvent>(), c.event);
    EXPECT_EQ(stack.at(0).rect(), QRectF(0, 0, 400, 300));  // the background never moves
    // Undo must restore the rectangle, which proves the gesture was recorded as a single step.
    history.undo();
    EXPECT_EQ(stack.at(1).rect(), QRectF(50, 50, 100, 80));
  }
}

TEST_F(LayerToolTest, EverySelectedLayerTurnsAboutItsOwnCentreAndResizesAlike) {
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({60, 60}));
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, shown({210, 110}));
  // Layer 2's centre is taken before the turn, to show that it turns about that centre and not
  // about layer 1's.
  const QPointF centre2 = layerPoint(stack.at(2), 0.5, 0.5);
  drag(grip(1, LayerGrip::Rotate), shown({300, 90}));
  EXPECT_NEAR(stack.at(1).fRotate, 270, 0.5);
  EXPECT_NEAR(stack.at(2).fRotate, 270, 0.5);
  expectNear(layerPoint(stack.at(2), 0.5, 0.5), centre2, 1e-9);
  // Turning both layers is still one undo step.
  EXPECT_EQ(history.undoCount(), 1);
  history.undo();
  tool.options.keepAspect = false;
  drag(grip(2, LayerGrip::Right), shown({320, 130}));  // layer 2 twice as wide
  // Dragging layer 2's right grip to x 320 makes its width 120 instead of 80, a factor of 1.5.
  // Layer 1's width goes from 100 to 150 by the same factor, with its left edge kept.
  EXPECT_EQ(stack.at(2).rect(), QRectF(200, 100, 120, 60));
  EXPECT_EQ(stack.at(1).rect(), QRectF(50, 50, 150, 80));  // layer 1 widened in proportion
}

TEST_F(LayerToolTest, GripsAreOfferedByTheModesAndReachableOutsideTheCanvas) {
  // The layer now spans (-80,-60) to (20,20). A click at (10,10) is inside both the layer and the
  // canvas.
  stack.at(1).setRect(QRectF(-80, -60, 100, 80));  // mostly above and left of the picture
  view->updateImage();
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({10, 10}));
  ASSERT_EQ(selected(), std::vector<int>({1}));
  const QPoint corner = grip(1, LayerGrip::TopLeft);
  EXPECT_TRUE(vp()->rect().contains(corner));
  // The corner grip is inside the viewport but outside the picture, and it is still found by
  // gripAt.
  EXPECT_FALSE(QRectF(0, 0, 400, 300).contains(view->viewToImage(corner)));
  EXPECT_EQ(tool.gripAt(corner), LayerGrip::TopLeft);
  tool.options.keepAspect = false;
  drag(corner, corner + QPoint(-20, -10));
  // Without the ratio lock, moving the corner by (-20,-10) grows the layer to 120 x 90 at
  // (-100,-70).
  EXPECT_EQ(stack.at(1).rect(), QRectF(-100, -70, 120, 90));

  // Moving only: no grips; a press there is outside the layer and draws a band.
  tool.options.resizeLayers = tool.options.rotateLayers = false;
  // With resizing and rotating off, no grip is offered at all.
  EXPECT_EQ(tool.gripAt(grip(1, LayerGrip::BottomRight)), LayerGrip::None);
  // Resizing only: a drag inside does not move.
  tool.options = LayerToolOptions{};
  tool.options.moveLayers = tool.options.rotateLayers = false;
  // With moving off, a drag that starts inside the layer leaves it in place.
  drag(shown({0, 0}), shown({50, 50}));
  EXPECT_EQ(stack.at(1).rect(), QRectF(-100, -70, 120, 90));
  // With only resizing on, the rotate grip is gone and the resize grips remain.
  EXPECT_EQ(tool.gripAt(grip(1, LayerGrip::Rotate)), LayerGrip::None);
  EXPECT_EQ(tool.gripAt(grip(1, LayerGrip::Bottom)), LayerGrip::Bottom);
}

TEST_F(LayerToolTest, ADoubleClickAndLockedLayers) {
  QSignalSpy events(view.get(), &ImageView::layerNotify);
  // The last notification of the double click names layer 2 with ielDblClicked.
  QTest::mouseDClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({210, 110}));
  ASSERT_FALSE(events.isEmpty());
  EXPECT_EQ(events.last().at(0).toInt(), 2);
  EXPECT_EQ(events.last().at(1).value<LayerEvent>(), LayerEvent::ielDblClicked);
  // A locked layer is selected but stays where it is, and offers no grips.
  stack.at(2).fLocked = true;
  drag(shown({210, 110}), shown({250, 150}));
  EXPECT_EQ(stack.at(2).rect(), QRectF(200, 100, 80, 60));
  EXPECT_EQ(tool.gripAt(grip(2, LayerGrip::TopLeft)), LayerGrip::None);
  // Neither the double click nor the drag on the locked layer added an undo step.
  EXPECT_EQ(history.undoCount(), 0);
}

TEST_F(LayerToolTest, TheViewShowsMovedLayersWhereTheyAreNow) {
  // No boxes, so that only the picture is compared.
  for (int i = 0; i < stack.count(); ++i) stack.at(i).fVisibleBox = false;
  // A click selects layer 1; the press that follows starts the drag of it.
  QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, shown({60, 60}));
  QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, shown({60, 60}));
  // Six steps of (17,9) end at (60 + 102, 60 + 54) = (162,114), where the release happens.
  for (int step = 1; step <= 6; ++step) QTest::mouseMove(vp(), shown({60.0 + 17 * step, 60.0 + 9 * step}));
  // The capture is taken mid-drag, before the release.
  const QImage during = viewportPixels(*view);
  QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, shown({162, 114}));
  ImageView fresh;
  // Scroll bars are off, so all of the 600 x 500 widget is viewport, like the test view.
  fresh.setScrollBarsAlwaysVisible(false);
  fresh.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fresh.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fresh.resize(600, 500);
  fresh.setLayers(&stack);
  fresh.show();
  fresh.setZoom(100);
  // The view drawn during the drag must match a fresh view of the same stack pixel for pixel, with
  // no stale trace of where the layer was.
  EXPECT_EQ(maxDifference(during, viewportPixels(fresh)), 0);
  EXPECT_EQ(maxDifference(viewportPixels(*view), viewportPixels(fresh)), 0);
}

}  // namespace
}  // namespace lumo
