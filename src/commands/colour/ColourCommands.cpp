/*
 * Binds the Image menu's mode commands and the Colors menu's commands to handlers. Each colour
 * command becomes a ColourLayerCommand passed to runCommand. runCommand rasterizes if needed,
 * works on a copy of the layer stack, and swaps the copy in inside one history step. A mode change
 * uses the same copy-then-swap over the image layers without asking to rasterize, then updates
 * CurrentColorMode and the checked action. The channel viewer gets the layers only while its
 * dialog is open.
 */
#include "commands/colour/ColourCommands.h"

#include <QAction>
#include <QDialog>

#include "commands/CommandSupport.h"
#include "commands/Rasterize.h"
#include "commands/colour/ColourCommandTable.h"
#include "commands/colour/ConvBW.h"
#include "commands/colour/RGBChannels.h"
#include "core/Forms.h"
#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/Prompter.h"
#include "core/Workspace.h"
#include "document/VersionModel.h"
#include "engine/effects/ColourModes.h"

namespace lumo {

ColourCommands::ColourCommands(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {
  setObjectName("ColourCommands");
}

void ColourCommands::bindActions(MainActions& actions) {
  for (const ModeCommand& mode : modeCommands())
    actions.setHandler(mode.action, [this, &mode] { ActionModeExecute(mode); });
  actions.setHandler("ActionGrayscale", [this] { runCommand(grayscaleCommand()); });
  actions.setHandler("ActionNegative", [this] { runCommand(negativeCommand()); });
  actions.setHandler("ActionRemoveRedEyes", [this] {
    // Without an active version, red-eye removal does nothing, since it needs that version's
    // selection.
    if (VersionModel* version = workspace_.activeVersion())
      runCommand(removeRedEyesCommand(version->version().Selection));
  });
  for (const SwapCommand& swap : swapCommands())
    actions.setHandler(swap.action, [this, tag = swap.tag] {
      if (const std::optional<ColourLayerCommand> command = swapColorsCommand(tag)) runCommand(*command);
    });
  // These two ask first; cancelling asks nothing more.
  actions.setHandler("ActionConvertBW", [this] {
    if (!workspace_.activeVersion()) return;
    TfrmConvertBW dialog(workspace_.window());
    if (prompter().execDialog(dialog) == QDialog::Accepted)
      runCommand(convertBWCommand(dialog.ordered(), dialog.threshold()));
  });
  actions.setHandler("ActionReduceColors", [this] {
    if (!workspace_.activeVersion()) return;
    const InputQuestion q = reduceColorsQuestion();
    // The command runs only when reduceColorsAnswer yields a colour count from the typed text.
    if (const std::optional<int> colours = reduceColorsAnswer(prompter().inputText(q.caption, q.prompt, q.value)))
      runCommand(reduceColorsCommand(*colours));
  });
  actions.setHandler("ActionShowChannels", [this] { ActionShowChannelsExecute(); });
}

void ColourCommands::ActionModeExecute(const ModeCommand& mode) {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  LayerStack converted = version->layers();
  // A failed conversion returns before a step begins, so the version and history stay unchanged.
  if (!tryPixelWork([&] { convertImageLayers(converted, mode.format); })) return;
  History::Transaction step = version->begin(modeHistoryCaption(mode), StepKind::Stack);
  version->layers() = std::move(converted);
  step.commit();
  // The current colour mode and the menu check are updated only after the step is committed; a
  // missing action skips the check.
  CurrentColorMode() = mode.format;
  if (QAction* command = workspace_.actions().action(mode.action)) command->setChecked(true);
}

void ColourCommands::runCommand(const ColourLayerCommand& command) {
  VersionModel* version = workspace_.activeVersion();
  // Only the selected layers and the current one are checked for rasterizing, and Cancel stops
  // here.
  if (!version || !RasterizeBeforeProcessing(*version, true)) return;
  LayerStack& layers = version->layers();
  const std::vector<int> targets = layerCommandTargets(layers);
  if (targets.empty()) return;
  // Made aside, so that running out of memory leaves the version as it was; several
  // layers are one step that also restores which layer was current.
  LayerStack changed = layers;
  if (!tryPixelWork([&] { runLayerCommand(changed, command); })) return;
  History::Transaction step =
      version->begin(command.historyCaption, targets.size() > 1 ? StepKind::Stack : StepKind::LayerPixels, targets);
  layers = std::move(changed);
  step.commit();
  // The empty string is passed to the tab update after each successful change.
  emit workspace_.seams().UpdateTabsOfPageControlLeftTop(QString());
}

void ColourCommands::ActionShowChannelsExecute() {
  VersionModel* version = workspace_.activeVersion();
  if (!version) return;
  TFormRGBChannels& viewer = *workspace_.forms().FormRGBChannels;
  // The viewer's source is set just for the dialog and cleared afterwards, so it holds no pointer
  // to the layers once the dialog closes.
  viewer.setSource(&version->layers());
  prompter().execDialog(viewer);
  viewer.setSource(nullptr);
}

}  // namespace lumo
