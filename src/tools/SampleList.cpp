/*
 * Draws list boxes whose items show a small image beside their caption, plus the three image kinds
 * the vector tools use in them. SampleList holds a callback that renders row n at one fixed sample
 * size. An item delegate calls it for each row of the open list, and paintEvent calls it for the
 * current item in the closed box. Each sample function starts from a white image and paints a
 * black stroke on it.
 */
#include "tools/SampleList.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "engine/layers/LayerKinds.h"
#include "engine/render/ShapePaths.h"
#include "engine/render/VectorPaint.h"

namespace lumo {

namespace {

// Paints each row of the open list with the sample at the left and the caption shifted right past
// it.
class SampleDelegate : public QStyledItemDelegate {
 public:
  explicit SampleDelegate(SampleList* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    const QSize size = list_->sampleSize();
    // The sample sits 2 px from the row's left and is centred vertically: a 22 px sample in a 30
    // px row gets a top offset of (30 - 22) / 2 = 4.
    const QRect sample(option.rect.left() + 2, option.rect.top() + (option.rect.height() - size.height()) / 2, size.width(),
                       size.height());
    text.rect.setLeft(sample.right() + 6);
    QStyledItemDelegate::paint(painter, text, index);
    // The sample is drawn after the base paint, so it lies over the row's background and selection
    // highlight.
    painter->drawImage(sample.topLeft(), list_->sample(index.row()));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QSize sample = list_->sampleSize();
    // Width adds the sample plus 8 px (2 px margin and 6 px gap); height is at least the sample
    // plus 4, so a 22 px sample gives rows of 26 px or more.
    return QSize(size.width() + sample.width() + 8, std::max(size.height(), sample.height() + 4));
  }

 private:
  SampleList* list_;
};

QImage whiteImage(QSize size) {
  // expandedTo keeps the image at least 1x1, so a zero or negative size still yields an image that
  // can be filled and painted.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

}  // namespace

SampleList::SampleList(QWidget* parent, const char* name, Sample sample, QSize sampleSize)
    : QComboBox(parent), sample_(std::move(sample)), sampleSize_(sampleSize) {
  setObjectName(QString::fromUtf8(name));
  setItemDelegate(new SampleDelegate(this));
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(8);
}

void SampleList::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // The sample is bounded to the field's height minus 2; in a 100x18 field a 22x22 sample is drawn
  // scaled into 22x16.
  const QSize size = sampleSize_.boundedTo(field.size() - QSize(0, 2));
  // With no current item (index -1) no sample is drawn, but the text is.
  if (currentIndex() >= 0) {
    const QRect sample(field.left() + 2, field.top() + (field.height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(sample, this->sample(currentIndex()));
  }
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  // The text offset uses the full sample width, not the bounded one, so the caption's position
  // does not depend on the field's height.
  painter.drawText(field.adjusted(sampleSize_.width() + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, currentText());
}

QImage shapeSample(int row, QSize size) {
  QImage image = whiteImage(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  // The 2.5 px inset keeps the 1 px outline on pixel centres and inside the image on every side.
  p.drawPath(shapePath(row, QRectF(QPointF(2.5, 2.5), QSizeF(size) - QSizeF(5, 5))));
  return image;
}

QImage penStyleSample(int row, QSize size) {
  QImage image = whiteImage(size);
  QPainter p(&image);
  const double y = size.height() / 2.0;
  // The row number is passed to stylePen as the pen style, narrowed to uint8_t.
  p.setPen(vector::stylePen(Qt::black, 2, uint8_t(row)));
  p.drawLine(QPointF(3, y), QPointF(size.width() - 3, y));
  return image;
}

QImage lineEndSample(int row, QSize size) {
  QImage image = whiteImage(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A short line to the right edge, ending in the shape, as a line layer draws it.
  LineLayer line;
  line.fLineColor = clBlack;
  line.fLineFillColor = clBlack;
  line.fLineWidth = 2;
  line.fEndShape = uint8_t(row);
  // The end shape is the image height minus 6, and never less than 4: a 22 px sample gives 16.
  line.fShapeSize = std::max(4, size.height() - 6);
  // The line stops half a shape short of the 4 px right margin, so the end shape fits: at width
  // 100 and shape 16 it ends at x = 88.
  line.fPoints = {DPoint{4, size.height() / 2.0}, DPoint{size.width() - 4.0 - line.fShapeSize / 2.0, size.height() / 2.0}};
  vector::drawLineLayer(p, line);
  return image;
}

}  // namespace lumo
