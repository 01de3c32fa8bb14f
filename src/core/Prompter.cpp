/*
 * Puts the program's questions to the user through Qt's standard dialogs, each parented to the
 * active window, and routes them through one replaceable prompter. prompter() returns the instance
 * that setPrompter() installed, or else a static one of its own, and the free functions
 * ShowTranslatedMessage and ShowPlainMessage go through it. makeTranslatedMessageBox tags every
 * button it adds with its MessageButton bit, and message() reads that bit back to form its answer.
 * askColor hands over to ColorSelectorDialog() whenever one is installed.
 */
#include "core/Prompter.h"

#include <memory>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "settings/Translation.h"

namespace lumo {
namespace {

// A function-local static keeps a null start value before any other code runs. It is returned by
// reference so that setPrompter can write into it, and null means the program's own prompter.
Prompter*& replacement() {
  static Prompter* value = nullptr;
  return value;
}

struct ButtonText {
  MessageButton button;
  QMessageBox::ButtonRole role;
  const char* key;
};
// The order of this table is the order in which the buttons are added. mbYesToAll shares the Yes
// role with mbYes.
constexpr ButtonText kButtons[] = {
    {mbYes, QMessageBox::YesRole, "Yes"},
    {mbNo, QMessageBox::NoRole, "No"},
    {mbOK, QMessageBox::AcceptRole, "OK"},
    {mbCancel, QMessageBox::RejectRole, "Cancel"},
    {mbYesToAll, QMessageBox::YesRole, "Yes to All"},
};

// Confirmation leaves the switch and gets the "Confirm" caption, as does any value not listed.
QString captionOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return TranslateText("Warning");
    case MessageKind::Error: return TranslateText("Error");
    case MessageKind::Information: return TranslateText("Information");
    case MessageKind::Confirmation: break;
  }
  return TranslateText("Confirm");
}

QMessageBox::Icon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: break;
  }
  return QMessageBox::Question;
}

}  // namespace

// One button is added for each bit of `buttons` found in kButtons. For example, mbYes|mbNo (12)
// adds Yes and then No, and bits not in the table add nothing. message() holds the returned box in
// a unique_ptr, so it is deleted on return.
QMessageBox* makeTranslatedMessageBox(const QString& text, MessageKind kind, int buttons, QWidget* parent) {
  auto* box = new QMessageBox(iconOf(kind), captionOf(kind), text, QMessageBox::NoButton, parent);
  for (const ButtonText& b : kButtons) {
    if (!(buttons & b.button)) continue;
    QPushButton* button = box->addButton(TranslateText(b.key), b.role);
    // message() reads this property after exec() to learn which bit was pressed.
    button->setProperty("lumoButton", int(b.button));
  }
  return box;
}

int Prompter::message(const QString& text, MessageKind kind, int buttons, int /*helpContext*/) {
  // The desktop has no help contexts: the parameter is kept for the callers' sake.
  std::unique_ptr<QMessageBox> box(makeTranslatedMessageBox(text, kind, buttons, QApplication::activeWindow()));
  box->exec();
  if (const auto* clicked = box->clickedButton()) return clicked->property("lumoButton").toInt();
  // No button was clicked, so the box was closed another way. With OK as its only button (1) the
  // answer is mbOK; anything else, such as mbOK|mbCancel (3), gives mbCancel.
  return buttons == mbOK ? mbOK : mbCancel;
}

void Prompter::plainMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

QString Prompter::saveFileName(const QString& caption, const QString& start, const QString& filter,
                               QString* chosenFilter, bool confirmOverwrite) {
  // Qt asks before overwriting by default, so the flag is set only to skip that question.
  const QFileDialog::Options options = confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, start, filter, chosenFilter, options);
}

QStringList Prompter::openFileNames(const QString& caption, const QString& start, const QString& filter) {
  return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, start, filter);
}

QString Prompter::folderName(const QString& caption, const QString& start) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
}

// Running a dialog is a virtual step so that a replacement prompter can answer it without showing
// it.
int Prompter::execDialog(QDialog& dialog) { return dialog.exec(); }

std::optional<QString> Prompter::inputText(const QString& caption, const QString& prompt, const QString& value) {
  bool ok = false;
  // `ok` is false when the dialog is cancelled, and an accepted empty text still counts as an
  // answer.
  QString typed = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
  if (!ok) return std::nullopt;
  return typed;
}

std::optional<TColor> Prompter::askColor(TColor current) {
  // An installed selector takes precedence over Qt's colour dialog.
  if (ColorSelectorDialog()) return ColorSelectorDialog()(current);
  const QColor start = current <= clWhite ? QColor(colorRed(current), colorGreen(current), colorBlue(current))
                                           : QColor(Qt::black);  // a system colour has no value of its own
  // Qt returns an invalid colour when the dialog is cancelled.
  const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
  if (!chosen.isValid()) return std::nullopt;
  return rgbColor(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
}

std::function<std::optional<TColor>(TColor current)>& ColorSelectorDialog() {
  static std::function<std::optional<TColor>(TColor)> dialog;
  return dialog;
}

// The own prompter is built on first use and lives for the whole program; a replacement is not
// owned here.
Prompter& prompter() {
  static Prompter own;
  return replacement() ? *replacement() : own;
}

void setPrompter(Prompter* p) { replacement() = p; }

int ShowTranslatedMessage(const QString& text, MessageKind kind, int buttons, int helpContext) {
  return prompter().message(text, kind, buttons, helpContext);
}

void ShowPlainMessage(const QString& text) { prompter().plainMessage(text); }

// Turns caption/pattern pairs into Qt's form. For example, "Images|*.png|All|*.*" becomes "Images
// (*.png);;All (*.*)". An unpaired last part is dropped, and an empty input gives an empty string.
QString fileDialogFilter(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split('|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) entries << parts[i] + " (" + parts[i + 1] + ")";
  return entries.join(";;");
}

}  // namespace lumo
