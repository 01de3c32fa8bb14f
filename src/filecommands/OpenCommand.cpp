#include "filecommands/OpenCommand.h"

#include <QDir>

#include "core/Forms.h"
#include "core/Workspace.h"
#include "settings/MainSettings.h"
#include "core/Prompter.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "filecommands/CullAndOpenDialog.h"
#include "platform/UserFolders.h"

namespace lumo {

void ActionOpenExecute(Workspace& workspace) {
  TFormCullAndOpenDialog* dialog = workspace.forms().FormCullAndOpenDialog.get();
  dialog->setFilter(openDialogFilter());
  // A remembered folder that has gone since falls back to Pictures, then to home.
  const QString remembered = workspace.settings().fOpenFile_RecentFolder;
  const bool shown = (!remembered.isEmpty() && dialog->setFolder(remembered)) || dialog->setFolder(picturesFolder());
  if (!shown) dialog->setFolder(QDir::homePath());
  dialog->ImageEnFolderMView1->clearMarks();
  prompter().execDialog(*dialog);
  if (dialog->Tag == 1) workspace.openFiles(dialog->markedFiles());
}

}  // namespace lumo
