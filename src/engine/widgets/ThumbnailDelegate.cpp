/*
 * Draws each cell of the thumbnail grid and turns left clicks on its check mark into check-state
 * changes in the model. A cell stacks, from the top, a padding, the picture box, a padding, one
 * line of caption and a last padding. cellSize, paint, markRect and updateEditorGeometry all place
 * things from the same kPadding and box_, so changing either moves every part together. paint
 * reads the model's picture, state, name and check state; editorEvent writes only the check state.
 */
#include "engine/widgets/ThumbnailDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "engine/widgets/ThumbnailModel.h"
#include "engine/widgets/WidgetSeams.h"

namespace lumo {
namespace {
// Pixels of gap around the box and around the caption; kMarkSize is the side of the square check
// mark.
constexpr int kPadding = 4;
constexpr int kMarkSize = 16;
}  // namespace

ThumbnailDelegate::ThumbnailDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize ThumbnailDelegate::cellSize(const QFontMetrics& metrics) const {
  // Example: a 120x120 box with a 16-pixel font line gives a 128x148 cell.
  return {box_.width() + 2 * kPadding, box_.height() + 3 * kPadding + metrics.height()};
}

// Two paddings from the cell's corner, i.e. one padding inside the box's corner; for a cell at
// (0,0) this is (8,8,16,16). It is static so paint and editorEvent compute the same rectangle.
QRect ThumbnailDelegate::markRect(const QRect& cell) {
  return {cell.left() + 2 * kPadding, cell.top() + 2 * kPadding, kMarkSize, kMarkSize};
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return cellSize(option.fontMetrics);
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const QRect cell = option.rect;
  const QPalette& palette = option.palette;
  const bool selected = option.state & QStyle::State_Selected;
  // The one-pixel inset keeps a gap between the highlights of neighbouring cells.
  if (selected) painter->fillRect(cell.adjusted(1, 1, -1, -1), palette.highlight());

  const QRect box(QPoint(cell.left() + kPadding, cell.top() + kPadding), box_);
  const auto state = ThumbnailModel::State(index.data(ThumbnailModel::StateRole).toInt());
  const QImage image = index.data(Qt::DecorationRole).value<QImage>();
  if (!image.isNull()) {
    // A thumbnail made for a larger box, or for the square of a box that is not one, is
    // drawn reduced.
    const bool fits = image.width() <= box_.width() && image.height() <= box_.height();
    // Example: a 120x80 box and a 120x120 picture don't fit, so it is drawn at 80x80; a 60x40
    // picture fits and stays 60x40 unless stretchSmall_, then it becomes 120x80.
    const QSize size = fits && !stretchSmall_ ? image.size() : image.size().scaled(box.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(box.center());
    // Smoothing only when scaled, so pictures at their own size are drawn pixel for pixel.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, size != image.size());
    painter->drawImage(target, image);
  } else {
    // No picture yet, or none could be made: a dashed frame stands in for it.
    painter->setPen(QPen(palette.mid().color(), 1, Qt::DashLine));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (state == ThumbnailModel::State::Failed) {
      painter->setPen(palette.text().color());
      const QString text = translated(translate_, QStringLiteral("Cannot read this file"));
      painter->drawText(box.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignCenter | Qt::TextWordWrap,
                        text);
    }
  }

  // The caption starts one padding under the box and spans the cell minus a padding on each side.
  const QRect caption(cell.left() + kPadding, box.bottom() + kPadding, cell.width() - 2 * kPadding,
                      option.fontMetrics.height());
  painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
  // Middle elision keeps both the start and the end of a long file name visible.
  painter->drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                                  caption.width()));

  // Items without a check state get no mark, and editorEvent ignores clicks on them too.
  if (!index.data(Qt::CheckStateRole).isValid()) {
    painter->restore();
    return;
  }
  QStyleOptionButton mark;
  mark.rect = markRect(cell);
  // Only Checked shows as on; any other check state is drawn off.
  mark.state = QStyle::State_Enabled |
               (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
  mark.palette = palette;
  const QWidget* widget = option.widget;
  // The view's own style keeps the mark consistent with the rest of the view; without a widget the
  // application style is used.
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &mark, painter, widget);
  painter->restore();
}

void ThumbnailDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
  const QRect cell = option.rect;
  const int height = editor->sizeHint().height();
  // The editor covers the caption row, half a padding under the box, across the full cell width at
  // its own preferred height.
  editor->setGeometry(cell.left(), cell.top() + kPadding + box_.height() + kPadding / 2, cell.width(), height);
}

bool ThumbnailDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  // Only releases are handled; presses and everything else return false, so the view still selects
  // as usual.
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (!index.data(Qt::CheckStateRole).isValid()) return false;
  if (mouse->button() != Qt::LeftButton || !markRect(option.rect).contains(mouse->position().toPoint())) return false;
  const bool marked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  // Checked becomes Unchecked, any other state Checked; the event counts as handled only if the
  // model accepts the change.
  return model->setData(index, marked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace lumo
