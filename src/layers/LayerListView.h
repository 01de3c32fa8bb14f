#pragma once
// The layer list of the layers panel (`ImageEnLayerMView1`): a thumbnail per layer with
// its name above its position, a visibility button, the group mark around the layers of
// the current layer's group. Click, Shift and Ctrl select, as does a right click and a
// drag from the empty part of the list over the entries; dragging an entry moves its
// layer (with its mask) to where it is dropped.
#include <QListView>
#include <QStyledItemDelegate>

namespace lumo {

class LayerListModel;

class LayerListView : public QListView {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 60;

  LayerListView(LayerListModel* model, QWidget* parent);
  LayerListModel* layerModel() const { return model_; }

  // Shows the stack's selection of layers without reporting it back.
  void showStackSelection();
  // Where an entry's visibility button lies (viewport coordinates).
  QRect visibilityButtonRect(int row) const;
  // Where its thumbnail is drawn.
  QRect thumbnailRect(int row) const;

 signals:
  // The user changed the selection: `layers` selected, `current` the current layer.
  void layersSelected(const std::vector<int>& layers, int current);
  // The user dragged layer `from` to the place of layer `to`.
  void layerDropped(int from, int to);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void reportSelection();

  LayerListModel* model_;
  bool showing_ = false;  // the program sets the selection
  int modelChanging_ = 0;  // rows are being inserted, removed or moved
  int pressRow_ = -1;
  QPoint pressAt_;
  bool moving_ = false;
  int dropRow_ = -1;
};

// Draws an entry: thumbnail over a chessboard, visibility button, name and position,
// selected entries in the panels' selection colour, the group mark.
class LayerItemDelegate : public QStyledItemDelegate {
 public:
  explicit LayerItemDelegate(LayerListView* view) : QStyledItemDelegate(view), view_(view) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  LayerListView* view_;
};

}  // namespace lumo
