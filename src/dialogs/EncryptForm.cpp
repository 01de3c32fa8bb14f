/*
 * Builds the password dialog: a prompt, a masked edit, OK and Cancel, and a bold red warning below
 * the buttons. Before each showing the caller runs prepareEncrypt or prepareDecrypt. These set the
 * texts, show or hide the warning and fix the dialog's size to its content at one width. Each
 * showing clears the edit and resets Tag. OK sets Tag to 1 only for a non-blank password, and
 * takePassword then reads and empties the edit.
 */
#include "dialogs/EncryptForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "settings/Translation.h"

namespace lumo {

namespace {
// The dialog's fixed width in pixels, and the width the wrapped warning's height is computed for.
constexpr int kWidth = 374;
}

TFormEncrypt::TFormEncrypt(QWidget* parent) : QDialog(parent) {
  setObjectName("FormEncrypt");
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setEchoMode(QLineEdit::Password);
  // Character code 42 is the asterisk, used as the mask instead of the platform's default.
  Edit1->setStyleSheet("lineedit-password-character: 42;");  // "*"
  // The buddy lets a mnemonic in the label's text move focus to the edit.
  Label1->setBuddy(Edit1);
  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  // As the default button, OK is triggered by Enter in the edit and runs the same blank-password
  // check.
  Button1->setDefault(true);  // Enter
  Button2 = new QPushButton(this);
  Button2->setObjectName("Button2");
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  Label2->setWordWrap(true);
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);
  Label2->setStyleSheet("color: red;");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(15, 12, 15, 15);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addLayout(buttons);
  // The warning is the last row, so hiding it for decrypting leaves the buttons as the bottom of
  // the dialog.
  layout->addWidget(Label2);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFormEncrypt::prepareEncrypt() {
  setWindowTitle(TranslateText("Encrypt Image"));
  Label1->setText(TranslateText("Specify a password:"));
  Label2->setText(TranslateText("Warning: if you will export the image, please choose a lossless format and in full "
                                "rgb color spaces (no palette).") +
                  ' ' +
                  TranslateText("If you use a lossy format such as JPEG, or a limited color format, such as GIF, you "
                                "will not be able to decrypt the image."));
  Label2->show();
  fitHeight();
}

void TFormEncrypt::prepareDecrypt() {
  setWindowTitle(TranslateText("Decrypt Image"));
  Label1->setText(TranslateText("Specify a password:"));
  Label2->hide();
  fitHeight();
}

void TFormEncrypt::fitHeight() {
  // The dialog ends 15 pixels below its last control: the warning, or the buttons.
  layout()->activate();
  // The word-wrapped warning makes the layout report a height for a width, so the height is
  // computed for exactly kWidth; setFixedSize also stops the user from resizing.
  setFixedSize(kWidth, layout()->hasHeightForWidth() ? layout()->heightForWidth(kWidth) : layout()->sizeHint().height());
}

QString TFormEncrypt::takePassword() {
  const QString password = Edit1->text();
  Edit1->clear();
  return password;
}

void TFormEncrypt::showEvent(QShowEvent* event) {
  // FormShow runs before the base event, so the cleared edit and the texts are in place when the
  // dialog appears; focus is given after it is shown.
  FormShow();
  QDialog::showEvent(event);
  FormActivate();
}

void TFormEncrypt::FormShow() {
  Edit1->clear();
  Button1->setText(TranslateText("OK"));
  Button2->setText(TranslateText("Cancel"));
  Edit1->setAccessibleName(Label1->text());
  // Reset here, so a dialog closed by Escape or its close box counts as not confirmed.
  Tag = 0;
}

void TFormEncrypt::FormActivate() { Edit1->setFocus(); }

void TFormEncrypt::Button1Click() {
  // A password made only of spaces is refused, though takePassword keeps the spaces of an accepted
  // one.
  if (Edit1->text().trimmed().isEmpty()) {
    ShowTranslatedMessage(TranslateText("Please specify a password!"), MessageKind::Warning, mbOK);
    Edit1->setFocus();
    return;
  }
  Tag = 1;
  accept();
}

void TFormEncrypt::Button2Click() {
  Tag = 0;
  reject();
}

}  // namespace lumo
