#pragma once
#include <algorithm>
#include <functional>

#include <QStyledItemDelegate>

namespace lumo {

// Paints one cell of the thumbnail grid: the picture centred in its box, the file
// name below it and a check mark in the box's top-left corner. A click on the mark
// toggles it.
class ThumbnailDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using Translate = std::function<QString(const QString&)>;
  explicit ThumbnailDelegate(QObject* parent = nullptr);

  // The box a picture is fitted into; pictures are made for a square of its larger side.
  void setThumbnailBox(QSize box) { box_ = box; }
  QSize thumbnailBox() const { return box_; }
  int thumbnailSize() const { return std::max(box_.width(), box_.height()); }
  void setTranslate(Translate translate) { translate_ = std::move(translate); }
  // Pictures smaller than the box are enlarged to fill it (keeping their proportions).
  void setStretchSmall(bool on) { stretchSmall_ = on; }

  // The size of every cell, and where the mark sits in a cell.
  QSize cellSize(const QFontMetrics& metrics) const;
  static QRect markRect(const QRect& cell);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A caption being renamed is edited where it is shown, under the picture.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  QSize box_{120, 120};
  Translate translate_;
  bool stretchSmall_ = false;
};

}  // namespace lumo
