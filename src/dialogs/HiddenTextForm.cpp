/*
 * Converts between the memo's text and the bytes hidden in layer 0, and hosts the dialog that
 * reads, writes and measures them. Each showing clears the memo and shows how many bytes layer 0
 * can hide. Read decodes what readHiddenData finds into the memo. Write encodes the memo, refuses
 * text larger than the space, and writes the bytes through the subject's changePixels as one
 * history step. The two helpers undo each other's line layout: the memo "a\nb" becomes
 * "a\r\nb\r\n" and reads back as "a\nb".
 */
#include "dialogs/HiddenTextForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Prompter.h"
#include "engine/effects/HiddenData.h"
#include "engine/text/AnsiText.h"
#include "settings/Translation.h"

namespace lumo {

QByteArray hiddenTextBytes(const QString& memoText) {
  // An empty memo gives no bytes at all, not a lone CR LF.
  if (memoText.isEmpty()) return {};
  QStringList lines = memoText.split('\n');
  // For example, "a\nb\n" splits into "a", "b" and ""; the empty tail is dropped, so it gives the
  // same bytes as "a\nb".
  if (lines.size() > 1 && lines.back().isEmpty()) lines.pop_back();  // the memo's last line break
  // The appended CR LF ends the last line too, which memoTextOfHiddenBytes removes again.
  return text::ansiOrUtf8(lines.join("\r\n") + "\r\n", true);
}

QString memoTextOfHiddenBytes(const QByteArray& bytes) {
  QString text = text::decodeAnsiOrMarked(bytes);
  text.replace("\r\n", "\n");
  // Only one trailing break is removed: the one hiddenTextBytes adds after the last line.
  if (text.endsWith('\n')) text.chop(1);
  return text;
}

TfrmHiddenText::TfrmHiddenText(HiddenTextSubject subject, QWidget* parent)
    : QDialog(parent), subject_(std::move(subject)) {
  setObjectName("frmHiddenText");
  resize(401, 293);
  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  // With auto-default off, a focused button does not become the default, so Enter does not trigger
  // Read or Write.
  Button1->setAutoDefault(false);
  Button2 = new QPushButton(this);
  Button2->setObjectName("Button2");
  Button2->setAutoDefault(false);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  // Tab moves focus out of the memo instead of inserting a tab character.
  Memo1->setTabChangesFocus(true);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setStyleSheet("color: red;");
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  Label3 = new QLabel(this);
  Label3->setObjectName("Label3");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addStretch();
  auto* space = new QHBoxLayout;
  space->addWidget(Label2);
  space->addWidget(Label3);
  space->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(buttons);
  layout->addWidget(Memo1, 1);
  layout->addLayout(space);
  layout->addWidget(Label1);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TfrmHiddenText::showEvent(QShowEvent* event) {
  FormShow();
  FormActivate();
  // Here FormActivate runs before the base event as well, so the space label is filled before the
  // dialog appears.
  QDialog::showEvent(event);
}

void TfrmHiddenText::FormShow() {
  setWindowTitle(TranslateText("Hidden Text"));
  Button1->setText(TranslateText("Read"));
  Button2->setText(TranslateText("Write"));
  Label2->setText(TranslateText("Hidden text space:"));
  Label1->setText(TranslateText("Note: if you save in Jpeg format or subsample colors hidden text will be lost."));
  Memo1->setAccessibleName(TranslateText("Hidden Text"));
}

void TfrmHiddenText::FormActivate() {
  Memo1->clear();
  // The space is computed again from the current pixels each time the dialog is shown.
  Label3->setText(QString::number(hiddenDataSpace(subject_.picture())));
  Memo1->setFocus();
}

void TfrmHiddenText::Button1Click() {
  Memo1->clear();
  // When nothing hidden is found, the memo stays empty.
  if (const auto data = readHiddenData(subject_.picture())) Memo1->setPlainText(memoTextOfHiddenBytes(*data));
}

void TfrmHiddenText::Button2Click() {
  const QByteArray data = hiddenTextBytes(Memo1->toPlainText());
  const size_t space = hiddenDataSpace(subject_.picture());
  // For example, 120 bytes of text and 100 bytes of space bring up the warning, and nothing is
  // written.
  if (size_t(data.size()) > space) {
    ShowTranslatedMessage(formatText(TranslateText("The text takes %s bytes, but this image can hide only %s bytes."),
                                     {QString::number(data.size()), QString::number(space)}),
                          MessageKind::Warning, mbOK);
    return;
  }
  // The bytes are captured by value, so the step writes exactly the bytes that were measured
  // against the space.
  subject_.changePixels(TranslateText("Hidden Text"), [data](Bitmap& layer) { writeHiddenData(layer, data); });
}

}  // namespace lumo
