#pragma once
// Each update test gets a loopback server as the makers' host, its own user folders,
// short time-outs, a prompter that records every message and runs the update dialog
// through a script, and a desktop that records what it was asked to open.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <QTemporaryDir>
#include <QUrl>

#include "LoopbackServer.h"
#include "core/Prompter.h"

namespace lumo {

class TfrmNewVersion;

class RecordingPrompter : public Prompter {
 public:
  int message(const QString& text, MessageKind kind, int buttons, int helpContext) override;
  int execDialog(QDialog& dialog) override;

  struct Shown {
    QString text;
    MessageKind kind;
    int buttons;
  };
  QList<Shown> messages;
  // Plays the user's part in the update dialog, which is shown and left to the script;
  // none: the dialog is closed with its window's close button.
  std::function<void(TfrmNewVersion&)> dialogScript;
  int dialogsShown = 0;
  QString cancelCaption;  // the cancel button's caption when the dialog was shown
  QString dialogText;     // Label1's text then
};

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The server publishes a release-version page of line 1 `releases` and line 2 the
  // test installer's digest, and the change list `changes`.
  void publish(const QByteArray& releases, const QByteArray& changes = "Faster start\n");
  // The installer's path once downloaded.
  QString installerPath() const;
  // The hexadecimal SHA-256 of the test installer.
  static QByteArray installerDigest();

  static const QByteArray kInstaller;  // the bytes of the test installer
  QTemporaryDir root_;
  LoopbackServer server_;
  RecordingPrompter prompter_;
  QList<QUrl> opened_;
  bool desktopOpens_ = true;
};

}  // namespace lumo
