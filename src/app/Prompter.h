#pragma once
// Every question and message the program puts to the user goes through one prompter, so
// that tests answer them without a person. The program's own is the desktop's dialogs.
#include <QString>
#include <optional>

class QMessageBox;
class QWidget;

namespace lumo {

enum class MessageKind { Warning, Error, Information, Confirmation };
// The buttons of a message box and the answer it returns.
enum MessageButton : int { mbNone = 0, mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // The program's message box: `text` is translated already; returns the button pressed
  // (mbCancel when the box is closed otherwise, or mbOK when OK is its only button).
  virtual int message(const QString& text, MessageKind kind, int buttons, int helpContext);
  // A plain message with one OK button, captioned with the application's title.
  virtual void plainMessage(const QString& text);
  // The standard input box: the text typed, or nothing when cancelled.
  virtual std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value);
};

// The prompter in use; tests replace it (and pass nullptr to restore the program's own).
Prompter& prompter();
void setPrompter(Prompter* replacement);

// The message box that message() shows: translated caption and button texts.
QMessageBox* makeTranslatedMessageBox(const QString& text, MessageKind kind, int buttons, QWidget* parent);

// The program's one message box (through the prompter).
int ShowTranslatedMessage(const QString& text, MessageKind kind, int buttons, int helpContext = 0);
void ShowPlainMessage(const QString& text);

}  // namespace lumo
