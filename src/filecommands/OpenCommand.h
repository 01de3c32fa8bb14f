#pragma once
// The File menu's Open command.
#include <QString>

namespace lumo {

class Workspace;

// Shows the window's cull-and-open dialog in the remembered folder (or the user's
// Pictures folder) with no marks, then opens every marked file in a tab of its own.
void ActionOpenExecute(Workspace& workspace);

// Where browsing for files to open starts: the remembered folder while it exists, else
// the user's Pictures folder, else home. An empty or relative folder is none: it would
// name the program's own working folder.
QString openStartFolder(const QString& remembered);

}  // namespace lumo
