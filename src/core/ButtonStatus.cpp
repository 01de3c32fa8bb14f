/*
 * Turns a CommandState snapshot into enabled states, captions and a check mark.
 * CommandState::holds tests a set of Need bits against the snapshot's fields. UpdateButtonStatus
 * applies it to every command, using the bits MainActions::needs derives from the command's row,
 * and to each named window control listed in kControls. Controls are looked up by object name on
 * every call, so a name the window lacks is skipped rather than treated as an error. It then
 * rewrites the undo and redo captions, shows the tabs-list button only while a tab exists, and
 * checks the colour-mode command that matches layer 0's pixel format.
 */
#include "core/ButtonStatus.h"

#include <QAction>
#include <QWidget>

#include "core/CommandTable.h"
#include "core/MainActions.h"

namespace lumo {

namespace {

// The window's buttons and what enables them, as the commands' rows say it for commands.
struct ControlRule {
  // Object name passed to findChild, so it must equal the control's objectName exactly, including
  // letter case.
  const char* name;
  // Need bits that must all hold for the control to be enabled; holds(0) is true, so an empty mask
  // would leave only the "unavailable" property deciding.
  unsigned needs;
};

// Each entry is handled on its own, so order does not matter; btnRemoveSample is the only entry
// without NeedView and depends on samplesShown alone.
constexpr ControlRule kControls[] = {
    // Tool buttons.
    {"btnHandTool", NeedView}, {"btnSelectTool", NeedView}, {"btnRulerTool", NeedView},
    {"btnRetouchTool", NeedView}, {"btnHealingTool", NeedView}, {"btnCloneTool", NeedView},
    {"btnShapeTool", NeedView}, {"btnFillTool", NeedView}, {"btnBrushTool", NeedView},
    {"btnEraserTool", NeedView}, {"btnColorPickerTool", NeedView}, {"btnTextTool", NeedView},
    {"btnLineTool", NeedView}, {"btnPencilTool", NeedView}, {"btnCursorTool", NeedView},
    {"btnZoomTool", NeedView}, {"btnCropAreaTool", NeedView}, {"btnWarpAreaTool", NeedView},
    {"btnPolylineTool", NeedView}, {"btnPathTool", NeedView},
    // Layers panel.
    {"btnLayerAdd", NeedView}, {"btnLayerRemove", NeedView | NeedLayerAboveBackground},
    // History page.
    {"btnHistoryFirst", NeedView | NeedUndo}, {"btnHistoryPrevious", NeedView | NeedUndo},
    {"btnHistoryClear", NeedView | NeedUndo}, {"btnHistoryLast", NeedView | NeedRedo},
    {"btnHistoryNext", NeedView | NeedRedo},
    // The magic wand's tolerance on the selection page.
    {"lblSelect_Tolerance", NeedView | NeedMagicWand}, {"edtSelect_Tolerance", NeedView | NeedMagicWand},
    {"SpeedButton35", NeedView | NeedMagicWand},
    // Versions page.
    {"btnSetAsMainVersion", NeedView | NeedVersionAfterFirst}, {"btAddVersion", NeedView},
    {"btnCreateVersionsUsingPresets", NeedView}, {"btnRemoveVersion", NeedView | NeedSeveralVersions},
    // The "Transform" page.
    {"btnRotateLeft", NeedView | NeedNotPath}, {"btnRotateRight", NeedView | NeedNotPath},
    {"btnRotateEdit", NeedView | NeedNotPath}, {"btnFlipHor", NeedView | NeedNotPath},
    {"btnFlipVert", NeedView | NeedNotPath}, {"btnResize", NeedView | NeedNotPath},
    {"btnCrop", NeedView | NeedNotPath}, {"btnWarp", NeedView | NeedNotPath},
    {"btnPerspective", NeedView | NeedNotPath}, {"btnRoundCorners", NeedView | NeedNotPath},
    // Status bar.
    {"lblStatusSize", NeedView}, {"lblStatusColorDepth", NeedView}, {"Label2", NeedView}, {"EdZoom", NeedView},
    // The "Filters" and "Colors" pages.
    {"btnEffectsBlur", NeedView | NeedNotPath}, {"btnEffectsSharpen", NeedView | NeedNotPath},
    {"btnEffectsShadow", NeedView | NeedNotPath}, {"btnEffectsDistort", NeedView | NeedNotPath},
    {"btnEffectsColorization", NeedView | NeedNotPath}, {"btnEffectsDrawing", NeedView | NeedNotPath},
    {"btnEffectsPixelization", NeedView | NeedNotPath}, {"btnEffectsErode", NeedView | NeedNotPath},
    {"btnEffectsTextured", NeedView | NeedNotPath}, {"btnEffectsFrames", NeedView | NeedNotPath},
    {"btnColorsBrightness", NeedView | NeedNotPath}, {"btnColorsHSL", NeedView | NeedNotPath},
    {"btnColorsRGB", NeedView | NeedNotPath}, {"btnColorsEqualization", NeedView | NeedNotPath},
    {"btnColorsConvertToGray", NeedView | NeedNotPath}, {"btnColorsGamma", NeedView | NeedNotPath},
    {"btnColorsAutoEnhancement", NeedView | NeedNotPath}, {"btnColorsCurve", NeedView | NeedNotPath},
    {"btnColorsLevels", NeedView | NeedNotPath}, {"btnColorsReplaceColor", NeedView | NeedNotPath},
    // The position page.
    {"SpeedButton43", NeedView}, {"SpeedButton44", NeedView}, {"SpeedButton45", NeedView},
    {"SpeedButton46", NeedView}, {"SpeedButton47", NeedView}, {"SpeedButton48", NeedView},
    {"SpeedButton49", NeedView}, {"SpeedButton50", NeedView}, {"cmbLayersAlign", NeedView},
    {"lblLayersAlign", NeedView}, {"chTransformGrips", NeedView}, {"chLockAspectRatio", NeedView},
    {"chSnapToGrid", NeedView}, {"lblCellSize", NeedView | NeedSnapToGrid},
    {"EdCellSize", NeedView | NeedSnapToGrid}, {"sbCellSize", NeedView | NeedSnapToGrid},
    // Samples panel.
    {"btnExportSample", NeedView | NeedSamples}, {"btnImportSample", NeedView}, {"btnRemoveSample", NeedSamples},
};

// Maps layer 0's pixel format to the object name of the colour-mode command to check; any other
// format gives nullptr and nothing gets checked.
const char* colorModeCommand(PixelFormat format) {
  switch (format) {
    case PixelFormat::ie8p: return "ActionModeRGB8";
    case PixelFormat::ie8g: return "ActionModeGrayScale8";
    case PixelFormat::ie24RGB: return "ActionModeRGB24";
    case PixelFormat::ieCMYK: return "ActionModeCMYK";
    case PixelFormat::ie32RGB: return "ActionModeRGB32";
    default: return nullptr;
  }
}

}  // namespace

// Pairs each Need bit with the snapshot value that satisfies it and fails on the first requested
// bit whose value is false. Example: NeedView|NeedUndo with hasView true and canUndo false returns
// false. NeedMask and NeedNotMask together can never hold, and the default currentLayerIndex of -1
// fails NeedLayerAboveBackground.
bool CommandState::holds(unsigned needs) const {
  const std::pair<Need, bool> conditions[] = {
      {NeedView, hasView},
      {NeedUndo, canUndo},
      {NeedRedo, canRedo},
      {NeedFocus, viewOrLayersFocused},
      {NeedPastable, clipboardPastable},
      {NeedSelection, hasSelection},
      {NeedLayerAboveBackground, currentLayerIndex > 0},
      {NeedSeveralTabs, tabCount > 1},
      {NeedNotPath, !currentIsPath},
      {NeedNotMask, !currentIsMask},
      {NeedMask, currentIsMask},
      {NeedShapeOrPolyline, currentIsShapeOrPolyline},
      {NeedVersionAfterFirst, selectedVersionIndex > 0},
      {NeedSeveralVersions, versionCount > 1},
      {NeedMagicWand, magicWandChosen},
      {NeedSnapToGrid, snapToGrid},
      {NeedSamples, samplesShown > 0},
      {NeedRewritable, rewritable},
  };
  // needs & need is nonzero only for requested bits, so bits outside this table, such as
  // CommandFlag bits, are never checked.
  for (const auto& [need, holds] : conditions)
    if ((needs & need) && !holds) return false;
  return true;
}

void UpdateButtonStatus(QWidget* window, const MainActions& actions, const CommandState& state,
                        const std::function<QString(const QString&)>& tr) {
  // Overrides the unconditional setEnabled(true) from setHandler, so a handled command still goes
  // grey when its conditions fail. An unhandled one stays disabled even when they hold.
  for (QAction* action : actions.all()) action->setEnabled(state.holds(actions.needs(action)) && actions.hasHandler(action));
  // findChild searches all descendants by default and returns the first widget with that name.
  for (const ControlRule& rule : kControls)
    if (QWidget* control = window->findChild<QWidget*>(rule.name))
      // A control whose piece is not there yet (a tool without its steps) stays disabled.
      control->setEnabled(state.holds(rule.needs) && !control->property("unavailable").toBool());

  // Requiring a view as well means a leftover canUndo with no document open still gives the
  // generic caption.
  const bool canUndo = state.hasView && state.canUndo;
  const bool canRedo = state.hasView && state.canRedo;
  // Example: undoName "Brush" gives the translated "Undo", a space and then "Brush"; the step name
  // itself is not passed through tr.
  if (QAction* undo = actions.action("ActionUndo"))
    undo->setText(canUndo ? tr("Undo") + " " + state.undoName : tr("Undo last change"));
  if (QAction* redo = actions.action("ActionRedo"))
    redo->setText(canRedo ? tr("Redo") + " " + state.redoName : tr("Redo"));
  // Toggles visibility rather than enabling, which is why this button is not in kControls; it is
  // hidden when tabCount is 0.
  if (QWidget* tabsList = window->findChild<QWidget*>("btnTabsList")) tabsList->setVisible(state.tabCount >= 1);

  // This only ever sets a check and never clears one. With no view, no layer 0 format or an
  // unmapped format, the existing check marks stay as they were.
  if (state.hasView && state.layer0Format)
    if (const char* mode = colorModeCommand(*state.layer0Format))
      if (QAction* action = actions.action(mode)) action->setChecked(true);
}

}  // namespace lumo
