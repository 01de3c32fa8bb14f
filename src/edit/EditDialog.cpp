/*
 * Builds the shared frame of the fill and border dialogs. The constructor makes the type list and
 * the OK and Cancel buttons, a subclass adds its own controls to a grid and then calls
 * finishLayout, and addNumber registers each numeric box so that OK can bring it into range. On
 * each showing Tag goes back to 0 and the subclass refills its lists in FormShow before the texts
 * are translated. Only OK sets Tag to 1 before accepting.
 */
#include "edit/EditDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/Translation.h"
#include "tools/FormTrackBar.h"
#include "tools/NumericEdit.h"
#include "tools/PageTexts.h"

namespace lumo {

EditDialog::EditDialog(Workspace& workspace, QWidget* parent, const char* name, const char* caption)
    : QDialog(parent), workspace_(workspace) {
  setObjectName(name);
  // The untranslated caption is kept as a property so that showEvent can translate it anew on each
  // showing.
  setProperty("caption", QString::fromUtf8(caption));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  setAccessibleKey(ComboBox1, "Type:");
  btnFinish1 = captioned(new QPushButton(this), "OK");
  btnFinish1->setObjectName("btnFinish1");
  btnFinish1->setDefault(true);
  Button1 = captioned(new QPushButton(this), "Cancel");
  Button1->setObjectName("Button1");
  connect(btnFinish1, &QPushButton::clicked, this, &EditDialog::btnFinish1Click);
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void EditDialog::finishLayout(QGridLayout* content) {
  auto* typeLabel = captioned(new QLabel(this), "Type:");
  typeLabel->setBuddy(ComboBox1);
  content->addWidget(typeLabel, 0, 0);
  content->addWidget(ComboBox1, 0, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnFinish1);
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(content);
  layout->addStretch();
  layout->addLayout(buttons);
}

NumericEdit* EditDialog::addNumber(QGridLayout* grid, int line, const NumericEditRow& row) {
  NumericEdit* edit = addNumericEdit(grid, line, row, workspace_);
  // On every change of its text, the box is passed with its accepted bounds to ValueIsValid, so it
  // is checked while the user types.
  connect(edit, &QLineEdit::textChanged, edit, [edit] { ValueIsValid(edit, edit->acceptedMin(), edit->acceptedMax()); });
  numbers_.push_back(edit);
  return edit;
}

void EditDialog::showEvent(QShowEvent* event) {
  // Resetting Tag to 0 makes closing by Cancel, by Escape or by the window frame read as
  // cancelled.
  Tag = 0;
  setWindowTitle(TranslateText(property("caption").toString()));
  FormShow();
  // FormShow runs first, so the lists it refills are in place when the texts are translated.
  translateTexts(this);
  QDialog::showEvent(event);
}

void EditDialog::btnFinish1Click() {
  // A number still out of range takes its bound, as leaving its box would give it.
  for (NumericEdit* edit : numbers_) NumericEditExit(edit);
  Tag = 1;
  accept();
}

std::optional<int> EditDialog::numberIn(NumericEdit* edit) {
  bool ok = false;
  // Surrounding blanks are allowed, so " 42 " gives 42. "4x" or an empty box shows the error and
  // gives none.
  const int value = edit->text().trimmed().toInt(&ok);
  if (!ok) {
    ShowIntegerConversionError(edit->text());
    return std::nullopt;
  }
  return value;
}

}  // namespace lumo
