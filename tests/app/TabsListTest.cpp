/*
 * Tests the drop-down list of tab captions. The fixture builds an EditorTabs holder with the
 * requested number of tabs and makes one of them current. It then creates a TabsList on that
 * holder's window and toggles it open under the tabs-list button. Each test reads the list's
 * entries, colours and geometry, or clicks an entry with a real mouse click, then checks which tab
 * is current and whether the list has closed.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QSignalSpy>

#include "app/EditorTabsFixture.h"
#include "app/TabsList.h"

namespace lumo {
namespace {

class TabsListTest : public ::testing::Test {
 protected:
  // A fresh EditorTabs is built for every call, so a test that calls open again starts from new
  // tabs. The list is a raw pointer created with the holder's window as its parent.
  void open(int tabs, int current) {
    editor = std::make_unique<EditorTabs>(tabs);
    editor->pgcEditor->setCurrentIndex(current);
    list = new TabsList(&editor->window);
    list->toggle(editor->pgcEditor, editor->btnTabsList);
  }
  // Scrolling comes first because a row below the visible part, such as row 20 of 40, has no
  // usable rectangle until it is shown. The click then lands on the centre of that row.
  void clickEntry(int row) {
    QListWidget* box = list->ListBox1;
    box->scrollToItem(box->item(row));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
  }

  std::unique_ptr<EditorTabs> editor;
  TabsList* list = nullptr;
};

// The first toggle in the body closes the list that open left showing, and the second toggle
// builds it again. That rebuild is what picks up the caption changed just before.
TEST_F(TabsListTest, ListsTheCaptionsUnderTheButtonWithTheActiveTabSelected) {
  open(3, 1);
  editor->sheets[2]->setCaption(QStringLiteral("a rather longer caption *"));
  list->toggle(editor->pgcEditor, editor->btnTabsList);  // closes
  EXPECT_FALSE(list->isVisible());
  list->toggle(editor->pgcEditor, editor->btnTabsList);
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->objectName(), QStringLiteral("frmTabsList"));
  EXPECT_EQ(list->findChild<QListWidget*>(QStringLiteral("ListBox1")), list->ListBox1);

  QStringList entries;
  for (int i = 0; i < list->ListBox1->count(); ++i) entries << list->ListBox1->item(i)->text();
  EXPECT_EQ(entries, (QStringList{"photo0", "photo1", "a rather longer caption *"}));
  EXPECT_EQ(list->ListBox1->currentRow(), 1);
  // White entries on the dark background.
  const QImage image = list->grab().toImage();
  EXPECT_EQ(image.pixel(1, 1), qRgb(0x20, 0x22, 0x24));
  const QRect entry = list->ListBox1->visualItemRect(list->ListBox1->item(0))
                          .translated(list->ListBox1->viewport()->mapTo(list, QPoint(0, 0)));
  int brightest = 0;
  for (int y = entry.top(); y <= entry.bottom(); ++y)
    for (int x = entry.left(); x <= entry.right(); ++x) brightest = std::max(brightest, qGray(image.pixel(x, y)));
  EXPECT_GE(brightest, 0xF0);

  const QFontMetrics metrics(list->ListBox1->font());
  // The width is the longest caption plus two spaces, plus 6. The height is 17 per row plus 6, so
  // three rows give 57. The list's right edge lines up with the button's right edge, and its top
  // sits one pixel below the button.
  EXPECT_EQ(list->width(), metrics.horizontalAdvance(QStringLiteral("a rather longer caption *  ")) + 6);
  EXPECT_EQ(list->height(), 3 * 17 + 6);
  const QRect button(editor->btnTabsList->mapToGlobal(QPoint(0, 0)), editor->btnTabsList->size());
  EXPECT_EQ(list->frameGeometry().right(), button.right());
  EXPECT_EQ(list->frameGeometry().top(), button.bottom() + 1);
}

TEST_F(TabsListTest, ClickingAnotherEntryBringsItsTabForward) {
  open(3, 0);
  QSignalSpy changes(editor->pgcEditor, &QTabWidget::currentChanged);
  clickEntry(2);
  EXPECT_EQ(editor->pgcEditor->currentIndex(), 2);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(list->isVisible());
}

TEST_F(TabsListTest, ClickingTheActiveEntryOnlyClosesTheList) {
  open(3, 1);
  QSignalSpy changes(editor->pgcEditor, &QTabWidget::currentChanged);
  clickEntry(1);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(editor->pgcEditor->count(), 3);
}

// Forty rows would need 686 pixels, which is more than the page control's height, so the list is
// capped at that height. Row 20 must still be reachable by scrolling.
TEST_F(TabsListTest, ManyTabsAreLimitedToTheHeightOfThePageControl) {
  open(40, 39);
  ASSERT_LT(editor->pgcEditor->height(), 40 * 17 + 6);
  EXPECT_EQ(list->height(), editor->pgcEditor->height());
  // The last entry is still reachable.
  clickEntry(20);
  EXPECT_EQ(editor->pgcEditor->currentIndex(), 20);
}

// With no tabs and no current index (-1), toggling leaves the list hidden.
TEST_F(TabsListTest, NothingToListWithoutTabs) {
  open(0, -1);
  EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace lumo
