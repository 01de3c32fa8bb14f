/*
 * Picks the folder where the Open dialog starts and runs that dialog. Files are opened only when
 * the dialog reports acceptance by leaving its Tag at 1.
 */
#include "filecommands/OpenCommand.h"

#include <QDir>
#include <QFileInfo>

#include "core/Forms.h"
#include "core/Workspace.h"
#include "settings/MainSettings.h"
#include "core/Prompter.h"
#include "engine/io/FileTypeRegistry.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "filecommands/CullAndOpenDialog.h"
#include "platform/UserFolders.h"

namespace lumo {

QString openStartFolder(const QString& remembered) {
  for (const QString& folder : {remembered, picturesFolder()})
    if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir()) return folder;
  return QDir::homePath();
}

void ActionOpenExecute(Workspace& workspace) {
  TFormCullAndOpenDialog* dialog = workspace.forms().FormCullAndOpenDialog.get();
  // The filter is set again on every run, before the folder is chosen.
  dialog->setFilter(openDialogFilter());
  // A remembered folder that has gone since falls back to Pictures, then to home.
  if (!dialog->setFolder(openStartFolder(workspace.settings().fOpenFile_RecentFolder))) dialog->setFolder(QDir::homePath());
  // Marks left from an earlier run are cleared, so only files marked this time are opened.
  dialog->ImageEnFolderMView1->clearMarks();
  prompter().execDialog(*dialog);
  // Only a Tag of 1 opens the marked files; any other value opens nothing.
  if (dialog->Tag == 1) workspace.openFiles(dialog->markedFiles());
}

}  // namespace lumo
