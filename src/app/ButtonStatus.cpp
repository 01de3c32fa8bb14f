/*
 * Sets the enabled state of the main window's commands and panel buttons from one CommandState
 * snapshot. An Enabler applies one rule to a list of names: commands are looked up through
 * MainActions and stay disabled without a handler, while controls are found by object name among
 * the window's children and skipped when absent. The category pass runs first so that the single
 * rules after it can override particular actions. The undo and redo captions and the checked
 * colour mode are set along the way.
 */
#include "app/ButtonStatus.h"

#include <QAction>
#include <QWidget>
#include <initializer_list>

#include "app/MainActions.h"

namespace lumo {

namespace {

class Enabler {
 public:
  Enabler(QWidget* window, const MainActions& actions) : window_(window), actions_(actions) {}

  void commands(std::initializer_list<const char*> names, bool rule) const {
    for (const char* name : names)
      if (QAction* action = actions_.action(name)) command(action, rule);
  }
  // A rule can only disable: an action whose rule holds still ends disabled when MainActions
  // reports no handler for it.
  void command(QAction* action, bool rule) const { action->setEnabled(rule && actions_.hasHandler(action)); }

  void controls(std::initializer_list<const char*> names, bool rule) const {
    // findChild searches all descendants by object name, so a list may name buttons the window
    // does not hold yet; those are skipped.
    for (const char* name : names)
      if (QWidget* control = window_->findChild<QWidget*>(name)) control->setEnabled(rule);
  }

