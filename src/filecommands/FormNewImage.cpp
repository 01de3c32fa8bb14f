/*
 * Builds and runs the new-image dialog: a title field, width and height text fields, a body choice
 * of transparent, white or a custom colour, and a colour button painted with that colour.
 * setValues translates the labels and fills every control before each showing, and the caller
 * reads the raw texts and checks them itself. The colour button is enabled only while the third
 * body entry is chosen, and customColor_ changes only when the colour prompt returns a value.
 */
#include "filecommands/FormNewImage.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Prompter.h"
#include "engine/render/VectorPaint.h"
#include "settings/Translation.h"
#include "core/DialogButtons.h"

namespace lumo {

TFormNewImage::TFormNewImage(QWidget* parent) : QDialog(parent) {
  setObjectName("FormNewImage");
  auto* grid = new QGridLayout(this);
  lblTitle = new QLabel(this);
  edtTitle = new QLineEdit(this);
  edtTitle->setObjectName("edtTitle");
  lblSize = new QLabel(this);
  edtWidth = new QLineEdit(this);
  edtWidth->setObjectName("edtWidth");
  edtHeight = new QLineEdit(this);
  edtHeight->setObjectName("edtHeight");
  auto* size = new QHBoxLayout;
  size->addWidget(edtWidth);
  size->addWidget(new QLabel(QStringLiteral("\u00d7"), this));
  size->addWidget(edtHeight);
  lblBody = new QLabel(this);
  cbBody = new QComboBox(this);
  cbBody->setObjectName("cbBody");
  btnColor = new QPushButton(this);
  btnColor->setObjectName("btnColor");
  btnColor->setFixedWidth(40);
  auto* body = new QHBoxLayout;
  body->addWidget(cbBody, 1);
  body->addWidget(btnColor);
  const DialogButtons okCancel = addDialogButtons(this);
  btnOK = okCancel.ok;
  btnCancel = okCancel.cancel;
  QHBoxLayout* buttons = okCancel.row;
  grid->addWidget(lblTitle, 0, 0);
  grid->addWidget(edtTitle, 0, 1);
  grid->addWidget(lblSize, 1, 0);
  grid->addLayout(size, 1, 1);
  grid->addWidget(lblBody, 2, 0);
  grid->addLayout(body, 2, 1);
  grid->addLayout(buttons, 3, 0, 1, 2);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // setValues calls cbBodyChange itself, because setting an unchanged index emits no signal.
  connect(cbBody, &QComboBox::currentIndexChanged, this, [this] { cbBodyChange(); });
  connect(btnColor, &QPushButton::clicked, this, [this] { btnColorClick(); });
  translate();
}

void TFormNewImage::translate() {
  setWindowTitle(TranslateText("Create New Image"));
  lblTitle->setText(TranslateText("Title:"));
  lblSize->setText(TranslateText("Size:"));
  lblBody->setText(TranslateText("Body:"));
  lblTitle->setBuddy(edtTitle);
  lblBody->setBuddy(cbBody);
  edtWidth->setAccessibleName(TranslateText("Width"));
  edtHeight->setAccessibleName(TranslateText("Height"));
  btnColor->setAccessibleName(TranslateText("Custom Color"));
  // The combo is refilled on each translation with its index kept; on the first call it is empty,
  // -1 becomes 0, and the blocker keeps the clear and refill from calling cbBodyChange.
  const int body = std::max(0, cbBody->currentIndex());
  const QSignalBlocker quiet(cbBody);
  cbBody->clear();
  cbBody->addItems({TranslateText("Transparent"), TranslateText("White"), TranslateText("Custom Color")});
  cbBody->setCurrentIndex(body);
  btnOK->setText(TranslateText("OK"));
  btnCancel->setText(TranslateText("Cancel"));
}

void TFormNewImage::setValues(const QString& title, int width, int height, int bodyType, TColor customColor) {
  translate();
  edtTitle->setText(title);
  edtWidth->setText(QString::number(width));
  edtHeight->setText(QString::number(height));
  customColor_ = customColor;
  // Out-of-range body types are clamped: 7 shows the custom colour entry, -3 shows Transparent.
  cbBody->setCurrentIndex(std::clamp(bodyType, 0, 2));
  cbBodyChange();
  showColor();
  edtTitle->setFocus();
}

QString TFormNewImage::title() const { return edtTitle->text(); }
QString TFormNewImage::widthText() const { return edtWidth->text(); }
QString TFormNewImage::heightText() const { return edtHeight->text(); }
int TFormNewImage::bodyType() const { return cbBody->currentIndex(); }

void TFormNewImage::cbBodyChange() { btnColor->setEnabled(cbBody->currentIndex() == 2); }

void TFormNewImage::btnColorClick() {
  // A cancelled prompt leaves the colour and button as they were.
  if (const std::optional<TColor> chosen = prompter().askColor(customColor_)) {
    customColor_ = *chosen;
    showColor();
  }
}

void TFormNewImage::showColor() {
  // The button's background is set from the colour's QColor name, a "#rrggbb" string.
  btnColor->setStyleSheet(QStringLiteral("background-color: %1;").arg(vector::toQColor(customColor_).name()));
}

}  // namespace lumo
