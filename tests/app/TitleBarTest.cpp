/*
 * Tests the title bar and the frameless-window helper that stand in for the platform's window
 * frame. TitleBar holds an icon, an elided title, a widget menu bar and the minimise, maximise and
 * close buttons. FramelessWindow takes the window and that bar, reports which resize edges lie
 * under a point, sets cursors, and moves or resizes the window on mouse drags. The fixture shows
 * one 800-by-500 window at (100, 100) and waits until it is exposed before placing the menu bar at
 * 200. Tests then check names, geometry, colours grabbed from widgets, and state changes driven by
 * clicks and drags.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenuBar>
#include <QSvgRenderer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

#include "app/FramelessWindow.h"
#include "app/TitleBar.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

// The background expected wherever nothing is painted: beside the title, under the menu bar, and
// on buttons not under the mouse.
const QColor kDark(0x20, 0x22, 0x24);

// A frameless window with the title bar on top, a File and an Edit menu, and a body.
class TitleBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    titleBar = new TitleBar(window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(new QWidget(window.get()), 1);
    titleBar->menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open..."));
    titleBar->menuBar()->addMenu(QStringLiteral("Edit"))->addAction(QStringLiteral("Undo"));
    frame = new FramelessWindow(window.get(), titleBar);
    window->setGeometry(100, 100, 800, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The menu bar is placed only after the window is shown, so the layout runs with the real
    // width.
    titleBar->setMenuBarLeft(200);
  }

  QWindow* handle() const { return window->windowHandle(); }
  // The mouse at a screen point, wherever the window has got to meanwhile.
  void moveTo(const QPoint& global) const { QTest::mouseMove(handle(), handle()->mapFromGlobal(global)); }
  void releaseAt(const QPoint& global) const {
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, handle()->mapFromGlobal(global));
  }

  // A point of the menu bar right of its last item, in menu-bar coordinates.
  QPoint emptyMenuBarPoint() const {
    QMenuBar* bar = titleBar->menuBar();
    const QRect last = bar->actionGeometry(bar->actions().constLast());
    // The point is 40 pixels past the last item's right edge and half-way down the bar, so it hits
    // no item.
    return {last.right() + 40, bar->height() / 2};
  }
  // A double click ends with the button's release, as a real one does.
  static void doubleClick(QWidget* widget, const QPoint& pos) {
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
  }

  std::unique_ptr<QWidget> window;
  TitleBar* titleBar = nullptr;
  FramelessWindow* frame = nullptr;
};

TEST_F(TitleBarTest, HasItsDesignerNamesAndAWidgetMenuBar) {
  EXPECT_EQ(titleBar->objectName(), "TitleBarPanel1");
  EXPECT_EQ(window->findChild<QMenuBar*>("ActionMainMenuBar1"), titleBar->menuBar());
  EXPECT_EQ(window->findChild<QWidget*>("VirtualImage3"), titleBar->icon());
  EXPECT_FALSE(titleBar->menuBar()->isNativeMenuBar());
  EXPECT_EQ(titleBar->height(), 38);
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(TitleBarTest, ProgramIconIsInTheResources) {
  QSvgRenderer renderer(QStringLiteral(":/app/lumora.svg"));
  EXPECT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), QSize(128, 128));
}

// At a width of 120 the shown title ends in an ellipsis, keeps more than three characters, is a
// prefix of the full title, and fits 120 pixels at 9 points in the menu bar's font family. title()
// still returns the full text. One pixel more than the full width shows it whole. DontTruncate
// shows it whole even at 40, and a negative width still elides.
TEST_F(TitleBarTest, TitleIsElidedToItsWidthUnlessTruncatingIsOff) {
  const QString title = QStringLiteral("A rather long document name.jpg - Lumora 1.5");
  titleBar->setTitle(title);
  QFont font(titleBar->menuBar()->font().family());
  font.setPointSize(9);
  const QFontMetrics metrics(font);
  ASSERT_GT(metrics.horizontalAdvance(title), 120);

  titleBar->setTitleWidth(120);
  const QString shown = titleBar->shownTitle();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_GT(shown.size(), 3);
  EXPECT_TRUE(title.startsWith(shown.chopped(1))) << shown.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(shown), 120);
  EXPECT_EQ(titleBar->title(), title);

  titleBar->setTitleWidth(metrics.horizontalAdvance(title) + 1);
  EXPECT_EQ(titleBar->shownTitle(), title);

  titleBar->setTitleWidth(40);
  titleBar->setDontTruncate(true);
  EXPECT_EQ(titleBar->shownTitle(), title);
  titleBar->setDontTruncate(false);
  EXPECT_NE(titleBar->shownTitle(), title);

  titleBar->setTitleWidth(-5);  // a left panel narrower than the icon
  EXPECT_NE(titleBar->shownTitle(), title);
}

// For both lefts, the menu bar begins at the given x and ends just before the minimise button.
// After widening to 1000, the close button reaches the bar's right edge and the menu bar stretches
// to match.
TEST_F(TitleBarTest, MenuBarRunsFromItsLeftEdgeToTheWindowButtons) {
  for (int left : {150, 320}) {
    titleBar->setMenuBarLeft(left);
    EXPECT_EQ(titleBar->menuBar()->x(), left);
    EXPECT_EQ(titleBar->menuBar()->geometry().right() + 1, titleBar->minimizeButton()->x());
  }
  window->resize(1000, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(titleBar->closeButton()->geometry().right() + 1, titleBar->width());
  EXPECT_EQ(titleBar->menuBar()->geometry().right() + 1, titleBar->minimizeButton()->x());
}

// Maximise toggles in both directions, and its tooltip changes while maximised and returns
// afterwards. The window is restored after minimising so the close button can be clicked on a
// normal window.
TEST_F(TitleBarTest, WindowButtonsMinimiseMaximiseAndClose) {
  QAbstractButton* maximize = titleBar->maximizeButton();
  const QString maximizeTip = maximize->toolTip();
  maximize->click();
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  EXPECT_NE(maximize->toolTip(), maximizeTip);  // it offers to restore now
  maximize->click();
  EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(maximize->toolTip(), maximizeTip);

  titleBar->minimizeButton()->click();
  EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
  window->showNormal();

  titleBar->closeButton()->click();
  EXPECT_FALSE(window->isVisible());
}

// A double click on the empty part of the bar toggles maximised. On a menu item it changes
// nothing, and on a minimised window the state stays minimised.
TEST_F(TitleBarTest, DoubleClickOnTheEmptyMenuBarTogglesMaximised) {
  QMenuBar* bar = titleBar->menuBar();
  doubleClick(bar, emptyMenuBarPoint());
  EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
  doubleClick(bar, emptyMenuBarPoint());
  EXPECT_EQ(window->windowState(), Qt::WindowNoState);

  // On an item it is the item's, and a minimised window is left alone.
  doubleClick(bar, bar->actionGeometry(bar->actions().constFirst()).center());
  EXPECT_EQ(window->windowState(), Qt::WindowNoState);
  window->showMinimized();
  doubleClick(bar, emptyMenuBarPoint());
  EXPECT_EQ(window->windowState(), Qt::WindowMinimized);
}

TEST_F(TitleBarTest, BackgroundIsDarkUnderTheBarAndItsMenuBar) {
  titleBar->setTitle(QStringLiteral("Lumora 1.5"));
  titleBar->setTitleWidth(100);
  const QImage bar = titleBar->grab().toImage();
  // The title is 100 pixels wide and the menu bar starts at 200, so x 170 lies in the gap between
  // them.
  EXPECT_EQ(bar.pixelColor(170, 2), kDark);  // between the title and the menu bar
  EXPECT_EQ(bar.pixelColor(2, titleBar->height() - 2), kDark);

  const QImage menu = titleBar->menuBar()->grab().toImage();
  const QPoint empty = emptyMenuBarPoint();
  EXPECT_EQ(menu.pixelColor(empty), kDark);
  EXPECT_EQ(menu.pixelColor(menu.width() - 2, menu.height() - 1), kDark);  // no style's bottom line
}

// The point (3, 3) avoids the drawn cross. Under the mouse the close button turns strongly red,
// while the maximise button gets a lighter shade whose red exceeds its blue by less than 20.
TEST_F(TitleBarTest, CloseButtonTurnsRedUnderTheMouse) {
  QAbstractButton* close = titleBar->closeButton();
  const QPoint corner(3, 3);  // clear of the cross
  EXPECT_EQ(close->grab().toImage().pixelColor(corner), kDark);
  QTest::mouseMove(close);
  ASSERT_TRUE(close->underMouse());
  const QColor hot = close->grab().toImage().pixelColor(corner);
  EXPECT_GT(hot.red(), 150);
  EXPECT_LT(hot.green(), 80);
  QTest::mouseMove(titleBar->maximizeButton());
  const QColor other = titleBar->maximizeButton()->grab().toImage().pixelColor(corner);
  EXPECT_NE(other, kDark);
  EXPECT_LT(other.red() - other.blue(), 20);  // a grey lift, not red
}

// The first pixel lighter than 200 must fall 2 to 5 pixels right of the icon, so the title starts
// just after a small gap. Some pixel must exceed 240, meaning it is painted near white.
TEST_F(TitleBarTest, TitleIsPaintedWhiteRightOfTheIcon) {
  titleBar->setTitle(QStringLiteral("MMMMMMMM"));
  titleBar->setTitleWidth(150);
  const QImage bar = titleBar->grab().toImage();
  const int left = titleBar->icon()->geometry().right() + 1;
  int lightest = 0, firstLit = -1;
  for (int x = left; x < left + 150; ++x)
    for (int y = 0; y < bar.height(); ++y) {
      const int v = bar.pixelColor(x, y).lightness();
      lightest = std::max(lightest, v);
      if (v > 200 && firstLit < 0)
        firstLit = x;
    }
  EXPECT_GT(lightest, 240);
  EXPECT_GE(firstLit, left + 2);
  EXPECT_LT(firstLit, left + 6);
}

TEST_F(TitleBarTest, EdgesAtCornersEdgesAndInside) {
  // b is the border width. A point less than b pixels from an edge reports that edge, and corners
  // report two edges. Points exactly b inside, such as (b, b), report none, and so do points
  // outside the window. When the helper is disabled or the window is maximised, no edge is
  // reported at all.
  const int w = window->width(), h = window->height(), b = FramelessWindow::kResizeBorder;
  const struct {
    QPoint pos;
    Qt::Edges edges;
  } cases[] = {
      {{0, 0}, Qt::LeftEdge | Qt::TopEdge},
      {{w - 1, 0}, Qt::RightEdge | Qt::TopEdge},
      {{b - 1, h - 1}, Qt::LeftEdge | Qt::BottomEdge},
      {{w - 1, h - b}, Qt::RightEdge | Qt::BottomEdge},
      {{0, h / 2}, Qt::LeftEdge},
      {{w - b, h / 2}, Qt::RightEdge},
      {{w / 2, b - 1}, Qt::TopEdge},
      {{w / 2, h - 1}, Qt::BottomEdge},
      {{b, b}, {}},
      {{w - b - 1, h - b - 1}, {}},
      {{w / 2, h / 2}, {}},
      {{-1, h / 2}, {}},
      {{w, h}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(frame->edgesAt(c.pos), c.edges) << c.pos.x() << "," << c.pos.y();

  frame->setEnabled(false);
  EXPECT_FALSE(frame->isEnabled());
  EXPECT_EQ(frame->edgesAt({0, 0}), Qt::Edges());
  frame->setEnabled(true);
  window->showMaximized();
  EXPECT_EQ(frame->edgesAt({0, 0}), Qt::Edges());
}

// Bottom-right gives the falling diagonal, top-right the rising one, a side gives horizontal, and
// the middle gives the arrow.
TEST_F(TitleBarTest, EdgesShowResizeCursors) {
  QTest::mouseMove(handle(), {window->width() - 1, window->height() - 1});
  EXPECT_EQ(handle()->cursor().shape(), Qt::SizeFDiagCursor);
  QTest::mouseMove(handle(), {window->width() - 1, 0});
  EXPECT_EQ(handle()->cursor().shape(), Qt::SizeBDiagCursor);
  QTest::mouseMove(handle(), {0, window->height() / 2});
  EXPECT_EQ(handle()->cursor().shape(), Qt::SizeHorCursor);
  QTest::mouseMove(handle(), {window->width() / 2, window->height() / 2});
  EXPECT_EQ(handle()->cursor().shape(), Qt::ArrowCursor);
}

// Where the platform cannot move or resize the window (as here, offscreen), the window
// follows the mouse itself.
TEST_F(TitleBarTest, DraggingAnEdgeResizesWithinTheMinimumSize) {
  // The press is 2 pixels inside the bottom-right corner and the mouse moves by (50, 30), so the
  // size grows by exactly that much with the top-left fixed. With a minimum of 300 by 200, a
  // left-edge drag far to the right stops at width 300 while the right and top edges stay put.
  const QRect start = window->geometry();
  QTest::mousePress(handle(), Qt::LeftButton, {}, {start.width() - 2, start.height() - 2});
  QTest::mouseMove(handle(), {start.width() + 48, start.height() + 28});
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, {start.width() + 48, start.height() + 28});
  EXPECT_EQ(window->geometry(), QRect(start.topLeft(), start.size() + QSize(50, 30)));

  window->setMinimumSize(300, 200);
  const QRect grown = window->geometry();
  QTest::mousePress(handle(), Qt::LeftButton, {}, {1, 100});
  QTest::mouseMove(handle(), {grown.width(), 100});  // far past the minimum width
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, {grown.width(), 100});
  EXPECT_EQ(window->width(), 300);
  EXPECT_EQ(window->geometry().right(), grown.right());
  EXPECT_EQ(window->geometry().top(), grown.top());
}

// The two moves add up to (60, 40), and the window moves by exactly that amount. With the helper
// disabled, as in full screen, the same drag moves nothing.
TEST_F(TitleBarTest, DraggingTheEmptyMenuBarMovesTheWindow) {
  const QPoint start = window->pos();
  const QPoint press = titleBar->menuBar()->mapToGlobal(emptyMenuBarPoint());
  QTest::mousePress(handle(), Qt::LeftButton, {}, handle()->mapFromGlobal(press));
  moveTo(press + QPoint(30, 20));
  moveTo(press + QPoint(60, 40));
  releaseAt(press + QPoint(60, 40));
  EXPECT_EQ(window->pos(), start + QPoint(60, 40));

  // Full screen: the bar no longer moves the window.
  frame->setEnabled(false);
  const QPoint moved = window->pos();
  const QPoint again = titleBar->menuBar()->mapToGlobal(emptyMenuBarPoint());
  QTest::mousePress(handle(), Qt::LeftButton, {}, handle()->mapFromGlobal(again));
  moveTo(again + QPoint(50, 0));
  releaseAt(again + QPoint(50, 0));
  EXPECT_EQ(window->pos(), moved);
}

// The press on the first item opens its menu instead of starting a move. That menu is closed at
// the end so no popup is left open for later tests.
TEST_F(TitleBarTest, PressOnAMenuItemDoesNotMoveTheWindow) {
  const QPoint start = window->pos();
  QMenuBar* bar = titleBar->menuBar();
  const QPoint press = bar->mapToGlobal(bar->actionGeometry(bar->actions().constFirst()).center());
  QTest::mousePress(handle(), Qt::LeftButton, {}, handle()->mapFromGlobal(press));
  moveTo(press + QPoint(40, 0));
  releaseAt(press + QPoint(40, 0));
  EXPECT_EQ(window->pos(), start);
  ASSERT_NE(bar->activeAction(), nullptr);  // the press opened a menu instead
  bar->activeAction()->menu()->close();
}

}  // namespace
}  // namespace lumo
