/*
 * Owns the print and scan command objects and connects each shell and help action name to its
 * handler. The wallpaper and about commands run here; the rest run in PrintCommands, ScanCommands
 * or plain functions.
 */
#include "shell/ShellCommands.h"

#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/Document.h"
#include "shell/AboutBox.h"
#include "shell/FileAssociations.h"
#include "shell/PrintCommands.h"
#include "shell/ScanCommands.h"
#include "shell/Wallpaper.h"
#include "shell/WebPages.h"

namespace lumo {

ShellCommands::ShellCommands(Workspace& workspace, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      print_(new PrintCommands(workspace, this)),
      scan_(new ScanCommands(workspace, this)) {
  setObjectName("ShellCommands");
}

// Handlers that capture this call into this object, so they must not run after it is destroyed.
void ShellCommands::bindActions(MainActions& actions) {
  actions.setHandler("ActionSetAsWallpaper", [this] { ActionSetAsWallpaperExecute(); });
  actions.setHandler("ActionSetFileAssociations", [] { ActionSetFileAssociationsExecute(); });
  actions.setHandler("ActionSelectScanner", [this] { scan_->ActionSelectScannerExecute(); });
  actions.setHandler("ActionAcquire", [this] { scan_->ActionAcquireExecute(); });
  actions.setHandler("ActionPrinterSetup", [this] { print_->ActionPrinterSetupExecute(); });
  actions.setHandler("ActionPrinterPreview", [this] { print_->ActionPrinterPreviewExecute(); });
  actions.setHandler("ActionOnlineManual", [] { openUserGuide(); });
  actions.setHandler("ActionContactUs", [] { openWebPage(contactUrl()); });
  actions.setHandler("ActionVisitWebsite", [] { openWebPage(websiteUrl()); });
  actions.setHandler("ActionDonate", [] { openWebPage(donateUrl()); });
  actions.setHandler("ActionAbout", [this] { ActionAboutExecute(); });
}

void ShellCommands::ActionSetAsWallpaperExecute() {
  // The file on disk, as last saved: edits not yet saved are not on the desktop.
  if (const Document* document = workspace_.activeDocument()) SetWallpaper(document->TheFileName());
}

// The box made once at start, among the program's forms.
void ShellCommands::ActionAboutExecute() { prompter().execDialog(*workspace_.forms().frmAboutBox); }

}  // namespace lumo
