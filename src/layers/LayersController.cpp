/*
 * Builds the parts of the layers page and wires them together. The program's seams are routed to
 * the panel, the layer commands and the new-layer handler, and the panel's buttons are routed to
 * the commands. The controller owns NewLayers directly and the others through Qt parents.
 * bindCommands must be called once the window's actions exist.
 */
#include "layers/LayersController.h"

#include <QAction>

#include "core/MainActions.h"
#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "layers/LayerCommands.h"
#include "layers/LayerListView.h"
#include "layers/LayerMasks.h"
#include "layers/LayersPanel.h"
#include "layers/NewLayers.h"
#include "tools/ToolPalette.h"

namespace lumo {

// newLayers_ is declared first, so it is built before commands_ and masks_ receive a reference to
// it.
LayersController::LayersController(Workspace& workspace, ToolPalette& palette, QWidget* page)
    : QObject(page),
      newLayers_(std::make_unique<NewLayers>(workspace, palette)),
      panel_(new LayersPanel(workspace, page)),
      commands_(new LayerCommands(workspace, palette, *newLayers_, this)),
      masks_(new LayerMasks(workspace, palette, *newLayers_, this)) {
  ProgramSeams& seams = workspace.seams();
  connect(&seams, &ProgramSeams::UpdateOperationAndOpacityControls, panel_, &LayersPanel::UpdateOperationAndOpacityControls);
  connect(&seams, &ProgramSeams::AttachLayersList, panel_, &LayersPanel::AttachLayersList);
  connect(&seams, &ProgramSeams::UpdateLayerCopyToList, commands_, &LayerCommands::UpdateLayerCopyToList);
  // A seam call without a version is dropped.
  connect(&seams, &ProgramSeams::ImageEnViewNewLayer, this, [this](VersionModel* version, int LayerIdx) {
    if (version) newLayers_->ImageEnViewNewLayer(*version, LayerIdx);
  });
  connect(panel_, &LayersPanel::btnLayerAddClick, commands_, &LayerCommands::btnLayerAddClick);
  connect(panel_, &LayersPanel::btnLayerRemoveClick, commands_, &LayerCommands::btnLayerRemoveClick);
  connect(panel_, &LayersPanel::btnLayerDuplicateClick, commands_, &LayerCommands::ActionLayerDuplicateExecute);
  connect(panel_, &LayersPanel::btnConvertBackgroundToLayerClick, commands_,
          &LayerCommands::ActionConvertBackgroundToLayerExecute);
  // Group and ungroup run through the named window actions, the same path the menu takes.
  connect(panel_, &LayersPanel::btnLayerGroupClick, this,
          [&workspace] { workspace.actions().action("ActionLayerGroup")->trigger(); });
  connect(panel_, &LayersPanel::btnLayerUngroupClick, this,
          [&workspace] { workspace.actions().action("ActionLayerUngroup")->trigger(); });
  // After a command changes the selection, the list shows the stack's selection and the active
  // view repaints.
  connect(commands_, &LayerCommands::layersSelected, panel_, [this, &workspace] {
    panel_->list()->showStackSelection();
    if (VersionView* view = workspace.ActiveImageEnView()) view->viewport()->update();
  });
}

// Defined here, where NewLayers is a complete type, as the unique_ptr's deleter needs.
LayersController::~LayersController() = default;

void LayersController::bindCommands() {
  commands_->bindCommands();
  masks_->bindCommands();
}

void LayersController::translate() { panel_->translate(); }

}  // namespace lumo
