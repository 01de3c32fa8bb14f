#pragma once
// Draws the entries of the versions list in the side panels' look: each entry's
// rectangle shrunk by 6 pixels, the selected one filled with 0x615F5B, white text 6
// pixels from the left; the main version (entry 0) in bold.
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

namespace lumo {

class VersionsDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kItemHeight = 34;
  static constexpr int kInset = 6;
  static constexpr QColor kBackground{0x24, 0x22, 0x20};  // the window's dark background

  // `hasView` tells whether there is an active view; without one nothing is drawn.
  VersionsDelegate(std::function<bool()> hasView, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<bool()> hasView_;
};

// Rounds to the nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

}  // namespace lumo
