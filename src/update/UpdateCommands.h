#pragma once
// Where the program meets the update check: at start, before any window exists, and the
// "Check Updates" command of the "Help" menu (shown only when updateCheckEnabled()).
class QWidget;

namespace lumo {

// Runs the check and, when there is news, the update dialog. False when the program must
// end: the update is compulsory, or its installer was started.
bool RunStartupUpdateCheck();

// "Check Updates": the update dialog when there is news, otherwise the information that
// there is none. The program goes on either way.
void ActionCheckForUpdatesExecute(QWidget* parent);

}  // namespace lumo
