/*
 * Paints each versions-list entry itself: a filled rectangle inset on all sides with one line of
 * vertically centred text, and a fixed row height from sizeHint.
 */
#include "versions/VersionsDelegate.h"

#include <QPainter>
#include <cmath>

namespace lumo {

int roundHalfEven(double value) { return int(std::nearbyint(value)); }  // the default mode rounds halves to even

VersionsDelegate::VersionsDelegate(std::function<bool()> hasView, QObject* parent)
    : QStyledItemDelegate(parent), hasView_(std::move(hasView)) {}

void VersionsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // With no active view the entry is left wholly unpainted, background included.
  if (!hasView_()) return;
  const QRect r = option.rect.adjusted(kInset, kInset, -kInset, -kInset);
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->fillRect(r, selected ? QColor(0x61, 0x5F, 0x5B) : kBackground);
  QFont font = option.font;
  font.setBold(index.row() == 0);
  painter->setFont(font);
  painter->setPen(Qt::white);
  const QFontMetrics metrics(font);
  // Example: a 34-high row gives a 22-high inset rectangle, so a font 15 high starts 11 -
  // round(7.5) = 3 below r.top(); drawText takes a baseline, hence the ascent added.
  const int top = r.top() + roundHalfEven(r.height() / 2.0) - roundHalfEven(metrics.height() / 2.0);
  painter->drawText(QPoint(r.left() + kInset, top + metrics.ascent()), index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize VersionsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
}

}  // namespace lumo
