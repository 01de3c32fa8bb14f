#include "shell/ScanCommands.h"

#include <QImage>
#include <algorithm>

#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "engine/pixels/QImageBridge.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "shell/AcquireDialog.h"
#include "shell/SaneDevice.h"
#include "shell/ScannerDialog.h"

namespace lumo {
namespace {

void noScanner() {
  ShowTranslatedMessage(TranslateText("No scanner was found."), MessageKind::Information, mbOK);
}

// A version of one locked background layer holding `pixels`, with plain I/O parameters
// (a scan has no file and no metadata).
Version scannedVersion(Bitmap pixels, int dpi) {
  Version version;
  auto layer = std::make_unique<ImageLayer>();
  layer->Width = pixels.width();
  layer->Height = pixels.height();
  layer->fLocked = true;
  layer->bitmap = std::move(pixels);
  version.IO.Width = layer->Width;
  version.IO.Height = layer->Height;
  if (dpi > 0) version.IO.DpiX = version.IO.DpiY = dpi;
  version.Layers.add(std::move(layer));
  return version;
}

}  // namespace

ScanCommands::ScanCommands(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {
  setObjectName("ScanCommands");
}

void ScanCommands::ActionSelectScannerExecute() {
  SaneSession sane;
  const std::vector<ScannerInfo> scanners = sane.scanners();
  if (scanners.empty()) return noScanner();
  TFormSelectScanner dialog(workspace_.window());
  dialog.setScanners(scanners, workspace_.settings().fScannerName);
  if (prompter().execDialog(dialog) != QDialog::Accepted || dialog.selectedScanner().isEmpty()) return;
  workspace_.settings().fScannerName = dialog.selectedScanner();
}

void ScanCommands::ActionAcquireExecute() {
  SaneSession sane;
  const std::vector<ScannerInfo> scanners = sane.scanners();
  if (scanners.empty()) return noScanner();
  // The remembered scanner, or the first one while it is not connected.
  QString name = workspace_.settings().fScannerName;
  if (std::none_of(scanners.begin(), scanners.end(), [&](const ScannerInfo& s) { return s.name == name; }))
    name = scanners.front().name;
  QString error;
  const std::unique_ptr<ScannerDevice> device = ScannerDevice::open(name, &error);
  if (!device) {
    ShowTranslatedMessage(formatText(TranslateText("The scanner reported an error: %s"), {error}), MessageKind::Error, mbOK);
    return;
  }
  TFormAcquire dialog(*device, name, workspace_.window());
  if (prompter().execDialog(dialog) != QDialog::Accepted || dialog.picture().isNull()) return;
  placeScan(dialog.picture(), dialog.resolution());
}

void ScanCommands::placeScan(const QImage& picture, int dpi) {
  Version scanned = scannedVersion(fromQImage(picture), dpi);
  VersionModel* version = workspace_.activeVersion();
  if (!version) {
    scanned.Modified = true;  // a scan exists nowhere else: closing asks to save it
    workspace_.openDocument(TranslateText("Scanned Picture"), {std::move(scanned)});
    return;
  }
  // The picture replaces the version's layers as one step; its I/O parameters start anew.
  version->setSelection({});
  History::Transaction step = version->begin(TranslateText("Acquire"), StepKind::Stack);
  version->layers() = std::move(scanned.Layers);
  version->layers().setCurrentIndex(0);
  step.commit();
  version->version().IO = scanned.IO;
  workspace_.UpdateStatusCaption(false);
}

}  // namespace lumo

