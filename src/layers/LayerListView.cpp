/*
 * Shows the layer stack as a list of fixed-height entries and turns mouse and key input on them
 * into signals. The view keeps the item selection in step with the layers' own selected flags
 * through showStackSelection. It reports only the selection changes made by the user, using
 * showing_ and the modelChanging_ counter to tell them from its own. A press on the visibility
 * button, or Space, goes to the model as a CheckStateRole edit. A left drag past the drag distance
 * becomes a layer move, drawn as a drop line and emitted as layerDropped on release;
 * LayerItemDelegate paints each entry from the model's roles.
 */
#include "layers/LayerListView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "document/VersionModel.h"
#include "layers/LayerListModel.h"

namespace lumo {

namespace {

// The selection fill covers the inset rectangle, so two neighbouring selected entries are kept 4
// px apart.
constexpr int kBorder = 2;      // around each entry
constexpr int kButtonSide = 20;
constexpr int kTextMargin = 4;
const QColor kSelected(0x5B, 0x5F, 0x61);

QRect buttonIn(const QRect& entry) {
  return QRect(entry.left() + 6, entry.center().y() - kButtonSide / 2, kButtonSide, kButtonSide);
}
// The thumbnail square follows the button after another 6 px gap, so it starts 32 px in from the
// entry's left edge.
QRect thumbnailIn(const QRect& entry) {
  const int side = LayerListModel::kThumbnailSide;
  return QRect(entry.left() + 6 + kButtonSide + 6, entry.center().y() - side / 2, side, side);
}

// Light grey base with white 6 px cells on alternate squares; odd rows of cells start one cell
// further right (the second row, at top + 6, starts at left + 6), and the intersection with r
// clips the last cells to the thumbnail.
void drawChessboard(QPainter& p, const QRect& r) {
  p.fillRect(r, QColor(0xCC, 0xCC, 0xCC));
  constexpr int cell = 6;
  for (int y = r.top(); y <= r.bottom(); y += cell)
    for (int x = r.left() + ((y - r.top()) / cell % 2) * cell; x <= r.right(); x += 2 * cell)
      p.fillRect(QRect(x, y, cell, cell) & r, Qt::white);
}

// An open or a struck-through eye.
void drawEye(QPainter& p, const QRect& r, bool open) {
  // Saving and restoring keeps the antialiasing, pen and brush from leaking into the rest of the
  // entry, which the delegate paints with the same painter.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(Qt::NoBrush);
  QPainterPath lid;
  lid.moveTo(r.left() + 2, r.center().y());
  // The lid is two quadratic curves between points 2 px in from the left and right edges, one
  // bulging up and one down, giving an almond outline.
  lid.quadTo(r.center().x(), r.top() + 2, r.right() - 2, r.center().y());
  lid.quadTo(r.center().x(), r.bottom() - 2, r.left() + 2, r.center().y());
  p.drawPath(lid);
  if (open) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(r.center()) + QPointF(0.5, 0.5), 2.5, 2.5);
  } else {
    // A closed eye is struck through from top-left to bottom-right, 3 px in from the corners.
    p.drawLine(r.topLeft() + QPoint(3, 3), r.bottomRight() - QPoint(3, 3));
  }
  p.restore();
}

}  // namespace

// Keeps a typed pointer to the model beside QListView's own, so rows can be mapped to layers and
// back without casts.
LayerListView::LayerListView(LayerListModel* model, QWidget* parent) : QListView(parent), model_(model) {
  setObjectName("ImageEnLayerMView1");
  // Before the view's own handlers, which move the current entry while rows go.
  auto begin = [this] { ++modelChanging_; };
  // Each about-to signal raises modelChanging_ and its finished signal lowers it, so nested or
  // back-to-back changes report nothing until the last one ends.
  for (auto signal : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
    connect(model, signal, this, begin);
  connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
  setModel(model);
  setItemDelegate(new LayerItemDelegate(this));
  // ExtendedSelection gives the Click, Shift and Ctrl behaviour; the rubber band itself is not
  // shown.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionRectVisible(false);
  // Qt's own drag and drop is off, because moving an entry is handled by the mouse handlers below.
  setDragEnabled(false);
  setUniformItemSizes(true);
  setSpacing(0);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The list follows the stack: while rows come and go the selection model's own changes
  // are not the user's, and afterwards the list shows the stack's selection.
  auto end = [this] {
    if (--modelChanging_ == 0) showStackSelection();
  };
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model, signal, this, end);
  connect(model, &QAbstractItemModel::rowsMoved, this, end);
  // A reset is not counted in modelChanging_, so it shows the stack selection at once.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { showStackSelection(); });
}