 private:
  QWidget* window_;
  const MainActions& actions_;
};

// Other formats give nullptr, and then no colour-mode action is checked.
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

void UpdateButtonStatus(QWidget* window, const MainActions& actions, const CommandState& state,
                        const std::function<QString(const QString&)>& tr) {
  const Enabler set(window, actions);
  const bool view = state.hasView;
  const bool path = state.currentIsPath;

  // Whole categories first; the rules below then decide single commands.
  for (QAction* action : actions.all()) {
    // An action in a view-bound category gets `view` as its rule unless MainActions lists it as
    // available without a view; actions in other categories are not touched by this loop.
    const QString category = action->property("category").toString();
    const bool needsView = category == "Image" || category == "View" || category == "Layers" ||
                           category == "Colors" || category == "Filters";
    if (needsView && !actions.availableWithoutView(action)) set.command(action, view);
  }

  // Both need an open view; without an undo step the caption falls back to a generic text instead
  // of a step name.
  const bool canUndo = view && state.canUndo;
  const bool canRedo = view && state.canRedo;
  if (QAction* undo = actions.action("ActionUndo"))
    undo->setText(canUndo ? tr("Undo") + " " + state.undoName : tr("Undo last change"));
  if (QAction* redo = actions.action("ActionRedo"))
    redo->setText(canRedo ? tr("Redo") + " " + state.redoName : tr("Redo"));

  set.controls({"btnHandTool", "btnSelectTool", "btnRulerTool", "btnRetouchTool", "btnHealingTool", "btnCloneTool",
                "btnShapeTool", "btnFillTool", "btnBrushTool", "btnEraserTool", "btnColorPickerTool", "btnTextTool",
                "btnLineTool", "btnPencilTool", "btnLayerAdd"},
               view);
  // Requires currentLayerIndex above 0, so both layer 0 and the -1 of no current layer disable the
  // button.
  set.controls({"btnLayerRemove"}, view && state.currentLayerIndex > 0);
  set.commands({"ActionClose", "ActionSave", "ActionSaveAs", "ActionOpenAndPlace", "ActionSetAsWallpaper",
                "ActionPrinterSetup", "ActionPrinterPreview", "ActionExportVersions"},
               view);
  // Whatever the category pass set, undo now follows canUndo, together with the handler check.
  set.commands({"ActionUndo"}, canUndo);
  set.controls({"btnHistoryFirst", "btnHistoryPrevious", "btnHistoryClear"}, canUndo);
  set.commands({"ActionRedo"}, canRedo);
  set.controls({"btnHistoryLast", "btnHistoryNext"}, canRedo);
  set.commands({"ActionCut", "ActionCopy", "ActionClear"}, view && state.viewOrLayersFocused);
  // Paste needs the same focus as cut and copy, and also clipboard content that can be pasted.
  set.commands({"ActionPaste"}, view && state.viewOrLayersFocused && state.clipboardPastable);
  set.commands({"ActionLayerViaCut", "ActionLayerViaCopy", "ActionDetectObject", "ActionCropToSelection",
                "ActionBlurOutsideSelection0", "ActionDeselect", "ActionInvertSelection"},
               view && state.hasSelection);
  set.commands({"ActionSelectAll", "ActionBlend", "ActionFill", "ActionBorder"}, view);
  // The magic wand's tolerance on the selection page.
  set.controls({"lblSelect_Tolerance", "edtSelect_Tolerance", "SpeedButton35"}, view && state.magicWandChosen);
  set.commands({"ActionLayerDuplicate", "ActionLayerArrange0", "ActionLayerChangePosition"},
               view && state.currentLayerIndex > 0);
  set.commands({"ActionLayerDuplicateInto"}, view && state.tabCount > 1);
  set.commands({"ActionLayerNew0"}, view);
  // Needs a current layer that is neither a mask nor a path and whose index is at least 1; layer 0
  // never qualifies.
  set.commands({"ActionLayerMaskSetThisLayerAsMask"},
               view && !state.currentIsMask && state.currentLayerIndex >= 1 && !path);
  set.commands({"ActionLayerUnsetThisMask"}, view && state.currentIsMask);
  set.commands({"ActionLayerConvertToPolyline"}, view && state.currentIsShapeOrPolyline);
  set.commands({"ActionLayerTransform0", "ActionLayerMaskAdd0"}, view && !path);
  set.commands({"ActionExportAs", "ActionClearHistory"}, view);
  // Versions panel.
  set.controls({"btnSetAsMainVersion"}, view && state.selectedVersionIndex > 0);
  set.controls({"btAddVersion", "btnCreateVersionsUsingPresets"}, view);
  set.controls({"btnRemoveVersion"}, view && state.versionCount > 1);
  // The "Transform" page.
  set.controls({"btnRotateLeft", "btnRotateRight", "btnRotateEdit", "btnFlipHor", "btnFlipVert", "btnResize",
                "btnCrop", "btnWarp", "btnPerspective", "btnRoundCorners"},
               view && !path);
  set.controls({"lblStatusSize", "lblStatusColorDepth", "Label2", "EdZoom"}, view);
  // The "Filters" and "Colors" pages.
  set.controls({"btnEffectsBlur", "btnEffectsSharpen", "btnEffectsShadow", "btnEffectsDistort",
                "btnEffectsColorization", "btnEffectsDrawing", "btnEffectsPixelization", "btnEffectsErode",
                "btnEffectsTextured", "btnEffectsFrames", "btnColorsBrightness", "btnColorsHSL", "btnColorsRGB",
                "btnColorsEqualization", "btnColorsConvertToGray", "btnColorsGamma", "btnColorsAutoEnhancement",
                "btnColorsCurve", "btnColorsLevels", "btnColorsReplaceColor"},
               view && !path);
  // The remaining tool buttons and the position page.
  set.controls({"btnCursorTool", "btnZoomTool", "btnCropAreaTool", "btnWarpAreaTool", "btnPolylineTool", "btnPathTool",
                "SpeedButton43", "SpeedButton44", "SpeedButton45", "SpeedButton46", "SpeedButton47", "SpeedButton48",
                "SpeedButton49", "SpeedButton50", "cmbLayersAlign", "lblLayersAlign", "chTransformGrips",
                "chLockAspectRatio", "chSnapToGrid"},
               view);
  set.controls({"lblCellSize", "EdCellSize", "sbCellSize"}, view && state.snapToGrid);
  // Samples panel.
  set.controls({"btnExportSample"}, view && state.samplesShown > 0);
  set.controls({"btnImportSample"}, view);
  // Unlike the buttons around it, removing a sample needs no open view, only at least one shown
  // sample.
  set.controls({"btnRemoveSample"}, state.samplesShown > 0);
  // This sets visibility, not enabling: the tab list button shows whenever at least one tab
  // exists, whether or not a view is active.
  if (QWidget* tabsList = window->findChild<QWidget*>("btnTabsList")) tabsList->setVisible(state.tabCount >= 1);

  // The check is set only when a view exists, layer 0's format is known, it maps to a command and
  // the actions hold that command; otherwise every check stays as it was.
  if (view && state.layer0Format)
    if (const char* mode = colorModeCommand(*state.layer0Format))
      if (QAction* action = actions.action(mode)) action->setChecked(true);
}

}  // namespace lumo
