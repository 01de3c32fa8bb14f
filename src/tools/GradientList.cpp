/*
 * Draws the gradient-direction list with a sample of each gradient. The delegate paints the items
 * of the open list and paintEvent paints the closed box. Both take the row or current index as the
 * direction and use the list's two colours, so the items must stay in the order of
 * GradientDirection. setColours is the only writer of those colours, and it repaints both places.
 */
#include "tools/GradientList.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "engine/paint/GradientShare.h"
#include "tools/PageTexts.h"

namespace lumo {

namespace {

constexpr int kSampleWidth = 36;

class GradientDelegate : public QStyledItemDelegate {
 public:
  explicit GradientDelegate(GradientList* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // The sample takes a 36-pixel strip inset 2 pixels from the item's left, top and bottom. The
    // caption is moved 6 pixels past the strip's right edge so the two do not overlap.
    const QRect sample(option.rect.left() + 2, option.rect.top() + 2, kSampleWidth, option.rect.height() - 4);
    text.rect.setLeft(sample.right() + 6);
    QStyledItemDelegate::paint(painter, text, index);
    painter->drawImage(sample.topLeft(), gradientSample(index.row(), list_->firstColour(), list_->secondColour(), sample.size()));
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawRect(sample.adjusted(0, 0, -1, -1));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Widens the hint by the strip and its margins (36 + 8) and keeps at least 20 pixels of height
    // so the sample stays visible.
    return QSize(size.width() + kSampleWidth + 8, std::max(size.height(), 20));
  }

 private:
  GradientList* list_;
};

}  // namespace

QImage gradientSample(int direction, TColor first, TColor second, QSize size) {
  // At least 1 x 1, so the divisions by width and height below never divide by zero. Each pixel's
  // share t is taken at its centre and each channel is rounded: going from 0 to 255 at t = 0.5
  // gives int(127.5 + 0.5) = 128.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double t = gradientShare(GradientDirection(direction), (x + 0.5) / image.width(), (y + 0.5) / image.height());
      auto channel = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
      image.setPixel(x, y, qRgb(channel(colorRed(first), colorRed(second)), channel(colorGreen(first), colorGreen(second)),
                                channel(colorBlue(first), colorBlue(second))));
    }
  return image;
}

GradientList::GradientList(QWidget* parent, const char* name) : QComboBox(parent) {
  setObjectName(QString::fromUtf8(name));
  setItemKeys(this, {"None", "Horizontal", "Vertical", "Horz. Center", "Vert. Center", "Diagonal", "Diagonal",
                     "Diag. Center", "Diag. Center", "Left", "Right", "Top", "Bottom", "Top Left", "Top Right",
                     "Bottom Left", "Bottom Right"});
  // Two captions repeat ("Diagonal", "Diag. Center"); the second of each gets the suffix " 2" so
  // the directions can be told apart.
  QStringList suffixes(kGradientDirectionCount);
  suffixes[int(GradientDirection::Diagonal2)] = suffixes[int(GradientDirection::DiagCenter2)] = QStringLiteral(" 2");
  setItemSuffixes(this, suffixes);
  setItemDelegate(new GradientDelegate(this));
  // The sample takes room of its own; the list may still be narrow on the page.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(8);
}

void GradientList::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // No sample is drawn when nothing is chosen (index -1); the caption is drawn past the sample's
  // room either way.
  if (currentIndex() >= 0) {
    const QRect sample(field.left() + 2, field.top() + 3, kSampleWidth, field.height() - 6);
    painter.drawImage(sample.topLeft(), gradientSample(currentIndex(), first_, second_, sample.size()));
  }
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(field.adjusted(kSampleWidth + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, currentText());
}

void GradientList::setColours(TColor first, TColor second) {
  first_ = first, second_ = second;
  update();
  // The open list's items draw samples too, so its viewport is repainted along with the box.
  if (view()) view()->viewport()->update();
}

}  // namespace lumo
