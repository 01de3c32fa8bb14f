/*
 * Checks that UpdateButtonStatus sets the enabled state, captions, checks and visibility of
 * commands and window controls from a CommandState. Each test builds a bare window whose named
 * tool buttons sit one level down in a panel, plus a MainActions parented to that window. update()
 * hands a state and a translation function to UpdateButtonStatus, and enabled() reads the result
 * back from the command or control of that name. The tests expect a command to come out enabled
 * only when its rule holds and a handler is set, so most of them first give every command an empty
 * handler.
 */
#include "core/ButtonStatus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/MainActions.h"

namespace lumo {
namespace {

// Default translation for update(): it returns the English text unchanged, so captions can be
// compared with their English wording.
QString identity(const QString& english) { return english; }

// The buttons of the window that the enabling looks after, in panels as the window holds them.
const char* const kControls[] = {
    "btnHandTool", "btnSelectTool", "btnRulerTool", "btnRetouchTool", "btnHealingTool", "btnCloneTool",
    "btnShapeTool", "btnFillTool", "btnBrushTool", "btnEraserTool", "btnColorPickerTool", "btnTextTool",
    "btnLineTool", "btnPencilTool", "btnLayerAdd", "btnLayerRemove", "btnHistoryFirst", "btnHistoryPrevious",
    "btnHistoryClear", "btnHistoryLast", "btnHistoryNext", "lblSelect_Tolerance", "edtSelect_Tolerance",
    "SpeedButton35", "btnSetAsMainVersion", "btAddVersion", "btnCreateVersionsUsingPresets", "btnRemoveVersion",
    "btnRotateLeft", "btnFlipHor", "btnRoundCorners", "lblStatusSize", "lblStatusColorDepth", "Label2", "EdZoom",
    "btnEffectsBlur", "btnEffectsFrames", "btnColorsBrightness", "btnColorsReplaceColor", "btnCursorTool",
    "btnZoomTool", "btnPathTool", "SpeedButton43", "SpeedButton50", "cmbLayersAlign", "chSnapToGrid",
    "lblCellSize", "EdCellSize", "sbCellSize", "btnExportSample", "btnImportSample", "btnRemoveSample",
    "btnTabsList"};

class ButtonStatusTest : public ::testing::Test {
 protected:
  // The window owns both the panel and the MainActions through Qt parenting, so destroying window_
  // frees everything and actions_ never needs deleting on its own.
  void SetUp() override {
    window_ = std::make_unique<QWidget>();
    auto* panel = new QWidget(window_.get());  // the buttons sit deeper than the window's children
    // Each control carries only an object name; UpdateButtonStatus must find it by that name with
    // a recursive search, since it is not a direct child of the window.
    for (const char* name : kControls) (new QToolButton(panel))->setObjectName(name);
    actions_ = new MainActions(window_.get());
  }
  void handleEverything() {
    // With an empty handler on every command, a command that stays disabled in a later check shows
    // that its rule failed, not that a handler was missing.
    for (QAction* command : actions_->all()) actions_->setHandler(command->objectName(), [] {});
  }
  // The translation function defaults to identity; the caption test passes a German table instead.
  void update(const CommandState& state, const std::function<QString(const QString&)>& tr = identity) {
    UpdateButtonStatus(window_.get(), *actions_, state, tr);
  }
  // A command or a control by name.
  bool enabled(const char* name) const {
    // Command names are tried first. Any other name falls back to a widget search, and a missing
    // widget fails the test but yields false instead of a null dereference.
    if (QAction* command = actions_->action(name)) return command->isEnabled();
    QWidget* control = window_->findChild<QWidget*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control && control->isEnabled();
  }
  // The smallest state with an open document: a view, one tab, one version with index 0 selected,
  // and layer 0 current. Every other field keeps its default, so each case below changes only what
  // it is about.
  static CommandState document() {
    CommandState state;
    state.hasView = true;
    state.currentLayerIndex = 0;
    state.tabCount = 1;
    state.versionCount = 1;
    state.selectedVersionIndex = 0;
    return state;
  }

