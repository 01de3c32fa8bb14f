#pragma once
// The look shared by the owner-drawn lists of the side panels: each entry's rectangle
// shrunk by 6 pixels, the selected one filled with 0x615F5B, its text 6 pixels from the
// left and centred in height; nothing is drawn while no document is shown. Also the
// small glyph buttons of the bars below those lists.
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

class QBoxLayout;
class QListWidget;
class QToolButton;

namespace lumo {

// How one entry differs from the plain look.
struct PanelEntryLook {
  bool bold = false;
  QColor text = Qt::white;
};

class PanelListDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kItemHeight = 34;
  static constexpr int kInset = 6;
  static constexpr QColor kBackground{0x24, 0x22, 0x20};  // the window's dark background
  static constexpr QColor kSelected{0x61, 0x5F, 0x5B};

  // `hasView` tells whether there is an active view; `look` gives an entry's font and
  // text colour by its row.
  PanelListDelegate(std::function<bool()> hasView, std::function<PanelEntryLook(int row)> look, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<bool()> hasView_;
  std::function<PanelEntryLook(int row)> look_;
};

// Gives `list` the side panels' look: no border, one entry chosen at a time, entries of
// one fixed height drawn by a PanelListDelegate on the dark background.
void applyPanelListLook(QListWidget* list, std::function<bool()> hasView, std::function<PanelEntryLook(int row)> look);

// The layout of a side-panel page: the list above its button bar, edge to edge.
QBoxLayout* panelPageLayout(QWidget* page);
// The bar of buttons below the list, added to `page`'s layout; its own layout is a row.
QWidget* addButtonBar(QWidget* page, const char* name);
// A flat button showing `glyph`, added to the row of `bar`.
QToolButton* addBarButton(QWidget* bar, const char* name, const QString& glyph);

// Rounds to the nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

}  // namespace lumo
