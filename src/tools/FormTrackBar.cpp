/*
 * Builds the single-slider pop-up for a numeric box. Display checks that the box holds an integer,
 * places and sizes the strip under the label, sets the range and value, and binds the box. After
 * that, every slider move writes its position into that box as text.
 */
#include "tools/FormTrackBar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>

#include "core/Prompter.h"
#include "settings/Translation.h"

namespace lumo {

TFormTrackBar::TFormTrackBar(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("FormTrackBar");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setTickPosition(QSlider::NoTicks);
  layout->addWidget(TrackBar1);
  setFixedHeight(kHeight);
  connect(TrackBar1, &QSlider::valueChanged, this, &TFormTrackBar::TrackBar1Change);
}

void TFormTrackBar::Display(QWidget* MostLeftControl, QWidget* DropdownButton, QLineEdit* Edit, int MinValue,
                            int MaxValue) {
  bool ok = false;
  const int value = Edit->text().toInt(&ok);
  if (!ok) {
    ShowIntegerConversionError(Edit->text());
    return;
  }
  // SkipChange covers setRange too: a new range can clamp the old value and fire valueChanged
  // while AssociatedEdit still points at the previous box.
  SkipChange = true;
  move(MostLeftControl->mapToGlobal(QPoint(0, MostLeftControl->height())));
  const int left = MostLeftControl->mapToGlobal(QPoint(0, 0)).x();
  const int right = DropdownButton->mapToGlobal(QPoint(DropdownButton->width(), 0)).x();
  // 40 pixels is the least width, used when the button's right edge lies left of the label's or
  // close to it.
  setFixedWidth(std::max(right - left, 40));
  TrackBar1->setRange(MinValue, MaxValue);
  AssociatedEdit = Edit;
  TrackBar1->setValue(value);
  show();
  TrackBar1->setFocus();
  SkipChange = false;
}

void TFormTrackBar::TrackBar1Change(int position) {
  if (SkipChange || !AssociatedEdit) return;
  AssociatedEdit->setText(QString::number(position));
}

void ShowIntegerConversionError(const QString& text) {
  ShowTranslatedMessage(formatText(TranslateText("'%s' is not a valid integer value."), {text}), MessageKind::Error,
                        mbOK);
}

}  // namespace lumo
