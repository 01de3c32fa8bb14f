/*
 * Shows a palette as a grid of 16-pixel cells, with the column count taken from the viewport width
 * and the rows scrolled by the vertical bar. colors_ stays in sort_'s order, so every call that
 * changes the list or the order sorts it again and clears selected_, whose index could now point
 * at another colour. cellRect and cellAt convert between indexes and viewport pixels through the
 * scroll value, and painting, selection and scrolling all go through them.
 */
#include "dialogs/PaletteGrid.h"

#include <algorithm>

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lumo {
namespace {

constexpr int kCell = 16;  // a cell with its border; cells touch

QColor toQColor(TColor c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }

int sortKey(TColor c, PaletteSort sort) {
  const QColor q = toQColor(c);
  switch (sort) {
    // Greys give -1, so they sort ahead of every hue from 0 up.
    case PaletteSort::HSLHue: return q.hslHue();  // -1 for greys
    case PaletteSort::HSLLuminance: return q.lightness();
    case PaletteSort::HSLSaturation: return q.hslSaturation();
    case PaletteSort::None: break;
  }
  return 0;
}

}  // namespace

void sortPaletteColors(std::vector<TColor>& colors, PaletteSort sort) {
  if (sort == PaletteSort::None) return;
  // Colours with equal keys keep their current order. With None the list is left as it is, so
  // colours stay in the order they were added.
  std::stable_sort(colors.begin(), colors.end(),
                   [sort](TColor a, TColor b) { return sortKey(a, sort) < sortKey(b, sort); });
}

PaletteGrid::PaletteGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(kCell);
}

QSize PaletteGrid::sizeHint() const { return {kCell * 10 + 2 * frameWidth() + 14, kCell * 8 + 2 * frameWidth()}; }

void PaletteGrid::setColors(std::vector<TColor> colors) {
  colors_ = std::move(colors);
  sortPaletteColors(colors_, sort_);
  selected_ = -1;
  // A new list starts scrolled to the top.
  verticalScrollBar()->setValue(0);
  updateScrollRange();
  viewport()->update();
}

void PaletteGrid::addColor(TColor color) {
  colors_.push_back(color);
  sortPaletteColors(colors_, sort_);
  selected_ = -1;
  updateScrollRange();
  viewport()->update();
}

bool PaletteGrid::removeSelected() {
  if (selected_ < 0 || selected_ >= int(colors_.size())) return false;
  colors_.erase(colors_.begin() + selected_);
  selected_ = -1;
  updateScrollRange();
  viewport()->update();
  return true;
}

void PaletteGrid::setSortMethod(PaletteSort sort) {
  sort_ = sort;
  sortPaletteColors(colors_, sort_);
  selected_ = -1;
  viewport()->update();
}

// There is at least one column, so the divisions by columns() elsewhere never divide by zero. A
// 170-pixel viewport gives 10 columns, and the leftover 10 pixels stay empty.
int PaletteGrid::columns() const { return std::max(1, viewport()->width() / kCell); }

QRect PaletteGrid::cellRect(int index) const {
  const int c = columns();
  // With 10 columns, index 13 is column 3, row 1: x 48, and y 16 minus the scroll value.
  return {(index % c) * kCell, (index / c) * kCell - verticalScrollBar()->value(), kCell, kCell};
}

int PaletteGrid::cellAt(QPoint at) const {
  // The strip to the right of the last full column holds no cell.
  if (at.x() < 0 || at.y() < 0 || at.x() >= columns() * kCell) return -1;
  const int index = (at.y() + verticalScrollBar()->value()) / kCell * columns() + at.x() / kCell;
  return index < int(colors_.size()) ? index : -1;
}

void PaletteGrid::updateScrollRange() {
  // Rows round up. 25 colours in 10 columns take 3 rows, 48 pixels, so in a 40-pixel viewport the
  // bar runs 0 ... 8.
  const int rows = (int(colors_.size()) + columns() - 1) / columns();
  verticalScrollBar()->setRange(0, std::max(0, rows * kCell - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
}

void PaletteGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The column count follows the width, so the rows and the scroll range must be worked out again
  // on every resize.
  updateScrollRange();
}

void PaletteGrid::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(event->rect(), palette().color(QPalette::Base));
  // Only the rows that the redrawn part crosses.
  const int c = columns(), top = verticalScrollBar()->value();
  // The cells run from the first cell of the top row the redrawn area touches to the last cell of
  // its bottom row, capped at the number of colours.
  const int first = std::max(0, (event->rect().top() + top) / kCell * c);
  const int last = std::min(int(colors_.size()), ((event->rect().bottom() + top) / kCell + 1) * c);
  p.setPen(palette().color(QPalette::Mid));
  for (int i = first; i < last; ++i) {
    const QRect cell = cellRect(i);
    // The fill is inset by a pixel so the border drawn next surrounds it.
    p.fillRect(cell.adjusted(1, 1, -1, -1), toQColor(colors_[size_t(i)]));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
  }
  if (selected_ >= first && selected_ < last) {
    const QRect cell = cellRect(selected_);
    p.setPen(QPen(palette().color(QPalette::HighlightedText), 1));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    p.setPen(QPen(palette().color(QPalette::Highlight), 1));
    p.drawRect(cell.adjusted(1, 1, -2, -2));
  }
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
  }
}

void PaletteGrid::select(int index, bool report) {
  selected_ = index;
  const QRect cell = cellRect(index);
  // Scrolls only as far as needed to show the whole cell. It moves up by how far the cell's top
  // lies above the viewport, or down by how far its bottom lies below it.
  if (cell.top() < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.top());
  else if (cell.bottom() >= viewport()->height())
    verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - viewport()->height() + 1);
  viewport()->update();
  if (report) emit cellClicked(colors_[size_t(index)]);
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
  // The right button selects too, without taking the colour, so that the pop-up menu's
  // "Remove Color" acts on the cell under it.
  const int index = cellAt(event->position().toPoint());
  // Other buttons do nothing. A right click selects the cell but reports no colour.
  if (index >= 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
    select(index, event->button() == Qt::LeftButton);
}

void PaletteGrid::keyPressEvent(QKeyEvent* event) {
  const int count = int(colors_.size()), c = columns();
  int index = selected_;
  switch (event->key()) {
    // With nothing selected, Left, Up and Down go to cell 0, and Right gets there too as -1 + 1.
    case Qt::Key_Left: index = selected_ < 0 ? 0 : selected_ - 1; break;
    case Qt::Key_Right: index = selected_ + 1; break;
    case Qt::Key_Up: index = selected_ < 0 ? 0 : selected_ - c; break;
    case Qt::Key_Down: index = selected_ < 0 ? 0 : selected_ + c; break;
    case Qt::Key_Home: index = 0; break;
    // On an empty grid this is -1, but the count check below returns first.
    case Qt::Key_End: index = count - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  // Navigation keys are taken even on an empty grid and are not passed on.
  if (count == 0) return;
  // Moving past an edge stops at the first or last cell. Up from cell 3 with 10 columns gives -7,
  // which is clamped to 0.
  index = std::clamp(index, 0, count - 1);
  // No signal is sent when the key leaves the selection where it was, such as Right on the last
  // cell.
  if (index != selected_) select(index, true);
}

}  // namespace lumo
