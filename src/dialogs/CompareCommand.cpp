/*
 * Builds the starting state of the compare dialog from the workspace and shows that dialog
 * modally. compareSubject collects the background colour, the recent open folder, the active
 * document's current version as image 1, and one source per version of every open document. Each
 * source holds a lambda that flattens the version's layers only when it is called, so nothing is
 * merged until the dialog asks for that picture.
 */
#include "dialogs/CompareCommand.h"

#include <QFileInfo>

#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "dialogs/FormCompare.h"
#include "document/Document.h"
#include "engine/render/FlattenedCopy.h"
#include "settings/MainSettings.h"

namespace lumo {
namespace {

CompareSource sourceOf(const Document& document, const VersionModel* version, bool withVariant) {
  QString caption = QFileInfo(document.TheFileName()).fileName();
  // Only entries in the versions list add the en dash and the version name; the active entry shows
  // just the file name.
  if (withVariant) caption += QStringLiteral(" \u2013 ") + version->VersionName();
  // The lambda captures the version pointer, so the picture is taken from the version as it is
  // when called, and that pointer must still be valid then.
  return {caption, [version] { return flattenedCopy(version->layers()); }};
}

}  // namespace

CompareSubject compareSubject(Workspace& workspace) {
  CompareSubject subject;
  subject.background = workspace.settings().fBackgroundColor_Normal;
  subject.startFolder = workspace.settings().fOpenFile_RecentFolder;
  if (const Document* active = workspace.activeDocument(); active && active->current())
    subject.active = sourceOf(*active, active->current(), false);
  for (int i = 0; i < workspace.documentCount(); ++i) {
    const Document* document = workspace.document(i);
    for (const VersionModel* version : document->versions()) subject.versions.push_back(sourceOf(*document, version, true));
  }
  return subject;
}

void ActionCompareImagesExecute(Workspace& workspace) {
  TFormCompare* form = workspace.forms().FormCompare.get();
  // If the compare form has not been created, the command does nothing.
  if (!form) return;
  form->setSubject(compareSubject(workspace));
  prompter().execDialog(*form);
}

void bindCompareCommand(Workspace& workspace, MainActions& actions) {
  // The workspace is captured by reference, so it must outlive this handler.
  actions.setHandler("ActionCompareImages", [&workspace] { ActionCompareImagesExecute(workspace); });
}

}  // namespace lumo
