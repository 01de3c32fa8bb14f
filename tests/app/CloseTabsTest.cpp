/*
 * Tests the editor tabs served by CloseTabSheet and ClosePageControlHandler, using the EditorTabs
 * fixture. It covers the close query and close events, captions and hints, caption eliding that
 * keeps the modified mark, the drawn look of tabs and close buttons, and the mouse handling of the
 * button. The handler records each button's rectangle when the bar is painted, so tests call
 * drawn() before they use fCloseButtonRect. CloseLog hooks OnCloseQuery and OnClose to record
 * which sheets were offered and told, and to choose the answer.
 */
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>

#include "app/EditorTabsFixture.h"
#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

// Lets deferred deletions run.
void runDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Returns the highest grey value in the inclusive area, or 0 for an empty area; it tells white
// captions from grey ones.
int brightest(const QImage& image, const QRect& area) {
  int best = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) best = std::max(best, qGray(image.pixel(x, y)));
  return best;
}

// Records what the tabs' events report.
struct CloseLog {
  std::vector<CloseTabSheet*> offered, told;
  // Replaces the sheet's handlers: the query records the sender and answers with `allow`, the
  // close event records the sender.
  void watch(CloseTabSheet* sheet, bool allow) {
    sheet->OnCloseQuery = [this, allow](CloseTabSheet* sender, bool& canClose) {
      offered.push_back(sender);
      canClose = allow;
    };
    sheet->OnClose = [this](CloseTabSheet* sender) { told.push_back(sender); };
  }
};

TEST(CloseTabSheet, CloseAsksThenRemovesTheTabWithItsViewsOrKeepsIt) {
  for (const bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "allowed" : "refused");
    EditorTabs tabs(2);
    CloseLog log;
    log.watch(tabs.sheets[1], allow);
    QPointer<CloseTabSheet> sheet = tabs.sheets[1];
    // A child view of the sheet, which must go away together with the sheet when the close is
    // allowed.
    QPointer<QWidget> view = new QWidget(sheet);

    EXPECT_EQ(sheet->Close(), allow);
    EXPECT_EQ(log.offered, std::vector<CloseTabSheet*>{sheet.data()});
    EXPECT_EQ(log.told, std::vector<CloseTabSheet*>{sheet.data()});  // told even when refused
    EXPECT_EQ(tabs.pgcEditor->count(), allow ? 1 : 2);
    EXPECT_FALSE(sheet.isNull());  // still usable until the event loop runs
    // Close removes the tab at once but deletes the sheet later, so the pointers become null only
    // after deferred deletions run, and only in the allowed case.
    runDeletions();
    EXPECT_EQ(sheet.isNull(), allow);
    EXPECT_EQ(view.isNull(), allow);
  }
}

TEST(CloseTabSheet, CaptionAndHintBeforeAndAfterInsertion) {
  EditorTabs tabs(0);
  auto* sheet = new CloseTabSheet(tabs.pgcEditor);
  sheet->setCaption(QStringLiteral("early"));
  EXPECT_EQ(sheet->caption(), QStringLiteral("early"));
  EXPECT_EQ(sheet->pageControl(), tabs.pgcEditor);
  // The label given to insertTab replaces the caption set before insertion; after insertion
  // setCaption writes through to the tab text.
  tabs.pgcEditor->insertTab(0, sheet, QStringLiteral("inserted"));
  EXPECT_EQ(sheet->caption(), QStringLiteral("inserted"));
  sheet->setCaption(QStringLiteral("photo *"));
  EXPECT_EQ(tabs.pgcEditor->tabText(0), QStringLiteral("photo *"));
  sheet->setHint(QStringLiteral("/pictures/photo.jpg"));
  EXPECT_EQ(sheet->hint(), QStringLiteral("/pictures/photo.jpg"));
}

