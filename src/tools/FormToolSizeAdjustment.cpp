/*
 * Builds and runs the pop-up that sets a brush's width and height with two sliders. Display binds
 * the pop-up to a pair of edit boxes. From then on each slider move writes its value into its own
 * box, and while the link button is down it also moves the other slider and box. SkipChange is the
 * shared guard: it is set while the program moves sliders, so their valueChanged signals do not
 * write back into the boxes. The preview is redrawn from the boxes' text, not from the sliders.
 */
#include "tools/FormToolSizeAdjustment.h"

#include <algorithm>

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include "tools/FormTrackBar.h"
#include "tools/PageTexts.h"
#include "tools/ToolTable.h"

namespace lumo {

// Scales only down. With size 100, width 200 and height 50, scale is min(1, 96 / 200) = 0.48, so
// the outline is 96 x 24 at (2, 38); a 30 x 20 brush stays 30 x 20, centred. Sizes below 1 count
// as 1, which keeps the division finite. Shape 1 is a rectangle, 2 a rectangle rounded by a
// quarter of its shorter side, and anything else an ellipse.
QImage brushOutline(int width, int height, int shape, int size) {
  QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor(0x24, 0x22, 0x20));
  const double w = std::max(width, 1), h = std::max(height, 1);
  const double scale = std::min(1.0, (size - 4) / std::max(w, h));
  const QRectF outline((size - w * scale) / 2, (size - h * scale) / 2, w * scale, h * scale);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1.5));
  p.setBrush(QColor(255, 255, 255, 40));
  switch (shape) {
    case 1: p.drawRect(outline); break;
    case 2: p.drawRoundedRect(outline, std::min(outline.width(), outline.height()) / 4, std::min(outline.width(), outline.height()) / 4); break;
    default: p.drawEllipse(outline); break;
  }
  return picture;
}

TFormToolSizeAdjustment::TFormToolSizeAdjustment(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("FormToolSizeAdjustment");
  initToolIcons();
  setFixedSize(kWidth, kHeight);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(4);
  trkBrushWidth = new QSlider(Qt::Horizontal, this);
  trkBrushWidth->setObjectName("trkBrushWidth");
  trkBrushHeight = new QSlider(Qt::Vertical, this);
  trkBrushHeight->setObjectName("trkBrushHeight");
  trkBrushHeight->setInvertedAppearance(true);  // the smallest size at the top
  for (QSlider* s : {trkBrushWidth, trkBrushHeight}) {
    s->setRange(kMin, kMax);
    s->setPageStep(kPage);
    s->setValue(kInitial);
    s->setTickPosition(QSlider::NoTicks);
  }
  setAccessibleKey(trkBrushWidth, "Width:");
  setAccessibleKey(trkBrushHeight, "Height:");
  btnLink = new QToolButton(this);
  btnLink->setObjectName("btnLink");
  btnLink->setCheckable(true);
  btnLink->setChecked(true);
  btnLink->setAutoRaise(true);
  btnLink->setIcon(QIcon(QStringLiteral(":/tools/link.svg")));
  setHintKey(btnLink, "Link width and height");
  ievPreview = new QLabel(this);
  ievPreview->setObjectName("ievPreview");
  ievPreview->setFixedSize(kPreviewSize, kPreviewSize);
  grid->addWidget(btnLink, 0, 0);
  grid->addWidget(trkBrushWidth, 0, 1);
  grid->addWidget(trkBrushHeight, 1, 0);
  grid->addWidget(ievPreview, 1, 1, Qt::AlignCenter);
  connect(trkBrushWidth, &QSlider::valueChanged, this, &TFormToolSizeAdjustment::trkBrushWidthChange);
  connect(trkBrushHeight, &QSlider::valueChanged, this, &TFormToolSizeAdjustment::trkBrushHeightChange);
}

void TFormToolSizeAdjustment::Display(QLineEdit* EditWidth, QLineEdit* EditHeight, int shape) {
  bool okWidth = false, okHeight = false;
  const int width = EditWidth->text().toInt(&okWidth), height = EditHeight->text().toInt(&okHeight);
  if (!okWidth || !okHeight) {
    ShowIntegerConversionError(okWidth ? EditHeight->text() : EditWidth->text());
    return;
  }
  // SkipChange stops the two setValue calls below from writing into the boxes. A value outside 1
  // ... 120 is clamped by the slider, but the box keeps its own text, and the preview still uses
  // the box.
  SkipChange = true;
  move(EditWidth->mapToGlobal(QPoint(0, EditWidth->height())));
  AssociatedEditWidth = EditWidth;
  AssociatedEditHeight = EditHeight;
  shape_ = shape;
  trkBrushWidth->setValue(width);
  trkBrushHeight->setValue(height);
  show();
  trkBrushWidth->setFocus();
  SkipChange = false;
  UpdateBrushPreview();
}

void TFormToolSizeAdjustment::trkBrushWidthChange(int) {
  sliderMoved(trkBrushWidth, AssociatedEditWidth, trkBrushHeight, AssociatedEditHeight);
}

void TFormToolSizeAdjustment::trkBrushHeightChange(int) {
  sliderMoved(trkBrushHeight, AssociatedEditHeight, trkBrushWidth, AssociatedEditWidth);
}

void TFormToolSizeAdjustment::sliderMoved(QSlider* moved, QLineEdit* edit, QSlider* other, QLineEdit* otherEdit) {
  // Returns before Display has bound the boxes, and while SkipChange is set: during Display, and
  // for the linked slider's own signal raised below.
  if (SkipChange || !edit || !otherEdit) return;
  edit->setText(QString::number(moved->value()));
  if (btnLink->isChecked()) {
    SkipChange = true;
    other->setValue(moved->value());
    SkipChange = false;
    otherEdit->setText(edit->text());
  }
  UpdateBrushPreview();
}

void TFormToolSizeAdjustment::UpdateBrushPreview() {
  // Text that is not a number reads as 0, which brushOutline draws as 1 pixel.
  if (!AssociatedEditWidth || !AssociatedEditHeight) return;
  const QImage outline =
      brushOutline(AssociatedEditWidth->text().toInt(), AssociatedEditHeight->text().toInt(), shape_, kPreviewSize);
  ievPreview->setPixmap(QPixmap::fromImage(outline));
}

}  // namespace lumo
