/*
 * Builds the resize dialog from its widgets and keeps the two size edits linked through their
 * textChanged handlers. fSizeChanging stops one edit's update from feeding back into the other.
 * setOriginalSize must come before showing the dialog, because the proportions use OrgWidth and
 * OrgHeight. done checks the typed size on OK and keeps the dialog open when the size is refused.
 */
#include "commands/ResizeImage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/Prompter.h"
#include "core/ImageLimits.h"
#include "settings/Translation.h"
#include "core/DialogButtons.h"

namespace lumo {
namespace {

// A side as typed; what is not a whole number counts as 0.
qint64 typedSide(const QLineEdit* edit) {
  // Surrounding spaces are ignored, while empty text or text like "12a" fails to convert and so
  // gives 0.
  bool ok = false;
  const qint64 value = edit->text().trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

// The side in the picture's proportions to `other` typed for the other side: original x
// other / otherOriginal, halves rounded to the even neighbour (kept within what a
// number of the edit can hold).
QString proportional(qint64 other, int original, int otherOriginal) {
  // For a 600 × 400 picture, typing a width of 300 gives 400 × 300 / 600 = 200 for the height. The
  // clamp keeps a huge typed number within what qint64 holds, and callers ensure otherOriginal is
  // above 0.
  const double side = std::clamp(double(original) * double(other) / otherOriginal, -1e15, 1e15);
  return QString::number(qint64(std::nearbyint(side)));
}

}  // namespace

TfrmResize::TfrmResize(QWidget* parent) : QDialog(parent) {
  setObjectName("frmResize");
  auto* grid = new QGridLayout(this);
  lblWidth = new QLabel(this);
  edtWidth = new QLineEdit(this);
  edtWidth->setObjectName("edtWidth");
  lblHeight = new QLabel(this);
  edtHeight = new QLineEdit(this);
  edtHeight->setObjectName("edtHeight");
  chkAspectRatio = new QCheckBox(this);
  chkAspectRatio->setObjectName("chkAspectRatio");
  // Starts checked, so the edits are linked until the user unchecks the box.
  chkAspectRatio->setChecked(true);
  const DialogButtons okCancel = addDialogButtons(this);
  btnOK = okCancel.ok;
  btnCancel = okCancel.cancel;
  QHBoxLayout* buttons = okCancel.row;
  lblWidth->setBuddy(edtWidth);
  lblHeight->setBuddy(edtHeight);
  grid->addWidget(lblWidth, 0, 0);
  grid->addWidget(edtWidth, 0, 1);
  grid->addWidget(lblHeight, 1, 0);
  grid->addWidget(edtHeight, 1, 1);
  grid->addWidget(chkAspectRatio, 2, 1);
  grid->addLayout(buttons, 3, 0, 1, 2);
  connect(edtWidth, &QLineEdit::textChanged, this, [this] { edtWidthChange(); });
  connect(edtHeight, &QLineEdit::textChanged, this, [this] { edtHeightChange(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The texts are set here once, and setOriginalSize sets them again on each use.
  translate();
}

void TfrmResize::translate() {
  setWindowTitle(TranslateText("Resize"));
  lblWidth->setText(TranslateText("Width (pixels):"));
  lblHeight->setText(TranslateText("Height (pixels):"));
  chkAspectRatio->setText(TranslateText("Aspect Ratio"));
  btnOK->setText(TranslateText("OK"));
  btnCancel->setText(TranslateText("Cancel"));
}

void TfrmResize::setOriginalSize(int width, int height) {
  translate();
  OrgWidth = width;
  OrgHeight = height;
  // Both edits are filled with the original size, and this flag stops the first setText from
  // recomputing the second.
  fSizeChanging = true;
  edtWidth->setText(QString::number(width));
  edtHeight->setText(QString::number(height));
  fSizeChanging = false;
  edtWidth->setFocus();
  edtWidth->selectAll();
}

void TfrmResize::edtWidthChange() {
  // Returns on a change made by the other handler, when the box is unchecked, or when OrgWidth
  // would divide by zero.
  if (fSizeChanging || !chkAspectRatio->isChecked() || OrgWidth <= 0) return;
  fSizeChanging = true;
  edtHeight->setText(proportional(typedSide(edtWidth), OrgHeight, OrgWidth));
  fSizeChanging = false;
}

void TfrmResize::edtHeightChange() {
  // Same guards as the width handler, with OrgHeight as the divisor.
  if (fSizeChanging || !chkAspectRatio->isChecked() || OrgHeight <= 0) return;
  fSizeChanging = true;
  edtWidth->setText(proportional(typedSide(edtHeight), OrgWidth, OrgHeight));
  fSizeChanging = false;
}

// The cast cannot lose value after an accepted done, which keeps both sides within
// kMaxNewImageSide.
int TfrmResize::newWidth() const { return int(typedSide(edtWidth)); }
int TfrmResize::newHeight() const { return int(typedSide(edtHeight)); }

void TfrmResize::done(int result) {
  // Only OK is checked, and Cancel always closes the dialog.
  if (result == Accepted) {
    const qint64 width = typedSide(edtWidth), height = typedSide(edtHeight);
    if (width < 1 || height < 1 || width > kMaxNewImageSide || height > kMaxNewImageSide) {
      ShowTranslatedMessage(formatText(TranslateText("Width and height must be whole numbers from 1 to %s."),
                                       {QString::number(kMaxNewImageSide)}),
                            MessageKind::Error, mbOK);
      // Returning without calling QDialog::done keeps the dialog open for correction.
      return;
    }
    // Both sides are already within kMaxNewImageSide, so the qint64 product is checked against the
    // pixel limit.
    if (width * height > kMaxNewImagePixels) {
      ShowTranslatedMessage(formatText(TranslateText("An image of %s x %s pixels is too large."),
                                       {QString::number(width), QString::number(height)}),
                            MessageKind::Error, mbOK);
      return;
    }
  }
  QDialog::done(result);
}

}  // namespace lumo