TEST(ElideTabCaption, KeepsTheModifiedMarkAfterTheEllipsis) {
  const QFontMetrics metrics(QApplication::font());
  const QString longName = QStringLiteral("a very long name of a holiday photograph taken at the sea");
  // This width fits only the first words of the long name, so both long cases must be shortened
  // while the short ones come back unchanged.
  const int width = metrics.horizontalAdvance(QStringLiteral("a very long name"));
  const QString ellipsis(QChar(0x2026));
  struct Case {
    QString caption, expectedEnd;
    bool shortened;
  } cases[] = {
      {QStringLiteral("photo *"), QStringLiteral("photo *"), false},
      {QStringLiteral("photo"), QStringLiteral("photo"), false},
      {longName + QStringLiteral(" *"), ellipsis + QStringLiteral("*"), true},
      {longName, ellipsis, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    const QString shown = ElideTabCaption(c.caption, metrics, width);
    EXPECT_TRUE(shown.endsWith(c.expectedEnd)) << shown.toStdString();
    EXPECT_EQ(shown != c.caption, c.shortened);
    // The width limit applies to the text before the kept "*" mark.
    const QString rest = shown.endsWith(QLatin1Char('*')) ? shown.chopped(1) : shown;
    EXPECT_LE(metrics.horizontalAdvance(rest), width);
  }
}

TEST(ClosePageControlHandler, DrawsFixedSizeTabsInTheDarkColours) {
  EditorTabs tabs(2);
  auto* plain = new QWidget;
  tabs.pgcEditor->addTab(plain, QStringLiteral("plain page"));
  const QImage image = tabs.drawn();

  for (int i = 0; i < 3; ++i) {
    // All three tabs, the plain page included, are 250 by 23 whatever their captions.
    EXPECT_EQ(tabs.bar()->tabRect(i).size(), QSize(250, 23)) << i;
  }
  const QRect active = tabs.bar()->tabRect(0), inactive = tabs.bar()->tabRect(1), other = tabs.bar()->tabRect(2);
  EXPECT_EQ(image.pixel(active.topLeft() + QPoint(3, 3)), qRgb(0x36, 0x36, 0x36));
  EXPECT_EQ(image.pixel(inactive.topLeft() + QPoint(3, 3)), qRgb(0x20, 0x22, 0x24));

  // The active tab's button sits higher and further right than an inactive tab's.
  const QRect activeButton = tabs.sheets[0]->fCloseButtonRect, inactiveButton = tabs.sheets[1]->fCloseButtonRect;
  // The active button starts 22 px left of the tab's right edge at y 4, the inactive one 20 px
  // left at y 8; both are 14 by 14.
  EXPECT_EQ(activeButton, QRect(active.x() + 250 - 22, 4, 14, 14));
  EXPECT_EQ(inactiveButton, QRect(inactive.x() + 250 - 20, 8, 14, 14));
  // The icon's solid centre, lightened from its stored grey.
  for (const QRect& button : {activeButton, inactiveButton}) {
    const QRgb centre = image.pixel(button.topLeft() + QPoint(7, 7));
    // Offset 7,7 is the icon's centre; red near 236 and equal to blue means a light neutral grey.
    EXPECT_NEAR(qRed(centre), 236, 2);
    EXPECT_EQ(qRed(centre), qBlue(centre));
  }
  // A page that is not an editor tab has no button.
  EXPECT_EQ(image.pixel(other.x() + 250 - 20 + 7, 8 + 7), qRgb(0x20, 0x22, 0x24));

  // Captions: white on the active tab, grey on the others.
  const auto captionArea = [](const QRect& tab) { return QRect(tab.x() + 8, tab.y() + 2, 190, tab.height() - 4); };
  EXPECT_GE(brightest(image, captionArea(active)), 0xF0);
  EXPECT_GT(brightest(image, captionArea(inactive)), 0x60);
  EXPECT_LE(brightest(image, captionArea(inactive)), 0xAA);
}

TEST(ClosePageControlHandler, PressDragOffAndReleaseClosesNothing) {
  EditorTabs tabs(2);
  CloseLog log;
  for (CloseTabSheet* sheet : tabs.sheets) log.watch(sheet, true);
  tabs.drawn();
  const QPoint button = tabs.sheets[1]->fCloseButtonRect.center();
  auto* handler = tabs.pgcEditor->findChild<ClosePageControlHandler*>();
  ASSERT_NE(handler, nullptr);

  // Pressing the button records the tab and marks the button pushed without making the tab
  // current.
  QTest::mousePress(tabs.bar(), Qt::LeftButton, {}, button);
  EXPECT_EQ(handler->fMouseDownTab, tabs.sheets[1]);
  EXPECT_TRUE(handler->fCloseButtonPushed);
  EXPECT_EQ(tabs.pgcEditor->currentIndex(), 0);  // the press does not bring the tab forward
  // While the button is held, moving off it clears the pushed state and moving back restores it;
  // releasing away from it closes nothing and forgets the recorded tab.
  QTest::mouseMove(tabs.bar(), button + QPoint(30, 0));
  EXPECT_FALSE(handler->fCloseButtonPushed);
  QTest::mouseMove(tabs.bar(), button);
  EXPECT_TRUE(handler->fCloseButtonPushed);
  QTest::mouseMove(tabs.bar(), button + QPoint(30, 0));
  QTest::mouseRelease(tabs.bar(), Qt::LeftButton, {}, button + QPoint(30, 0));

  EXPECT_TRUE(log.offered.empty());
  EXPECT_EQ(tabs.pgcEditor->count(), 2);
  EXPECT_EQ(handler->fMouseDownTab, nullptr);

  // A right-button press on the button is not a close.
  QTest::mouseClick(tabs.bar(), Qt::RightButton, {}, button);
  EXPECT_TRUE(log.offered.empty());
}

TEST(ClosePageControlHandler, CloseButtonOfAnInactiveTabOffersThatTab) {
  for (const bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "allowed" : "refused");
    EditorTabs tabs(3);
    CloseLog log;
    for (CloseTabSheet* sheet : tabs.sheets) log.watch(sheet, allow);
    tabs.drawn();

    // The button of an unselected tab offers that tab, not the current one, and tab 0 stays
    // current whatever the answer.
    QTest::mouseClick(tabs.bar(), Qt::LeftButton, {}, tabs.sheets[2]->fCloseButtonRect.center());
    EXPECT_EQ(log.offered, std::vector<CloseTabSheet*>{tabs.sheets[2]});
    EXPECT_EQ(log.told, std::vector<CloseTabSheet*>{tabs.sheets[2]});
    EXPECT_EQ(tabs.pgcEditor->count(), allow ? 2 : 3);
    EXPECT_EQ(tabs.pgcEditor->currentWidget(), tabs.sheets[0]);
  }
}

