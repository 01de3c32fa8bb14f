/*
 * Answers the dialogs' prompts from queues and gives each test its own colours folder.
 * QueuePrompter records every message and input prompt before it answers. DialogsTest installs it
 * as the prompter in SetUp and removes it in TearDown, and it resets the translation and the
 * remembered category both times so that no test inherits them.
 */
#include "DialogsFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>

#include "dialogs/ColorSelector.h"
#include "settings/Translation.h"
#include "support/WidgetEnvironment.h"

namespace lumo {

int QueuePrompter::message(const QString& text, MessageKind, int, int) {
  messages << text;
  if (answers.empty()) return mbCancel;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<QString> QueuePrompter::inputText(const QString& caption, const QString& prompt, const QString& value) {
  // The three parts are joined with ' | ', and the tests compare inputs against strings in that
  // form.
  inputs << caption + " | " + prompt + " | " + value;
  if (texts.empty()) return std::nullopt;
  const std::optional<QString> answer = texts.front();
  texts.pop_front();
  return answer;
}

int QueuePrompter::execDialog(QDialog& dialog) {
  if (dialogs.empty()) return QDialog::Rejected;
  // The function is moved out before the pop, because popping destroys the queued one.
  const auto answer = std::move(dialogs.front());
  dialogs.pop_front();
  return answer(dialog);
}

void DialogsTest::SetUp() {
  setPrompter(&prompter_);
  translation() = Translation{};
  LastColorCategory().clear();
  QDir().mkpath(colors());
}

void DialogsTest::TearDown() {
  setPrompter(nullptr);
  translation() = Translation{};
  LastColorCategory().clear();
}

void DialogsTest::writeCategory(const QString& name, const QByteArray& bytes) const {
  QFile file(colors() + '/' + name + ".pal");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray DialogsTest::category(const QString& name) const {
  QFile file(colors() + '/' + name + ".pal");
  // '(missing)' can never equal the contents of an empty file, so an empty result proves that the
  // file exists.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool DialogsTest::hasCategory(const QString& name) const { return QFile::exists(colors() + '/' + name + ".pal"); }

}  // namespace lumo
