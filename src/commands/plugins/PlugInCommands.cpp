/*
 * Fills the third-party submenu with one action per plug-in path from the filters folder plus an
 * action opening that folder, and runs a chosen plug-in on the current image layer. A run
 * rasterizes first, opens an undo step, lets applyPlugIn filter the layer's bitmap inside
 * tryPixelWork and either takes its new pixels or shows its error; the step is committed on every
 * path once opened.
 */
#include "commands/plugins/PlugInCommands.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "commands/plugins/ApplyPlugIn.h"
#include "commands/plugins/FilterFolder.h"
#include "core/MainActions.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "settings/DataFolders.h"
#include "settings/Translation.h"

namespace lumo {

namespace {
constexpr int kOpenFolderTag = 10001;
}

PlugInCommands::PlugInCommands(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {
  setObjectName("PlugInCommands");
  // Set once here; the host keeps it for every later image.
  plugInHost().pspiSetImageOrientation(1);  // rows top-down, as the program keeps them
}

void PlugInCommands::UpdateThirdPartyFiltersList() {
  QMenu* menu = workspace_.actions().thirdPartyMenu();
  // Removes every action, deleting only those the menu owns, such as the ones addAction made on an
  // earlier fill.
  for (QAction* old : menu->actions()) {
    menu->removeAction(old);
    if (old->parent() == menu) delete old;
  }
  const QString folder = workspace_.dataFolders().filters;
  for (const QString& path : listPlugIns(folder)) {
    QAction* run = menu->addAction(path);  // the full path, untranslated
    run->setProperty("category", QStringLiteral("ThirdPartyFilters"));
    // The lambda keeps its own copy of the path for when the action fires.
    connect(run, &QAction::triggered, this, [this, path] { ThirdPartyFilterExecute(path); });
  }
  menu->addSeparator();
  QAction* open = menu->addAction(TranslateText("Open the Filters folder"));
  open->setObjectName("miOpenFiltersFolder");
  open->setProperty("tag", kOpenFolderTag);
  // The folder is captured at fill time, so a changed folder setting shows only after the next
  // fill.
  connect(open, &QAction::triggered, this,
          [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

// Only the folder action is retitled; plug-in entries show untranslated paths.
void PlugInCommands::translate() {
  if (QAction* open = workspace_.actions().thirdPartyMenu()->findChild<QAction*>("miOpenFiltersFolder"))
    open->setText(TranslateText("Open the Filters folder"));
}

void PlugInCommands::ThirdPartyFilterExecute(const QString& path) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack& layers = version->layers();
  if (layers.selectedIndices().size() > 1) {
    ShowTranslatedMessage(TranslateText("Select single layer."), MessageKind::Warning, mbOK);
    return;
  }
  if (!RasterizeBeforeProcessing(*version, true)) return;
  const int index = layers.currentIndex();
  auto* layer = layerAs<ImageLayer>(layers.current());
  // A current layer that is not an image layer ends the command before any undo step is opened.
  if (!layer) return;
  // The undo point is made before the plug-in runs and stays whatever it does.
  History::Transaction step = version->begin(TranslateText("Apply filter:") + " " + QFileInfo(path).fileName(),
                                             StepKind::LayerPixels, {index});
  PlugInResult result;
  const std::optional<SelectionMask> within = selectionOn(version->version(), *layer);
  const bool done = tryPixelWork([&] {
    result = applyPlugIn(layer->bitmap, within ? &*within : nullptr, path, workspace_.window());
  });
  // Without a change and with an empty error text, no message is shown.
  if (done && result.changed)
    setLayerPixels(*layer, std::move(result.bitmap));
  else if (done && !result.error.isEmpty())
    ShowTranslatedMessage(result.error, MessageKind::Error, mbOK);
  step.commit();
}

}  // namespace lumo
