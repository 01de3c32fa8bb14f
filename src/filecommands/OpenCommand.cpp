#include "filecommands/OpenCommand.h"

#include <QDir>

#include "app/Forms.h"
#include "app/LumoraMainForm.h"
#include "app/Prompter.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "filecommands/CullAndOpenDialog.h"
#include "platform/UserFolders.h"

namespace lumo {

void ActionOpenExecute(LumoraMainForm& window) {
  TFormCullAndOpenDialog* dialog = window.forms()->FormCullAndOpenDialog.get();
  dialog->setFilter(openDialogFilter());
  // A remembered folder that has gone since falls back to Pictures, then to home.
  const QString remembered = window.settings.fOpenFile_RecentFolder;
  const bool shown = (!remembered.isEmpty() && dialog->setFolder(remembered)) || dialog->setFolder(picturesFolder());
  if (!shown) dialog->setFolder(QDir::homePath());
  dialog->ImageEnFolderMView1->clearMarks();
  prompter().execDialog(*dialog);
  if (dialog->Tag == 1) window.openFiles(dialog->markedFiles());
}

}  // namespace lumo
