/*
 * Prints the active version. Each command flattens that version's layers into one image with its
 * resolution. It then sets the shared printer's orientation from the image's shape and shows a
 * dialog. Printer Setup prints once the dialog is accepted, and Preview paints on every
 * paintRequested.
 */
#include "shell/PrintCommands.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/FlattenedCopy.h"
#include "settings/Translation.h"
#include "shell/PictureSheet.h"

namespace lumo {

PrintCommands::PrintCommands(Workspace& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace), PrintDialog1(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName("PrintCommands");
}

PrintCommands::~PrintCommands() = default;

std::optional<PrintedPicture> PrintCommands::activePicture() const {
  const VersionModel* version = workspace_.activeVersion();
  if (!version) return std::nullopt;
  PrintedPicture picture;
  picture.image = toQImage(flattenedCopy(version->layers()));
  picture.dpiX = version->version().IO.DpiX;
  picture.dpiY = version->version().IO.DpiY;
  return picture;
}

void PrintCommands::ActionPrinterSetupExecute() {
  const std::optional<PrintedPicture> picture = activePicture();
  if (!picture) return;
  // The orientation is reset from the picture before each dialog, so a choice made earlier is
  // replaced, though the user can still change it in the dialog.
  PrintDialog1->setPageOrientation(orientationFor(picture->image.size()));
  QPrintDialog dialog(PrintDialog1.get(), workspace_.window());
  dialog.setObjectName("PrintDialog1");
  dialog.setWindowTitle(TranslateText("Printer Setup"));
  if (prompter().execDialog(dialog) != QDialog::Accepted) return;
  // Printing happens only after the dialog is accepted.
  if (!paintPicture(*PrintDialog1, *picture))
    ShowTranslatedMessage(TranslateText("The picture could not be printed."), MessageKind::Error, mbOK);
}

void PrintCommands::ActionPrinterPreviewExecute() {
  const std::optional<PrintedPicture> picture = activePicture();
  if (!picture) return;
  PrintDialog1->setPageOrientation(orientationFor(picture->image.size()));
  QPrintPreviewDialog dialog(PrintDialog1.get(), workspace_.window());
  dialog.setObjectName("PrintPreviewDialog");
  dialog.setWindowTitle(TranslateText("Printer Preview"));
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [&picture](QPrinter* printer) { paintPicture(*printer, *picture); });
  prompter().execDialog(dialog);
}

}  // namespace lumo
