/*
 * Shows a frameless pop-up that lists the captions of a tab widget's pages. toggle closes an open
 * list; otherwise it fills the list from the tab widget, selects the current tab and sizes the
 * list to the widest caption and the entries' height, no taller than the tab widget. It places the
 * list's top-right corner under the button's bottom-right corner. Clicking an entry makes that
 * page current and closes the list. The tab widget and button are held in QPointer, so a deleted
 * one reads as null.
 */
#include "app/TabsList.h"

#include <QColor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

namespace lumo {
namespace {

constexpr int kMargin = 3;
constexpr int kItemHeight = 15;
constexpr int kItemSpacing = 1;  // on each side, so entries are kItemHeight + 2 apart
const QColor kDarkBackground(0x20, 0x22, 0x24);

}  // namespace

TabsList::TabsList(QWidget* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmTabsList"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  // Without a size constraint, the layout does not override the size that toggle sets with
  // resize().
  layout->setSizeConstraint(QLayout::SetNoConstraint);  // the list takes the size it is given
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setFrameShape(QFrame::NoFrame);
  ListBox1->setSpacing(kItemSpacing);
  ListBox1->setUniformItemSizes(true);
  ListBox1->setTextElideMode(Qt::ElideNone);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // White text on the window's dark background, whatever the palette around it.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kDarkBackground);
  palette.setColor(QPalette::Base, kDarkBackground);
  palette.setColor(QPalette::Text, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);
  layout->addWidget(ListBox1);
  connect(ListBox1, &QListWidget::itemClicked, this, &TabsList::ListBox1Click);
}

void TabsList::toggle(QTabWidget* pageControl, QWidget* button) {
  if (isVisible()) {
    close();
    return;
  }
  // With no tab widget or no tabs, the list is neither filled nor shown.
  if (!pageControl || pageControl->count() == 0) return;
  pageControl_ = pageControl;
  button_ = button;

  ListBox1->clear();
  const QFontMetrics metrics(ListBox1->font());
  int widest = 0;
  for (int i = 0; i < pageControl->count(); ++i) {
    const QString caption = pageControl->tabText(i);
    // Two spaces are added to each caption when measuring, as padding.
    const int width = metrics.horizontalAdvance(caption + QStringLiteral("  "));
    widest = std::max(widest, width);
    auto* item = new QListWidgetItem(caption, ListBox1);
    item->setSizeHint(QSize(width, kItemHeight));
  }
  ListBox1->setCurrentRow(pageControl->currentIndex());

  const int entries = pageControl->count();
  // For example, 4 tabs give 4 × (15 + 2) + 6 = 74 pixels, unless the tab widget is shorter.
  const int height = std::min(entries * (kItemHeight + 2 * kItemSpacing) + 2 * kMargin, pageControl->height());
  resize(widest + 2 * kMargin, height);
  const QPoint buttonCorner = button->mapToGlobal(QPoint(button->width(), button->height()));
  // Right-aligned with the button: x is the button's global right edge minus the list width, and y
  // is its bottom edge.
  move(buttonCorner.x() - width(), buttonCorner.y());
  show();
}

void TabsList::mousePressEvent(QMouseEvent* event) {
  // A press on the button that opened the list only closes it; replayed to the button,
  // it would open the list again at once.
  if (button_ && !rect().contains(event->position().toPoint()) &&
      button_->rect().contains(button_->mapFromGlobal(event->globalPosition().toPoint())))
    setAttribute(Qt::WA_NoMouseReplay);
  QWidget::mousePressEvent(event);
}

void TabsList::ListBox1Click(QListWidgetItem* item) {
  const int row = ListBox1->row(item);
  // A row outside the tab count, or a click on the current tab, changes nothing; the list closes
  // in every case.
  if (pageControl_ && row < pageControl_->count() && row != pageControl_->currentIndex())
    pageControl_->setCurrentIndex(row);
  close();
}

}  // namespace lumo