// Both rectangles come from visualRect, so they are in viewport coordinates and move with
// scrolling.
QRect LayerListView::visibilityButtonRect(int row) const { return buttonIn(visualRect(model_->index(row))); }
QRect LayerListView::thumbnailRect(int row) const { return thumbnailIn(visualRect(model_->index(row))); }

void LayerListView::showStackSelection() {
  // While showing_ is set, selectionChanged skips reportSelection, so this rebuild never reaches
  // the stack as a choice of the user.
  showing_ = true;
  QItemSelection selection;
  int currentRow = -1;
  for (int row = 0; row < model_->rowCount(); ++row) {
    const QModelIndex at = model_->index(row);
    if (at.data(LayerListModel::SelectedRole).toBool()) selection.select(at, at);
  }
  // With no version or an empty list, currentRow stays -1 and the current index is left alone.
  if (const VersionModel* version = model_->version(); version && model_->rowCount() > 0)
    currentRow = model_->rowOfLayer(version->layers().currentIndex());
  if (currentRow >= 0 && currentRow < model_->rowCount())
    selectionModel()->setCurrentIndex(model_->index(currentRow), QItemSelectionModel::NoUpdate);
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  showing_ = false;
  viewport()->update();
}

void LayerListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QListView::selectionChanged(selected, deselected);
  if (!showing_ && modelChanging_ == 0) reportSelection();
  viewport()->update();  // the group marks follow the current layer
}

// If the current row's layer is not among the selected ones, the highest selected layer becomes
// current: rows for layers 1, 3 and 5 selected while the current index is on layer 2 emit ({1, 3,
// 5}, 5). With nothing selected, the list is empty and current stays as found, or is -1.
void LayerListView::reportSelection() {
  std::vector<int> layers;
  for (const QModelIndex& at : selectionModel()->selectedIndexes()) layers.push_back(model_->layerOfRow(at.row()));
  std::sort(layers.begin(), layers.end());
  const QModelIndex current = currentIndex();
  int currentLayer = current.isValid() ? model_->layerOfRow(current.row()) : -1;
  if (!layers.empty() && std::find(layers.begin(), layers.end(), currentLayer) == layers.end()) currentLayer = layers.back();
  emit layersSelected(layers, currentLayer);
}

void LayerListView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  pressRow_ = -1;
  moving_ = false;
  // A left press on the visibility button is handed to the model and returns before QListView sees
  // it, so the selection and the current entry stay as they were.
  if (at.isValid() && event->button() == Qt::LeftButton && visibilityButtonRect(at.row()).contains(event->position().toPoint())) {
    model_->setData(at, QVariant(), Qt::CheckStateRole);
    return;
  }
  // Only a left press on an entry can start a move; the press still goes on to QListView, which
  // selects the entry.
  if (at.isValid() && event->button() == Qt::LeftButton) {
    pressRow_ = at.row();
    pressAt_ = event->position().toPoint();
  }
  QListView::mousePressEvent(event);
}

