/*
 * Sets up each update test by pointing user folders, prompts, desktop opening and the update host
 * at test doubles. The server publishes pages naming a fixed installer and its SHA-256, and
 * RecordingPrompter runs the update dialog through the test's script.
 */
#include "UpdateFixture.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/UserFolders.h"
#include "settings/Translation.h"
#include "support/WidgetEnvironment.h"
#include "platform/DesktopOpen.h"
#include "update/FormNewVersion.h"
#include "update/HttpTransfer.h"
#include "update/NewVersionCheck.h"
#include "update/UpdateServer.h"

namespace lumo {

// The 40000 bytes are computed from each index, so the installer and its digest are the same on
// every run.
const QByteArray UpdateTest::kInstaller = [] {
  QByteArray bytes;
  for (int i = 0; i < 40000; ++i) bytes += char(i * 7 + i / 256);
  return bytes;
}();

// Every message is recorded and answered with mbOK.
int RecordingPrompter::message(const QString& text, MessageKind kind, int buttons, int) {
  messages.push_back({text, kind, buttons});
  return mbOK;
}

// A dynamic_cast to a reference throws std::bad_cast if any other dialog is run.
int RecordingPrompter::execDialog(QDialog& dialog) {
  auto& form = dynamic_cast<TfrmNewVersion&>(dialog);
  ++dialogsShown;
  form.show();
  cancelCaption = form.btCancel->text();
  dialogText = form.Label1->text();
  // The caption and text are taken before the script runs, so they show the dialog's first state.
  if (dialogScript) dialogScript(form);
  // A dialog the script left open is closed, as if by its close button.
  if (form.isVisible()) form.close();
  return form.result();
}

void UpdateTest::SetUp() {
  ASSERT_TRUE(root_.isValid());
  setUserFoldersRoot(root_.path());
  setPrompter(&prompter_);
  setDesktopOpener([this](const QUrl& url) {
    opened_ << url;
    return desktopOpens_;
  });
  updateHost() = server_.host();
  transferLimits() = {.connectDeadlineMs = 2000, .readTimeoutMs = 2000};
  newVersionState() = {};
  translation() = {};
}

void UpdateTest::TearDown() {
  setPrompter(nullptr);
  setDesktopOpener({});
  setUserFoldersRoot(QString());
}

QByteArray UpdateTest::installerDigest() { return QCryptographicHash::hash(kInstaller, QCryptographicHash::Sha256).toHex(); }

void UpdateTest::publish(const QByteArray& releases, const QByteArray& changes) {
  server_.answer("/download/version.html", {.body = releases + "\r\n" + installerDigest() + "\r\n"});
  server_.answer("/download/changes.html", {.body = changes});
}

QString UpdateTest::installerPath() const { return root_.filePath("appdata/Lumora/update.deb"); }

}  // namespace lumo