  std::unique_ptr<QWidget> window_;
  MainActions* actions_ = nullptr;
};

// Only seven commands get handlers, while the state makes almost every rule true. Any command that
// came out enabled without a handler would show the enabling ignoring handlers.
TEST_F(ButtonStatusTest, NoCommandIsEnabledWithoutAHandler) {
  for (const char* name : {"ActionSave", "ActionUndo", "ActionLayerDuplicate", "ActionAdjustGamma", "ActionNew",
                           "ActionZoomFilter_Bicubic", "ActionPaste"})
    actions_->setHandler(name, [] {});
  CommandState full = document();
  full.canUndo = full.canRedo = full.viewOrLayersFocused = full.clipboardPastable = full.hasSelection = true;
  full.currentLayerIndex = 2;
  full.currentIsShapeOrPolyline = full.currentIsMask = true;
  full.tabCount = full.versionCount = 3;
  full.selectedVersionIndex = 1;
  full.magicWandChosen = full.snapToGrid = true;
  full.samplesShown = 4;
  update(full);
  // Checks the rule "enabled implies handled" across every command, not only the seven set above.
  for (QAction* command : actions_->all()) {
    if (!command->isEnabled()) continue;
    EXPECT_TRUE(actions_->hasHandler(command)) << command->objectName().toStdString();
  }
  EXPECT_TRUE(enabled("ActionSave"));
  EXPECT_TRUE(enabled("ActionPaste"));
  // ActionRedo's rule holds because canRedo is set, yet it stays off with no handler; the same
  // applies to ActionAdjustHSL below.
  EXPECT_FALSE(enabled("ActionRedo"));  // its rule holds, but nobody handles it
  EXPECT_FALSE(enabled("ActionAdjustHSL"));
}

// Updating first with a document and then with an empty state checks that the second call switches
// things off again, instead of leaving the first call's result in place.
TEST_F(ButtonStatusTest, WithoutADocumentOnlyTheWindowCommandsStayAvailable) {
  handleEverything();
  update(document());
  update(CommandState{});
  for (QAction* command : actions_->all()) {
    const QString category = command->property("category").toString();
    // These three categories mix document commands such as Save with window commands such as New,
    // so they are skipped here and checked by name below.
    if (category == "File" || category == "Edit" || category == "Help") continue;
    const QString name = command->objectName();
    const bool windowCommand = name == "ActionAlwaysOnTop" || name == "ActionAutosave" || name == "ActionLanguage" ||
                               name == "ActionLanguage0" || name == "ActionAddLanguage";
    EXPECT_EQ(command->isEnabled(), windowCommand) << name.toStdString();
  }
  for (const char* name : {"ActionSave", "ActionClose", "ActionExportAs", "ActionUndo", "ActionCut", "ActionSelectAll",
                           "btnBrushTool", "btnCursorTool", "btnLayerAdd", "lblStatusSize", "EdZoom",
                           "btnImportSample", "btAddVersion"})
    EXPECT_FALSE(enabled(name)) << name;
  for (const char* name : {"ActionNew", "ActionOpen", "ActionExit", "ActionAbout", "ActionBatchConversion"})
    EXPECT_TRUE(enabled(name)) << name;
  // With no document the tab count is zero, so the tab list button is hidden.
  EXPECT_TRUE(window_->findChild<QWidget*>("btnTabsList")->isHidden());
  // When nothing can be undone, the captions fall back to fixed wording: "Undo last change", but
  // plain "Redo".
  EXPECT_EQ(actions_->action("ActionUndo")->text(), "Undo last change");
  EXPECT_EQ(actions_->action("ActionRedo")->text(), "Redo");
}

// Table driven. Each case starts again from document(), applies its change, updates, and checks
// only the names it lists; names a case leaves out are not checked for it.
TEST_F(ButtonStatusTest, RulesFollowTheStateOfTheActiveVersion) {
  handleEverything();
  using Expectations = std::vector<std::pair<const char*, bool>>;
  const struct Case {
    const char* label;
    std::function<void(CommandState&)> change;
    Expectations expected;
  } cases[] = {
      {"one version of one document", [](CommandState&) {},
       {{"btnRemoveVersion", false}, {"btnSetAsMainVersion", false}, {"btAddVersion", true},
        {"btnCreateVersionsUsingPresets", true}, {"ActionLayerDuplicateInto", false}, {"ActionLayerDuplicate", false},
        {"ActionLayerArrange0", false}, {"btnLayerRemove", false}, {"ActionLayerMaskSetThisLayerAsMask", false},
        {"ActionSave", true}, {"ActionAdjustGamma", true}, {"ActionMode0", true}, {"btnBrushTool", true},
        {"ActionUndo", false}, {"btnHistoryFirst", false}, {"ActionRedo", false}, {"btnHistoryNext", false},
        {"ActionCut", false}, {"ActionDeselect", false}, {"ActionBlurOutsideSelection0", false},
        {"ActionSelectAll", true}, {"ActionFill", true}, {"edtSelect_Tolerance", false}, {"EdCellSize", false},
        {"btnExportSample", false}, {"btnRemoveSample", false}, {"btnImportSample", true}, {"EdZoom", true}}},
      {"two versions, the first selected",
       [](CommandState& s) { s.versionCount = 2; },
       {{"btnRemoveVersion", true}, {"btnSetAsMainVersion", false}}},
      {"two versions, the second selected",
       [](CommandState& s) {
         // With two versions, removing one becomes possible. Setting one as main comes on only
         // when index 1 is selected; with index 0 selected, as in the case above, it stays off.
         s.versionCount = 2;
         s.selectedVersionIndex = 1;
       },
       {{"btnRemoveVersion", true}, {"btnSetAsMainVersion", true}}},
      {"a path layer",
       [](CommandState& s) {
         // The index is 1 rather than 0 so that the layer-level commands are not held back; the
         // path flag then turns off the transform, mask, effect and color buttons, while
         // duplicating and removing stay on.
         s.currentLayerIndex = 1;
         s.currentIsPath = true;
       },
       {{"ActionLayerTransform0", false}, {"ActionLayerMaskAdd0", false}, {"ActionLayerMaskSetThisLayerAsMask", false},
        {"btnFlipHor", false}, {"btnRotateLeft", false}, {"btnRoundCorners", false}, {"btnEffectsBlur", false},
        {"btnEffectsFrames", false}, {"btnColorsBrightness", false}, {"btnColorsReplaceColor", false},
        {"ActionLayerDuplicate", true}, {"btnLayerRemove", true}, {"ActionAdjustGamma", true},
        {"btnCursorTool", true}}},
      {"an image layer above the background",
       [](CommandState& s) { s.currentLayerIndex = 1; },
       {{"ActionLayerMaskSetThisLayerAsMask", true}, {"ActionLayerUnsetThisMask", false},
        {"ActionLayerTransform0", true}, {"btnFlipHor", true}, {"ActionLayerConvertToPolyline", false}}},
      {"a mask layer",
       [](CommandState& s) {
         s.currentLayerIndex = 2;
         s.currentIsMask = true;
       },
       {{"ActionLayerUnsetThisMask", true}, {"ActionLayerMaskSetThisLayerAsMask", false}}},
      {"a shape layer",
       [](CommandState& s) {
         s.currentLayerIndex = 1;
         s.currentIsShapeOrPolyline = true;
       },
       {{"ActionLayerConvertToPolyline", true}}},
      {"a selection, focus in the view, nothing to paste",
       [](CommandState& s) {
         // A selection together with focus in the view enables the cut, copy and selection
         // commands. Paste stays off because clipboardPastable is still false.
         s.hasSelection = true;
         s.viewOrLayersFocused = true;
       },
       {{"ActionDeselect", true}, {"ActionInvertSelection", true}, {"ActionLayerViaCut", true},
        {"ActionBlurOutsideSelection0", true}, {"ActionCropToSelection", true}, {"ActionCut", true},
        {"ActionCopy", true}, {"ActionClear", true}, {"ActionPaste", false}}},
      {"something to paste, focus elsewhere",
       [](CommandState& s) { s.clipboardPastable = true; },
       {{"ActionPaste", false}, {"ActionCopy", false}}},
      {"undo and redo possible",
       [](CommandState& s) { s.canUndo = s.canRedo = true; },
       {{"ActionUndo", true}, {"btnHistoryFirst", true}, {"btnHistoryPrevious", true}, {"btnHistoryClear", true},
        {"ActionRedo", true}, {"btnHistoryLast", true}, {"btnHistoryNext", true}}},
      {"three tabs, magic wand, snapping, samples",
       [](CommandState& s) {
         s.tabCount = 3;
         s.magicWandChosen = s.snapToGrid = true;
         s.samplesShown = 2;
       },
       {{"ActionLayerDuplicateInto", true}, {"lblSelect_Tolerance", true}, {"edtSelect_Tolerance", true},
        {"SpeedButton35", true}, {"lblCellSize", true}, {"EdCellSize", true}, {"sbCellSize", true},
        {"btnExportSample", true}, {"btnRemoveSample", true}}},
  };
  // SCOPED_TRACE adds the case label to every failure reported inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CommandState state = document();
    c.change(state);
    update(state);
    for (const auto& [name, expected] : c.expected) EXPECT_EQ(enabled(name), expected) << name;
  }

