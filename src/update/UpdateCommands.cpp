/*
 * Connects the update check to the program: once at start, where the dialog's Tag decides whether
 * the program goes on, and from the "Check Updates" command.
 */
#include "update/UpdateCommands.h"

#include <QApplication>

#include "core/Prompter.h"
#include "settings/Translation.h"
#include "update/FormNewVersion.h"
#include "update/NewVersionCheck.h"

namespace lumo {

bool RunStartupUpdateCheck() {
  if (!CheckForNewVersion()) return true;
  TfrmNewVersion form;
  prompter().execDialog(form);
  // Tag 0 means the update is compulsory or its installer was started.
  return form.Tag != 0;
}

void ActionCheckForUpdatesExecute(QWidget* parent) {
  // The check blocks until both pages arrive or fail, so the wait cursor covers it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool news = CheckForNewVersion();
  QApplication::restoreOverrideCursor();
  if (!news) {
    ShowTranslatedMessage(TranslateText("There are no available updates."), MessageKind::Information, mbOK);
    return;
  }
  TfrmNewVersion form(parent);
  prompter().execDialog(form);
}

}  // namespace lumo
