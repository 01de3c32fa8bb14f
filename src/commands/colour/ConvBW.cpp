/*
 * Builds the black-and-white dialog: a radio group choosing threshold or ordered dithering, and a
 * threshold box holding an edit and a checkable "Auto" button. The click handlers keep the enabled
 * states in step. Choosing "Ordered" disables the threshold box, and pressing "Auto" disables the
 * edit. FormShow sets the translated texts and reapplies those states each time the dialog is
 * shown. Once the dialog closes, ordered() and threshold() read the choice straight from the
 * widgets.
 */
#include "commands/colour/ConvBW.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/colour/RadioGroup.h"
#include "settings/Translation.h"
#include "core/DialogButtons.h"

namespace lumo {

TfrmConvertBW::TfrmConvertBW(QWidget* parent) : QDialog(parent) {
  setObjectName("frmConvertBW");
  // Item 0 is "Threshold" and item 1 is "Ordered", as set in FormShow and read in ordered().
  // Starting on 0 leaves the threshold box enabled.
  RadioGroup1 = new RadioGroup("RadioGroup1", 2, this);
  RadioGroup1->setItemIndex(0);
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  Label1 = new QLabel(GroupBox1);
  Label1->setObjectName("Label1");
  Edit1 = new QLineEdit(GroupBox1);
  Edit1->setObjectName("Edit1");
  Label1->setBuddy(Edit1);
  SpeedButton1 = new QToolButton(GroupBox1);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setCheckable(true);
  SpeedButton1->setFocusPolicy(Qt::StrongFocus);
  auto* threshold = new QHBoxLayout(GroupBox1);
  threshold->addWidget(Label1);
  threshold->addWidget(Edit1, 1);
  threshold->addWidget(SpeedButton1);

  const DialogButtons okCancel = addDialogButtons(this);
  btnOK = okCancel.ok;
  btnCancel = okCancel.cancel;
  QHBoxLayout* buttons = okCancel.row;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addWidget(GroupBox1);
  layout->addStretch();
  layout->addLayout(buttons);

  connect(RadioGroup1, &RadioGroup::clicked, this, [this] { RadioGroup1Click(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Also run here, not only on show, so texts and enabled states are already right before the
  // first showEvent.
  FormShow();
}

void TfrmConvertBW::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfrmConvertBW::FormShow() {
  setWindowTitle(TranslateText("Convert to Black and White"));
  RadioGroup1->setTexts(TranslateText(" Dithering "), {TranslateText("Threshold"), TranslateText("Ordered")});
  GroupBox1->setTitle(TranslateText(" Threshold Options"));
  Label1->setText(TranslateText("Threshold:"));
  SpeedButton1->setText(TranslateText("Auto"));
  btnOK->setText(TranslateText("OK"));
  btnCancel->setText(TranslateText("Cancel"));
  // Reapplies the enabled states from the buttons as they stand, so a dialog shown again matches
  // the choices left in it.
  RadioGroup1Click();
}

void TfrmConvertBW::RadioGroup1Click() {
  // The threshold options matter only for threshold dithering. SpeedButton1Click then makes the
  // edit follow the Auto button.
  GroupBox1->setEnabled(!ordered());
  SpeedButton1Click();
}

void TfrmConvertBW::SpeedButton1Click() {
  const bool automatic = SpeedButton1->isChecked();
  Label1->setEnabled(!automatic);
  Edit1->setEnabled(!automatic);
}

bool TfrmConvertBW::ordered() const { return RadioGroup1->itemIndex() == 1; }

int TfrmConvertBW::threshold() const {
  // -1 tells the caller to find the threshold automatically, whatever the edit holds.
  if (SpeedButton1->isChecked()) return -1;
  bool number = false;
  const int value = Edit1->text().trimmed().toInt(&number);
  // Surrounding spaces are ignored, and text that is not a whole number, such as "" or "12a",
  // yields 0.
  return number ? value : 0;
}

}  // namespace lumo