TEST(ClosePageControlHandler, QuickClicksCloseOneTabAfterAnother) {
  EditorTabs tabs(3);
  CloseLog log;
  for (CloseTabSheet* sheet : tabs.sheets) log.watch(sheet, true);
  tabs.drawn();
  const QPoint button = tabs.sheets[0]->fCloseButtonRect.center();

  QTest::mouseClick(tabs.bar(), Qt::LeftButton, {}, button);
  // Drawing again records the button rectangles at the tabs' new positions.
  tabs.drawn();  // the next tab has moved under the mouse
  // The double-click press is handled as a new press on the button now at that point, so the
  // release closes the second tab too: two offered, one left.
  QTest::mouseDClick(tabs.bar(), Qt::LeftButton, {}, button);
  QTest::mouseRelease(tabs.bar(), Qt::LeftButton, {}, button);

  EXPECT_EQ(log.offered, (std::vector<CloseTabSheet*>{tabs.sheets[0], tabs.sheets[1]}));
  EXPECT_EQ(tabs.pgcEditor->count(), 1);
}

TEST(ClosePageControlHandler, TabsScrolledAwayDoNotKeepTheirButtons) {
  // Twelve tabs 250 wide in a 700-wide window cannot all show, so choosing the last one scrolls
  // the first out of the bar.
  EditorTabs tabs(12, QSize(700, 300));
  CloseLog log;
  for (CloseTabSheet* sheet : tabs.sheets) log.watch(sheet, false);
  tabs.drawn();
  const QPoint firstButton = tabs.sheets[0]->fCloseButtonRect.center();

  tabs.pgcEditor->setCurrentIndex(11);
  tabs.drawn();
  ASSERT_FALSE(tabs.bar()->tabRect(0).intersects(tabs.bar()->rect()));
  // A tab out of view has an empty button rectangle, so its old position cannot be hit.
  EXPECT_TRUE(tabs.sheets[0]->fCloseButtonRect.isEmpty());
  QTest::mouseClick(tabs.bar(), Qt::LeftButton, {}, firstButton);
  // The click at the first tab's old button spot may land on another tab's button; any tab offered
  // must own the button under that point.
  for (CloseTabSheet* offered : log.offered) {
    EXPECT_NE(offered, tabs.sheets[0]);
    EXPECT_TRUE(offered->fCloseButtonRect.contains(firstButton));
  }
}

TEST(ClosePageControlHandler, EachTabShowsItsOwnHint) {
  EditorTabs tabs(2);
  tabs.drawn();
  // The order 0, 1, 0 checks that the hint changes each time the mouse enters another tab, not
  // only on the first entry.
  for (int i : {0, 1, 0}) {
    const QPoint point = tabs.bar()->tabRect(i).center();
    QTest::mouseMove(tabs.bar(), point);
    EXPECT_EQ(tabs.bar()->toolTip(), tabs.sheets[size_t(i)]->hint());
    // A tooltip event at the point must show the hint of the tab under it.
    QHelpEvent help(QEvent::ToolTip, point, tabs.bar()->mapToGlobal(point));
    QApplication::sendEvent(tabs.bar(), &help);
    EXPECT_EQ(QToolTip::text(), tabs.sheets[size_t(i)]->hint());
  }
  // Leaving the bar clears its tooltip, so a stale hint is not shown on the next entry.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tabs.bar(), &leave);
  EXPECT_TRUE(tabs.bar()->toolTip().isEmpty());
}

}  // namespace
}  // namespace lumo
