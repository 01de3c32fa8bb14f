#pragma once
// Every question and message the program puts to the user goes through one prompter, so
// that tests answer them without a person. The program's own is the desktop's dialogs.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "engine/layers/LayerTypes.h"

class QDialog;
class QMessageBox;
class QWidget;

namespace lumo {

enum class MessageKind { Warning, Error, Information, Confirmation };
// The buttons of a message box and the answer it returns.
enum MessageButton : int { mbNone = 0, mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbYesToAll = 16 };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // The program's message box: `text` is translated already; returns the button pressed
  // (mbCancel when the box is closed otherwise, or mbOK when OK is its only button).
  virtual int message(const QString& text, MessageKind kind, int buttons, int helpContext);
  // A plain message with one OK button, captioned with the application's title.
  virtual void plainMessage(const QString& text);
  // The save dialog: `start` is the folder, or a folder and proposed name; `filter` is in
  // Qt's "Name (*.ext);;..." form and `chosenFilter`, when given, selects the entry shown
  // first and receives the one chosen. Returns the chosen path, empty when cancelled.
  // With `confirmOverwrite` off an existing file is taken without a question.
  virtual QString saveFileName(const QString& caption, const QString& start, const QString& filter,
                               QString* chosenFilter, bool confirmOverwrite = true);
  // The open dialog for several files: `start` is the folder, `filter` as for
  // saveFileName. Returns the chosen files in the dialog's order, none when cancelled.
  virtual QStringList openFileNames(const QString& caption, const QString& start, const QString& filter);
  // The folder dialog, starting in `start`. Returns the chosen folder, empty when cancelled.
  virtual QString folderName(const QString& caption, const QString& start);
  // Runs one of the program's own dialogs modally and returns its result
  // (QDialog::Accepted or Rejected).
  virtual int execDialog(QDialog& dialog);
  // The standard input box: the text typed, or nothing when cancelled.
  virtual std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value);
  // A colour chosen by the user, starting from `current` (0x00BBGGRR); nothing when
  // cancelled. The program's colour selector (ColorSelectorDialog), or the desktop's
  // colour dialog while none is set.
  virtual std::optional<TColor> askColor(TColor current);
};

// A filter of the "Caption|*.ext|Caption|*.ext" form as the file dialogs take it.
QString fileDialogFilter(const QString& pipeFilter);

// The program's colour selector, which the window sets up; empty until then.
std::function<std::optional<TColor>(TColor current)>& ColorSelectorDialog();

// The prompter in use; tests replace it (and pass nullptr to restore the program's own).
Prompter& prompter();
void setPrompter(Prompter* replacement);

// The message box that message() shows: translated caption and button texts.
QMessageBox* makeTranslatedMessageBox(const QString& text, MessageKind kind, int buttons, QWidget* parent);

// The program's one message box (through the prompter).
int ShowTranslatedMessage(const QString& text, MessageKind kind, int buttons, int helpContext = 0);
void ShowPlainMessage(const QString& text);

}  // namespace lumo
