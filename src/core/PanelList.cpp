/*
 * Gives the side panels' lists their look and builds their pages. applyPanelListLook installs a
 * PanelListDelegate that calls two callbacks on every paint: one for whether a view exists and one
 * for the row's boldness and text colour. panelPageLayout must be set on a page before
 * addButtonBar, which adds to page->layout(). addBarButton likewise needs a bar made by
 * addButtonBar.
 */
#include "core/PanelList.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <cmath>

namespace lumo {

// Example: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double value) { return int(std::nearbyint(value)); }  // the default mode rounds halves to even

PanelListDelegate::PanelListDelegate(std::function<bool()> hasView, std::function<PanelEntryLook(int row)> look,
                                     QObject* parent)
    : QStyledItemDelegate(parent), hasView_(std::move(hasView)), look_(std::move(look)) {}

void PanelListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // With no view, nothing at all is painted for the entry, not even its background or selection.
  if (!hasView_()) return;
  const PanelEntryLook look = look_(index.row());
  const QRect r = option.rect.adjusted(kInset, kInset, -kInset, -kInset);
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(r, selected ? kSelected : kBackground);
  QFont font = option.font;
  font.setBold(look.bold);
  painter->setFont(font);
  painter->setPen(look.text);
  const QFontMetrics metrics(font);
  // Example: a 34-pixel row shrunk by 6 on each side gives height 22, and a 15-pixel font gives
  // top = r.top + 11 - 8 (7.5 rounds to 8). The baseline then sits at top plus the ascent.
  const int top = r.top() + roundHalfEven(r.height() / 2.0) - roundHalfEven(metrics.height() / 2.0);
  painter->drawText(QPoint(r.left() + kInset, top + metrics.ascent()), index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize PanelListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Keeps the default width and fixes only the height at kItemHeight, as setUniformItemSizes
  // expects.
  return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
}

void applyPanelListLook(QListWidget* list, std::function<bool()> hasView, std::function<PanelEntryLook(int row)> look) {
  list->setFrameShape(QFrame::NoFrame);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(true);
  // The list is the delegate's parent, so the delegate is deleted with the list.
  list->setItemDelegate(new PanelListDelegate(std::move(hasView), std::move(look), list));
  QPalette colours = list->palette();
  colours.setColor(QPalette::Base, PanelListDelegate::kBackground);
  list->setPalette(colours);
}

QBoxLayout* panelPageLayout(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QWidget* addButtonBar(QWidget* page, const char* name) {
  auto* bar = new QWidget(page);
  bar->setObjectName(name);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  page->layout()->addWidget(bar);
  return bar;
}

QToolButton* addBarButton(QWidget* bar, const char* name, const QString& glyph) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setText(glyph);
  button->setFixedSize(30, 30);
  bar->layout()->addWidget(button);
  return button;
}

}  // namespace lumo
