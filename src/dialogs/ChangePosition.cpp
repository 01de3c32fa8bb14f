/*
 * Builds the dialog in code as a grid of two labelled edits, each starting at "0", above an
 * OK/Cancel row. Every text change re-runs EditsHaveCorrectNumericValues to enable OK. FormShow
 * must run before showing to reset Tag and translate the texts. OK sets Tag to 1 before accepting,
 * and the caller reads Tag, edtX and edtY afterwards.
 */
#include "dialogs/ChangePosition.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/DialogButtons.h"
#include "settings/Translation.h"

namespace lumo {

TfrmChangePosition::TfrmChangePosition(QWidget* parent) : QDialog(parent) {
  setObjectName("frmChangePosition");
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* grid = new QGridLayout(this);
  // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  lblX = new QLabel(this);
  lblY = new QLabel(this);
  edtX = new QLineEdit(QStringLiteral("0"), this);
  edtX->setObjectName("edtX");
  edtY = new QLineEdit(QStringLiteral("0"), this);
  edtY->setObjectName("edtY");
  // With a buddy, the label's mnemonic moves focus to its edit.
  lblX->setBuddy(edtX);
  lblY->setBuddy(edtY);
  const DialogButtons buttons = addDialogButtons(this);
  Button1 = buttons.ok;
  Button1->setObjectName("Button1");
  Button2 = buttons.cancel;
  Button2->setObjectName("Button2");
  grid->addWidget(lblX, 0, 0);
  grid->addWidget(edtX, 0, 1);
  grid->addWidget(lblY, 1, 0);
  grid->addWidget(edtY, 1, 1);
  grid->addLayout(buttons.row, 2, 0, 1, 2);
  connect(edtX, &QLineEdit::textChanged, this, &TfrmChangePosition::edtXChange);
  connect(edtY, &QLineEdit::textChanged, this, &TfrmChangePosition::edtYChange);
  connect(Button1, &QPushButton::clicked, this, &TfrmChangePosition::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmChangePosition::Button2Click);
}

bool TfrmChangePosition::EditsHaveCorrectNumericValues() const {
  for (const QLineEdit* edit : {edtX, edtY}) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return false;
    // Trimming comes first, so " -12 " passes while "1.5" and "" fail. The ASCII check rejects
    // digits from other scripts, which isDigit accepts.
    for (const QChar c : text)
      if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'+') return false;
  }
  return true;
}

void TfrmChangePosition::edtXChange() { Button1->setEnabled(EditsHaveCorrectNumericValues()); }
void TfrmChangePosition::edtYChange() { Button1->setEnabled(EditsHaveCorrectNumericValues()); }

void TfrmChangePosition::FormShow() {
  // The reset stops an OK from an earlier showing from carrying over.
  Tag = 0;
  setWindowTitle(TranslateText("Change Position"));
  lblX->setText(TranslateText("X:"));
  lblY->setText(TranslateText("Y:"));
  Button1->setText(TranslateText("OK"));
  Button2->setText(TranslateText("Cancel"));
  // The edits may have been filled before showing, so OK's state is computed here rather than
  // waiting for a text change.
  Button1->setEnabled(EditsHaveCorrectNumericValues());
}

void TfrmChangePosition::Button1Click() {
  Tag = 1;
  accept();
}

}  // namespace lumo