  // The samples folder rule does not depend on a document: with samples shown and no view,
  // removing a sample works, but exporting one does not.
  CommandState noDocument;
  noDocument.samplesShown = 2;
  update(noDocument);
  EXPECT_TRUE(enabled("btnRemoveSample"));  // the samples folder is there without a document
  EXPECT_FALSE(enabled("btnExportSample"));
}

// The translated word comes first and the step name is appended untranslated, e.g. "Undo" →
// "Rückgängig" plus " Brush". When nothing can be undone, "Undo last change" is translated as a
// whole phrase.
TEST_F(ButtonStatusTest, UndoAndRedoCaptionsNameTheirSteps) {
  const QHash<QString, QString> german = {{"Undo", "Rückgängig"}, {"Redo", "Wiederholen"},
                                          {"Undo last change", "Letzte Änderung rückgängig"}};
  // Words missing from the table fall back to the English text through QHash::value's default.
  const auto tr = [&german](const QString& english) { return german.value(english, english); };
  QAction* undo = actions_->action("ActionUndo");
  QAction* redo = actions_->action("ActionRedo");

  CommandState state = document();
  update(state);
  EXPECT_EQ(undo->text(), "Undo last change");
  EXPECT_EQ(redo->text(), "Redo");
  state.canUndo = state.canRedo = true;
  state.undoName = "Brush";
  state.redoName = "Fill";
  update(state);
  EXPECT_EQ(undo->text(), "Undo Brush");
  EXPECT_EQ(redo->text(), "Redo Fill");
  update(state, tr);
  EXPECT_EQ(undo->text(), "Rückgängig Brush");
  EXPECT_EQ(redo->text(), "Wiederholen Fill");
  state.canUndo = state.canRedo = false;
  update(state, tr);
  EXPECT_EQ(undo->text(), "Letzte Änderung rückgängig");
  EXPECT_EQ(redo->text(), "Wiederholen");
}

// The pixel format of layer 0 picks the checked mode. ie8p maps to RGB8, while ie48RGB and ie16g
// have no mode and leave the previous check in place.
TEST_F(ButtonStatusTest, ColorModeOfLayerZeroIsChecked) {
  const struct {
    PixelFormat format;
    const char* checked;  // nullptr: the check stays where it was
  } cases[] = {
      {PixelFormat::ie8g, "ActionModeGrayScale8"}, {PixelFormat::ie8p, "ActionModeRGB8"},
      {PixelFormat::ieCMYK, "ActionModeCMYK"},      {PixelFormat::ie32RGB, "ActionModeRGB32"},
      {PixelFormat::ie24RGB, "ActionModeRGB24"},   {PixelFormat::ie48RGB, nullptr},
      {PixelFormat::ie16g, nullptr},
  };
  QActionGroup* modes = actions_->colorModeGroup();
  // Starting from a known check makes "before" meaningful in the first case.
  actions_->action("ActionModeGrayScale8")->setChecked(true);
  for (const auto& c : cases) {
    // "before" is read in each iteration because the previous case may have moved the check;
    // ie48RGB follows ie24RGB, so it must leave RGB24 checked.
    QAction* before = modes->checkedAction();
    CommandState state = document();
    state.layer0Format = c.format;
    update(state);
    EXPECT_EQ(modes->checkedAction(), c.checked ? actions_->action(c.checked) : before) << pixelFormatName(c.format);
  }
  // Without a document the check stays as it was.
  actions_->action("ActionModeGrayScale8")->setChecked(true);
  // Without a view the format is ignored, so the 24-bit format does not move the check away from
  // gray-scale.
  CommandState noDocument;
  noDocument.layer0Format = PixelFormat::ie24RGB;
  update(noDocument);
  EXPECT_EQ(modes->checkedAction(), actions_->action("ActionModeGrayScale8"));
}

// The tab list button follows the tab count: shown at one tab, hidden again at zero.
TEST_F(ButtonStatusTest, TabListButtonShowsWithTheFirstTabAndMissingButtonsAreSkipped) {
  QWidget* tabsList = window_->findChild<QWidget*>("btnTabsList");
  CommandState state = document();
  update(state);
  EXPECT_FALSE(tabsList->isHidden());
  state.tabCount = 0;
  update(state);
  EXPECT_TRUE(tabsList->isHidden());

  // A window that holds no controls at all: UpdateButtonStatus has to skip every absent name and
  // still set the commands, as the enabled ActionSave shows.
  QWidget bare;  // a window that holds none of the buttons yet
  MainActions commands(&bare);
  commands.setHandler("ActionSave", [] {});
  UpdateButtonStatus(&bare, commands, document(), identity);
  EXPECT_TRUE(commands.action("ActionSave")->isEnabled());
}

}  // namespace
}  // namespace lumo
