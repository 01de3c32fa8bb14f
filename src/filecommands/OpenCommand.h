#pragma once
// The File menu's Open command.

namespace lumo {

class Workspace;

// Shows the window's cull-and-open dialog in the remembered folder (or the user's
// Pictures folder) with no marks, then opens every marked file in a tab of its own.
void ActionOpenExecute(Workspace& workspace);

}  // namespace lumo
