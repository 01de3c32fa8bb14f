/*
 * Turns a layer just added to a version into a finished new layer, then asks the window to refresh
 * its blend and opacity controls. It maps the palette's active tool onto the kind the defaults
 * take and reads the "Transform Grips" box before handing both to applyNewLayerDefaults.
 */
#include "layers/NewLayers.h"

#include <QCheckBox>

#include "core/ProgramSeams.h"
#include "core/VersionView.h"
#include "core/Workspace.h"
#include "engine/layers/NewLayerDefaults.h"
#include "settings/MainSettings.h"
#include "tools/PositionPage.h"
#include "tools/ToolPalette.h"

namespace lumo {

namespace {

// Only these five tools have a kind of their own; any other tool gives None.
NewLayerTool newLayerTool(ToolId tool) {
  switch (tool) {
    case ToolId::Text: return NewLayerTool::Text;
    case ToolId::Shape: return NewLayerTool::Shape;
    case ToolId::Line: return NewLayerTool::Line;
    case ToolId::Polyline: return NewLayerTool::Polyline;
    case ToolId::Path: return NewLayerTool::Path;
    default: return NewLayerTool::None;
  }
}

}  // namespace

void NewLayers::ImageEnViewNewLayer(VersionModel& version, int LayerIdx) {
  if (!attached_) return;
  LayerStack& layers = version.layers();
  // An index outside the stack, negative or past the end, leaves every layer alone and the
  // controls unrefreshed.
  if (LayerIdx < 0 || LayerIdx >= layers.count()) return;
  // The position page may have no such box; then the grips count as unchecked.
  const QCheckBox* grips = palette_.positionPage().chTransformGrips;
  applyNewLayerDefaults(layers.at(LayerIdx), LayerIdx, workspace_.settings().layers, newLayerTool(palette_.currentTool()),
                        grips && grips->isChecked());
  // Layer 0 is the background whose format the others follow, so it is never checked against
  // itself.
  if (LayerIdx > 0) CheckAndCorrectPixelFormatOfLayer(layers, LayerIdx);
  emit workspace_.seams().UpdateOperationAndOpacityControls();
}

}  // namespace lumo
