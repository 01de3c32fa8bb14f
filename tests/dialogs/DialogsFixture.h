#pragma once
// The dialogs on their own: a prompter that answers from queues and keeps what was
// asked, and a colours folder of the test's own.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include "core/Prompter.h"

namespace lumo {

class QueuePrompter : public Prompter {
 public:
  int message(const QString& text, MessageKind kind, int buttons, int helpContext) override;
  std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value) override;
  int execDialog(QDialog& dialog) override;

  std::deque<int> answers;                   // message boxes (Cancel when it runs dry)
  std::deque<std::optional<QString>> texts;  // input boxes (cancelled when it runs dry)
  std::deque<std::function<int(QDialog&)>> dialogs;  // the program's dialogs (rejected when it runs dry)
  QStringList messages, inputs;              // the texts of message boxes; captions and values of input boxes
};

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The colours folder with the files `name`.pal holding `bytes`.
  QString colors() const { return root_.path() + "/colors"; }
  void writeCategory(const QString& name, const QByteArray& bytes) const;
  QByteArray category(const QString& name) const;  // the bytes of its file
  bool hasCategory(const QString& name) const;

  QTemporaryDir root_;
  QueuePrompter prompter_;
};

}  // namespace lumo