void LayerListView::mouseMoveEvent(QMouseEvent* event) {
  // A move of 3 px right and 2 px down counts as 5 and is compared with the platform's drag start
  // distance.
  if (pressRow_ >= 0 && (event->buttons() & Qt::LeftButton)) {
    if (!moving_ && (event->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance())
      moving_ = true;
    if (moving_) {
      const QModelIndex over = indexAt(event->position().toPoint());
      // Above the viewport the drop goes to the first row; below or beside the entries it goes to
      // the last.
      dropRow_ = over.isValid() ? over.row() : (event->position().y() < 0 ? 0 : model_->rowCount() - 1);
      viewport()->update();
      // While moving, QListView gets no moves, so the selection is not extended over the rows
      // passed.
      return;
    }
  }
  QListView::mouseMoveEvent(event);
}

void LayerListView::mouseReleaseEvent(QMouseEvent* event) {
  if (moving_) {
    // Rows are turned into layer indices before the drag state is reset; a drop on the starting
    // entry emits nothing.
    const int from = model_->layerOfRow(pressRow_), to = model_->layerOfRow(dropRow_);
    moving_ = false;
    pressRow_ = dropRow_ = -1;
    viewport()->update();
    if (from != to) emit layerDropped(from, to);
    return;
  }
  // A press that never moved far enough ends as an ordinary click for QListView.
  pressRow_ = -1;
  QListView::mouseReleaseEvent(event);
}

void LayerListView::keyPressEvent(QKeyEvent* event) {
  // Space shows or hides the current layer, as a click on its button does.
  if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
    model_->setData(currentIndex(), QVariant(), Qt::CheckStateRole);
    return;
  }
  QListView::keyPressEvent(event);
}

void LayerListView::paintEvent(QPaintEvent* event) {
  // The drop line is drawn after QListView has painted the entries, so it lies on top of them.
  QListView::paintEvent(event);
  if (!moving_ || dropRow_ < 0) return;
  // Where the dragged layer will land.
  QPainter p(viewport());
  const QRect target = visualRect(model_->index(dropRow_));
  // Dropping above the original row marks the target's top edge, and dropping below it marks the
  // bottom edge, showing on which side of the target the layer lands.
  const int y = dropRow_ < pressRow_ ? target.top() : target.bottom();
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(target.left(), y, target.right(), y);
}

void LayerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const QRect entry = option.rect.adjusted(kBorder, kBorder, -kBorder, -kBorder);
  if (option.state & QStyle::State_Selected) painter->fillRect(entry, kSelected);
  // A mask is never drawn as a layer: it has no visibility of its own to show.
  if (!index.data(LayerListModel::MaskRole).toBool())
    drawEye(*painter, buttonIn(entry), index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
  const QRect thumbRect = thumbnailIn(entry);
  drawChessboard(*painter, thumbRect);
  const QImage thumb = index.data(LayerListModel::ThumbnailRole).value<QImage>();
  if (!thumb.isNull()) {
    // The thumbnail is centred in its square, so a picture narrower or shorter than the square
    // leaves equal bands of chessboard on both sides.
    const QRect placed(thumbRect.center() - QPoint(thumb.width() / 2, thumb.height() / 2), thumb.size());
    painter->drawImage(placed, thumb);
  }
  // The group mark: the current layer's group, never with the background.
  const LayerListModel* model = view_->layerModel();
  const int layer = index.data(LayerListModel::LayerIndexRole).toInt();
  const int group = index.data(LayerListModel::GroupRole).toInt();
  const VersionModel* version = model->version();
  const int current = version ? version->layers().currentIndex() : -1;
  // Index 0, a group of 0 and a current layer at 0 draw no mark, and current is checked against
  // count() before its group is read with at().
  if (layer > 0 && current > 0 && group > 0 && current < version->layers().count() &&
      version->layers().at(current).fGroupIndex == group) {
    painter->setPen(QPen(Qt::white, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(thumbRect.adjusted(-3, -3, 3, 3));  // on the dark background, clear of the chessboard
  }
  // The text column takes the space right of the thumbnail: the upper half holds the name, elided
  // at the right when too wide, and the lower half holds the grey info line, each one font height
  // tall.
  const QRect text(thumbRect.right() + 1 + kTextMargin, entry.top(), entry.right() - thumbRect.right() - kTextMargin, entry.height());
  painter->setPen(Qt::white);
  const QFontMetrics metrics(option.font);
  painter->drawText(QRect(text.left(), text.center().y() - metrics.height(), text.width(), metrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
  painter->setPen(QColor(0xB0, 0xB0, 0xB0));
  painter->drawText(QRect(text.left(), text.center().y(), text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(LayerListModel::InfoRole).toString());
  painter->restore();
}

QSize LayerItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // The same size for every row, which setUniformItemSizes relies on; the row height is shared
  // with the view through kRowHeight.
  return QSize(160, LayerListView::kRowHeight);
}

}  // namespace lumo
