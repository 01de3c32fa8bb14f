#pragma once
// Answers the dialogs' questions from a queue (Cancel when it runs dry) and keeps what
// they asked; the program's own dialogs go to `onDialog`.
#include <deque>
#include <functional>

#include <QDialog>
#include <QStringList>

#include "core/Prompter.h"

namespace lumo {

class DialogPrompter : public Prompter {
 public:
  DialogPrompter() { setPrompter(this); }
  ~DialogPrompter() override { setPrompter(nullptr); }

  int message(const QString& text, MessageKind, int buttons, int) override {
    messages << text;
    buttonSets << buttons;
    if (answers.empty()) return (buttons & mbCancel) ? mbCancel : mbOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int execDialog(QDialog& dialog) override {
    ++dialogs;
    return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
  }

  QStringList messages;
  QList<int> buttonSets;
  std::deque<int> answers;
  int dialogs = 0;
  std::function<int(QDialog&)> onDialog;
};

}  // namespace lumo
