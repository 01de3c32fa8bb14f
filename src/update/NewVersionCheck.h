#pragma once
// The update check: asks the makers' web server which release is current and which is
// the oldest that may still be used, and prepares the message of the update dialog.
#include <QByteArray>
#include <QString>

namespace lumo {

// What the check and the update dialog share for the whole run.
struct NewVersionState {
  QString updateMessage;       // the dialog's text, one line break after each line
  QByteArray installerDigest;  // the SHA-256 the installer must have; empty when none is published
  bool mustLeave = false;      // the update is compulsory or was started; never cleared
  bool cancel = false;         // "Abort" was pressed during the download
};
NewVersionState& newVersionState();

// The running release: 15 for version 1.5.
int runningRelease();

// True when the update dialog is to be shown; its message is then ready. Every failure
// (no server, no answer in time, a page that does not read) gives false, silently.
bool CheckForNewVersion();

}  // namespace lumo
