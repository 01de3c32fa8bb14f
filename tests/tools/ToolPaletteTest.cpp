// The tool palette as the user meets it: the tool buttons and option pages, choosing a
// tool (button, page, view), the tabs that show, the layer tool chosen again for every
// newly shown version, the events of the view, and the "Position" page.
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "ToolsFixture.h"
#include "core/MainActions.h"
#include "document/Document.h"
#include "engine/view/ToolCursors.h"
#include "engine/view/tools/HandTool.h"
#include "engine/view/tools/LayerTool.h"
#include "engine/view/tools/RulerTool.h"
#include "engine/view/tools/ZoomTool.h"
#include "engine/widgets/ColorButton.h"
#include "settings/MainSettings.h"
#include "settings/Translation.h"
#include "tools/ClonePage.h"
#include "tools/ColorPickerPage.h"
#include "tools/NumericEdit.h"
#include "tools/PositionPage.h"
#include "tools/RulerPage.h"
#include "tools/ZoomPage.h"

namespace lumo {
namespace {

// The checkable tool buttons of the top panel in their layout order. The first test compares the
// order it finds against this list, and other tests loop over it to see which buttons are down.
const QStringList kButtons = {
    "btnZoomTool",   "btnHandTool",   "btnCursorTool",      "btnSelectTool", "btnTextTool",
    "btnShapeTool",  "btnLineTool",   "btnPencilTool",      "btnBrushTool",  "btnRetouchTool",
    "btnCloneTool",  "btnEraserTool", "btnFillTool",        "btnColorPickerTool", "btnRulerTool",
    "btnHealingTool", "btnCropAreaTool", "btnWarpAreaTool", "btnPolylineTool", "btnPathTool"};
// The buttons expected to be enabled once a picture is open. Only `contains()` is asked of this
// list, so its order carries no meaning.
const QStringList kLanded = {"btnZoomTool",     "btnHandTool",     "btnCursorTool", "btnRulerTool",
                             "btnPencilTool",   "btnBrushTool",    "btnEraserTool", "btnColorPickerTool",
                             "btnFillTool",     "btnCloneTool",    "btnCropAreaTool", "btnWarpAreaTool",
                             "btnRetouchTool",  "btnHealingTool", "btnShapeTool",    "btnTextTool",
                             "btnLineTool",     "btnPolylineTool", "btnPathTool",
                             "btnSelectTool"};

// Only checkable tool buttons are gathered from the top row. Each one must have an icon, an
// accessible name equal to its tooltip, and tab focus, and must be disabled before a picture
// exists. The cursor button starts out alone in being pressed.
TEST_F(ToolsTest, TheButtonsAndPagesAsDesignedWithOnlyPositionShownAndNothingEnabledWithoutAPicture) {
  LumoraMainForm& w = window();
  // The panel's layout is walked by item index, so `order` follows the buttons as they are laid
  // out on screen.
  auto* row = w.findChild<QWidget*>("PanelTop")->layout();
  QStringList order, down;
  for (int i = 0; i < row->count(); ++i)
    if (auto* b = qobject_cast<QToolButton*>(row->itemAt(i)->widget()); b && b->isCheckable()) {
      order << b->objectName();
      if (b->isChecked()) down << b->objectName();
      EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
      EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
      EXPECT_EQ(b->accessibleName(), b->toolTip());
      // This tests only the tab bit, so any policy that includes `Qt::TabFocus` passes,
      // `Qt::StrongFocus` for instance.
      EXPECT_NE(b->focusPolicy() & Qt::TabFocus, 0);
      // The object name is streamed into the message so that a failure names the button.
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
  EXPECT_EQ(order, kButtons);
  EXPECT_EQ(down, QStringList({"btnCursorTool"}));
  EXPECT_EQ(button("btnZoomTool")->toolTip(), "Zoom In/Out");
  EXPECT_EQ(button("btnColorPickerTool")->toolTip(), "Pick Color");

  // Every page is listed by index, hidden ones included, so the full designed order and the
  // captions are checked before visibility comes into play.
  QStringList pageNames, captions;
  for (int i = 0; i < pages()->count(); ++i) {
    pageNames << pages()->widget(i)->objectName();
    captions << pages()->tabText(i);
  }
  EXPECT_EQ(pageNames, QStringList({"tabCardPosition", "TabCardEffects", "tabCardTextTool", "tabCardColorPickerTool",
                                    "tabCardShapeTool", "tabCardLineTool", "tabCardPolylineTool", "tabCardPencilTool",
                                    "TabCardBrushTool", "tabCardRetouchTool", "TabCardCloneTool", "tabCardEraserTool",
                                    "TabCardFillTool", "TabCardRulerTool", "TabCardSelectTool", "TabCardZoomTool",
                                    "TabCardHandTool", "tabCardHealingTool", "TabCardCropAreaTool",
                                    "TabCardWarpAreaTool", "tabCardPathTool"}));
  // `mid(0, 3)` takes the first three captions.
  EXPECT_EQ(captions.mid(0, 3), QStringList({"Position", "Effects", "Text"}));
  EXPECT_EQ(captions.last(), "Path");
  w.show();
  EXPECT_EQ(visibleTabs(), QStringList({"tabCardPosition"}));
  EXPECT_EQ(pages()->currentWidget()->objectName(), "tabCardPosition");

  // With a picture, the tools whose pieces are there are enabled; the others stay disabled.
  w.CreateEditorTab(picture("photo.png"), false);
  // Each button's enabled state must match its membership in `kLanded`.
  for (const QString& name : kButtons)
    EXPECT_EQ(button(name.toUtf8())->isEnabled(), kLanded.contains(name)) << name.toStdString();
}

// The table gives, for each tool button, the page, the view tool's class, the cursor and the
// context menu flags expected after a click on it.
TEST_F(ToolsTest, ChoosingAToolPressesItsButtonShowsItsPageAndGivesTheViewTheTool) {
  open();
  struct Case {
    const char* button;
    const char* page;
    // A predicate using `dynamic_cast`, so each case checks the concrete class of the view's tool.
    std::function<bool(ViewTool*)> isTool;
    int cursor;
    // A zero here means the zoom tool offers none of the menu flags in its first mode.
    ViewMenus menus;
  } cases[] = {
      {"btnZoomTool", "TabCardZoomTool", [](ViewTool* t) { return dynamic_cast<ZoomTool*>(t) != nullptr; }, crZoom, 0},
      {"btnHandTool", "TabCardHandTool", [](ViewTool* t) { return dynamic_cast<HandTool*>(t) != nullptr; }, crHand,
       ievViewing},
      {"btnRulerTool", "TabCardRulerTool", [](ViewTool* t) { return dynamic_cast<RulerTool*>(t) != nullptr; },
       crCrosshair, ievEditing | ievSelection},
      {"btnCursorTool", "tabCardPosition", [](ViewTool* t) { return dynamic_cast<LayerTool*>(t) != nullptr; },
       crDefault, ievLayerEditing | ievLayerSelection},
  };
  for (const Case& c : cases) {
    // Labels any failure in this pass with the button being tested.
    SCOPED_TRACE(c.button);
    QTest::mouseClick(button(c.button), Qt::LeftButton);
    QStringList down;
    // All buttons are scanned, so this checks that exactly one is down, not merely that the
    // clicked one is.
    for (const QString& name : kButtons)
      if (button(name.toUtf8())->isChecked()) down << name;
    EXPECT_EQ(down, QStringList({c.button}));
    EXPECT_EQ(pages()->currentWidget()->objectName(), c.page);
    // The Position tab is always visible. A tool's own page shows after it, but the layer tool's
    // page is Position itself, so it shows alone.
    EXPECT_EQ(visibleTabs(), c.page == QString("tabCardPosition") ? QStringList({c.page})
                                                                  : QStringList({"tabCardPosition", c.page}));
    ASSERT_TRUE(c.isTool(view()->tool()));
    EXPECT_EQ(view()->tool()->look.cursor, c.cursor);
    EXPECT_EQ(view()->tool()->look.menus, c.menus);
    EXPECT_FALSE(view()->showHint());
    EXPECT_FALSE(window().SkipChangeEvent);
  }
  // The zoom tool's second mode draws a rubber band with the crosshair and offers the viewing menu.
  QTest::mouseClick(button("btnZoomTool"), Qt::LeftButton);
  // Index 1 of the zoom combo is the rubber-band mode, as the checks below confirm through
  // `options.mode`.
  palette().zoomPage().cmbZoom->setCurrentIndex(1);
  auto* zoom = dynamic_cast<ZoomTool*>(view()->tool());
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->options.mode, ZoomOptions::SelectZoomArea);
  EXPECT_EQ(zoom->look.cursor, crCrosshair);
  EXPECT_EQ(zoom->look.menus, unsigned(ievViewing));
  // Every view has the hand for Space.
  EXPECT_NE(dynamic_cast<HandTool*>(view()->spaceTool()), nullptr);
}

// Both the hand and the layer tool must clear an existing selection when chosen. A fresh rectangle
// selection is set before each click so that each tool is tested on its own.
TEST_F(ToolsTest, TheHandAndTheLayerToolRemoveTheSelection) {
  open();
  for (const char* name : {"btnHandTool", "btnCursorTool"}) {
    SelectionMask selection(400, 300);
    selection.addRect(QRect(10, 10, 50, 50));
    view()->model().setSelection(selection);
    ASSERT_FALSE(view()->version().Selection.isEmpty());
    QTest::mouseClick(button(name), Qt::LeftButton);
    EXPECT_TRUE(view()->version().Selection.isEmpty()) << name;
  }
  // The ruler leaves it.
  SelectionMask selection(400, 300);
  selection.addRect(QRect(10, 10, 50, 50));
  view()->model().setSelection(selection);
  QTest::mouseClick(button("btnRulerTool"), Qt::LeftButton);
  EXPECT_FALSE(view()->version().Selection.isEmpty());
}

// Whatever tool was chosen before, showing another tab, going back to an earlier tab, or making
// another version current each puts the layer tool back, with its button down and the Position
// page current.
TEST_F(ToolsTest, AnotherTabOrVersionGetsTheLayerToolAgain) {
  LumoraMainForm& w = open();
  QTest::mouseClick(button("btnRulerTool"), Qt::LeftButton);
  VersionView* first = view();
  // The new tab becomes the current one, so `view()` now returns the second view while `first`
  // keeps the earlier one.
  w.CreateEditorTab(picture("second.png"), false);
  EXPECT_TRUE(button("btnCursorTool")->isChecked());
  EXPECT_NE(dynamic_cast<LayerTool*>(view()->tool()), nullptr);
  EXPECT_EQ(pages()->currentWidget()->objectName(), "tabCardPosition");
  QTest::mouseClick(button("btnZoomTool"), Qt::LeftButton);
  // Back to the first tab: the layer tool, not the ruler it had.
  w.findChild<QTabWidget*>("pgcEditor")->setCurrentIndex(0);
  EXPECT_EQ(view(), first);
  EXPECT_TRUE(button("btnCursorTool")->isChecked());
  EXPECT_NE(dynamic_cast<LayerTool*>(view()->tool()), nullptr);
  // Another version of the document.
  QTest::mouseClick(button("btnHandTool"), Qt::LeftButton);
  // The copy takes the current version's layers. `setCurrent` is given what `append` returns, so
  // the new version becomes the shown one.
  Document* document = w.activeDocument();
  Version copy;
  copy.VersionName = "Copy";
  copy.Layers = document->current()->layers();
  document->setCurrent(document->append(std::move(copy)));
  EXPECT_TRUE(button("btnCursorTool")->isChecked());
  EXPECT_NE(dynamic_cast<LayerTool*>(view()->tool()), nullptr);
  // Closing the last tabs leaves no tool on any view.
  QAction* close = w.actions().action("ActionClose");
  // One trigger for each of the two open tabs. Afterwards the position page's tool has no view and
  // only the Position tab remains.
  close->trigger();
  close->trigger();
  EXPECT_EQ(palette().positionPage().tool().view(), nullptr);
  EXPECT_EQ(visibleTabs(), QStringList({"tabCardPosition"}));
}

// The visible tabs are derived from the kinds of the selected layers. The zoom tool is chosen
// first, so its tab appears in every case, and the tabs keep the pages' own order.
TEST_F(ToolsTest, TheTabsShowWhatTheSelectedLayersAre) {
  open();
  const int text = addLayer(LayerKind::ielkText, {10, 10, 50, 20});
  const int shape = addLayer(LayerKind::ielkShape, {100, 10, 50, 50});
  const int path = addLayer(LayerKind::ielkPolyline, {10, 100, 50, 50});
  // With `fIsPath` set, the polyline layer counts as a path and brings `tabCardPathTool` instead
  // of the polyline page.
  static_cast<PolylineLayer&>(view()->version().Layers.at(path)).fIsPath = true;
  const int line = addLayer(LayerKind::ielkLine, {100, 100, 50, 50});
  struct Case {
    std::vector<int> selected;
    QStringList tabs;
  } cases[] = {
      {{text, shape}, {"tabCardPosition", "TabCardEffects", "tabCardTextTool", "tabCardShapeTool", "TabCardZoomTool"}},
      {{path}, {"tabCardPosition", "TabCardZoomTool", "tabCardPathTool"}},  // a path has no effects
      {{line}, {"tabCardPosition", "TabCardEffects", "tabCardLineTool", "TabCardZoomTool"}},
      {{0}, {"tabCardPosition", "TabCardZoomTool"}},  // the background is not counted
  };
  QTest::mouseClick(button("btnZoomTool"), Qt::LeftButton);
  for (const Case& c : cases) {
    LayerStack& layers = view()->version().Layers;
    // Clearing first makes each case depend only on its own selection.
    layers.deselectAll();
    for (int i : c.selected) layers.at(i).fSelected = true;
    // The tabs are recomputed directly, with the zoom page passed as the current one, without
    // clicking anything.
    palette().UpdateTabsOfPageControlLeftTop(palette().page("TabCardZoomTool"));
    EXPECT_EQ(visibleTabs(), c.tabs);
  }
}

// Making the Effects page current switches to the layer tool but leaves Effects on show instead of
// jumping to Position.
TEST_F(ToolsTest, ClickingTheEffectsTabChoosesTheLayerToolAndKeepsThatPage) {
  open();
  // A shape layer is added so that the Effects tab is visible at all.
  addLayer(LayerKind::ielkShape, {100, 10, 50, 50});
  QTest::mouseClick(button("btnZoomTool"), Qt::LeftButton);
  ASSERT_TRUE(visibleTabs().contains("TabCardEffects"));
  pages()->setCurrentWidget(palette().page("TabCardEffects"));
  EXPECT_TRUE(button("btnCursorTool")->isChecked());
  EXPECT_EQ(pages()->currentWidget()->objectName(), "TabCardEffects");
  EXPECT_NE(dynamic_cast<LayerTool*>(view()->tool()), nullptr);
  // The "Position" tab stays with the layer tool: no other tool is chosen.
  pages()->setCurrentWidget(palette().page("tabCardPosition"));
  EXPECT_TRUE(button("btnCursorTool")->isChecked());
  // The zoom tab chooses the zoom tool.
  QTest::mouseClick(button("btnZoomTool"), Qt::LeftButton);
  // After the zoom tool, choosing the cursor button again shows Position, not the Effects page
  // that was kept before.
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  EXPECT_EQ(pages()->currentWidget()->objectName(), "tabCardPosition");
}

TEST_F(ToolsTest, ALayerSelectedOnTheViewRefreshesTheWindowAndADoubleClickChoosesTheToolOfItsKind) {
  open();
  const int shape = addLayer(LayerKind::ielkShape, {100, 100, 80, 60});
  // Only the background is selected and current, and the view is redrawn, all without the window
  // hearing of it.
  view()->version().Layers.selectOnly(0);
  view()->updateImage();
  // The background made current behind the window's back: the window is told, as a
  // selection on the view or in the layers list tells it.
  emit window().seams().UpdateOperationAndOpacityControls();
  window().UpdateButtonStatus();
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  EXPECT_FALSE(button("btnLayerRemove")->isEnabled());
  // The point (140, 130) lies inside the shape's rectangle (100..180 by 100..160), so the click
  // selects that layer.
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({140, 130}));
  EXPECT_EQ(view()->version().Layers.currentIndex(), shape);
  EXPECT_TRUE(visibleTabs().contains("TabCardEffects"));
  EXPECT_TRUE(visibleTabs().contains("tabCardShapeTool"));
  // A double click chooses the tool of the layer's kind.
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown({140, 130}));
  EXPECT_TRUE(button("btnShapeTool")->isChecked());
  EXPECT_EQ(pages()->currentWidget()->objectName(), "tabCardShapeTool");
}

TEST_F(ToolsTest, InteractionEventsEnableTheButtonsOfTheOperations) {
  LumoraMainForm& w = open();
  // The buttons of the crop, warp and clone pages.
  std::map<QString, QPushButton*> made{{"btnFinish3", palette().clonePage().btnFinish3}};
  for (const char* name : {"btnCancel_Crop", "btnOK_Crop", "btnCancel_Warp", "btnOK_Warp"})
    made[name] = w.findChild<QPushButton*>(name);
  ColorButton* picked = palette().colorPickerPage().btnColorPickerColorPicker;
  // Builds one character per button in a fixed order (crop cancel, crop OK, clone finish, warp
  // cancel, warp OK), with '1' for enabled. For example, "11000" means only the two crop buttons
  // are on.
  auto enabled = [&] {
    QString states;
    for (const char* name : {"btnCancel_Crop", "btnOK_Crop", "btnFinish3", "btnCancel_Warp", "btnOK_Warp"})
      states += made[name]->isEnabled() ? '1' : '0';
    return states;
  };
  struct Case {
    UserInteraction event;
    QString states;
  } cases[] = {
      {UserInteraction::ieiCropCreating, "11000"},  {UserInteraction::ieiCropEnacted, "00000"},
      {UserInteraction::ieiCropMoving, "11000"},    {UserInteraction::ieiCropCanceled, "00000"},
      {UserInteraction::ieiCloneStart, "00100"},    {UserInteraction::ieiCloneCanceled, "00000"},
      {UserInteraction::ieiTransforming, "00011"},  {UserInteraction::ieiTransformEnacted, "00000"},
  };
  // The events run in sequence, so each expected string is the state after all earlier events.
  for (const Case& c : cases) {
    emit view()->userInteraction(c.event, 0);
    EXPECT_EQ(enabled(), c.states) << int(c.event);
  }
  // The first button leads: OK alone enabled stays so until the first changes.
  made["btnOK_Crop"]->setEnabled(true);
  emit view()->userInteraction(UserInteraction::ieiCropCanceled, 0);
  EXPECT_TRUE(made["btnOK_Crop"]->isEnabled());
  // For a colour pick, the event's second argument carries the colour. It becomes the brush colour
  // setting and the picker button's colour.
  emit view()->userInteraction(UserInteraction::ieiColorPickerClick, 0x3366CC);
  EXPECT_EQ(w.settings().fCurrentBrushColor, 0x3366CCu);
  EXPECT_EQ(picked->color(), 0x3366CCu);
}

// The version's values are set before the layer tool is chosen, so the page reads them when that
// tool arrives.
TEST_F(ToolsTest, ThePositionPageShowsTheVersionAndItsHandlersChangeIt) {
  open();
  const int first = addLayer(LayerKind::ielkShape, {10, 10, 50, 50});
  const int second = addLayer(LayerKind::ielkShape, {100, 10, 50, 50});
  Version& version = view()->version();
  version.LayersResizeAspectRatio = AspectRatioMode::iearDisabled;
  version.LayersSnapDist = 0;
  version.Layers.at(first).fVisibleBox = false;
  PositionPage& page = palette().positionPage();
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  EXPECT_FALSE(page.chLockAspectRatio->isChecked());
  // The grips box mirrors `fVisibleBox` of layer 1, which was just turned off.
  EXPECT_FALSE(page.chTransformGrips->isChecked());  // as layer 1 shows it
  EXPECT_FALSE(page.chSnapToGrid->isChecked());
  // A snap distance of 0 is shown as 10, and that value is written back into the version.
  EXPECT_EQ(page.EdCellSize->text(), "10");  // no snap distance: 10
  EXPECT_EQ(version.LayersSnapDist, 10);
  EXPECT_FALSE(page.tool().options.keepAspect);
  // The cell size stays disabled while snapping is off and becomes enabled once snapping is turned
  // on.
  EXPECT_FALSE(page.EdCellSize->isEnabled());

  page.chLockAspectRatio->click();
  EXPECT_EQ(version.LayersResizeAspectRatio, AspectRatioMode::iearAlways);
  EXPECT_TRUE(page.tool().options.keepAspect);
  page.chTransformGrips->click();
  EXPECT_TRUE(version.Layers.at(first).fVisibleBox);
  page.chTransformGrips->click();
  EXPECT_FALSE(version.Layers.at(first).fVisibleBox);
  // The grips box sets `fVisibleBox` on every layer, whether it is selected or not.
  EXPECT_FALSE(version.Layers.at(second).fVisibleBox);  // every layer, selected or not
  page.chSnapToGrid->click();
  EXPECT_TRUE(version.LayersSnapToGrid);
  EXPECT_TRUE(page.tool().options.snapToGrid);
  EXPECT_TRUE(page.EdCellSize->isEnabled());
  EXPECT_TRUE(page.lblCellSize->isEnabled());
  page.EdCellSize->setText("25");
  EXPECT_EQ(version.LayersSnapDist, 25);
  EXPECT_EQ(page.tool().options.snapDistance, 25);
  // Values below 5 are rejected, leaving 25 in place, and the edit's replacement text offers the
  // minimum, "5".
  page.EdCellSize->setText("4");  // below 5: not applied
  EXPECT_EQ(version.LayersSnapDist, 25);
  EXPECT_EQ(page.EdCellSize->replacementText(), "5");
}

// The stored value 3 is written before the window opens, so the ruler page starts on "Angle".
// Choosing index 2 writes 2 back to the setting and sets the circle type.
TEST_F(ToolsTest, TheRulerTypeIsKeptInTheSettingsAllFourOfThem) {
  store().writeInt("CurrentRuler", 3);
  open();
  QTest::mouseClick(button("btnRulerTool"), Qt::LeftButton);
  RulerPage& page = palette().rulerPage();
  EXPECT_EQ(page.cmbRulerType->currentText(), "Angle");
  EXPECT_EQ(page.tool().options().type, RulerType::Angle);
  page.cmbRulerType->setCurrentIndex(2);
  EXPECT_EQ(window().settings().fCurrentRuler, 2);
  EXPECT_EQ(page.tool().options().type, RulerType::Circle);
  page.cmbMeasureUnits->setCurrentIndex(1);
  EXPECT_EQ(page.tool().options().unit, MeasureUnit::Millimeters);
  // Millimetre measures take their horizontal resolution from the version's `IO.DpiX`.
  EXPECT_EQ(page.tool().options().dpi.x, view()->version().IO.DpiX);
}

TEST_F(ToolsTest, ContextMenusAreMadeOfTheCommandsAndTheZoomCommandsWork) {
  open();
  QTest::mouseClick(button("btnCursorTool"), Qt::LeftButton);
  std::unique_ptr<QMenu> menu = view()->contextMenu();
  ASSERT_NE(menu, nullptr);
  QStringList names;
  // Separators are recorded as "-", so the expected list shows where the menu is split.
  for (QAction* a : menu->actions()) names << (a->isSeparator() ? "-" : a->objectName());
  EXPECT_EQ(names, QStringList({"ActionLayerArrange0", "ActionLayerDuplicate", "ActionLayerRemove",
                                "ActionLayerConvertToImage", "-", "ActionLayerSelectAll", "ActionLayerDeselectAll"}));
  // The menu's commands are the window's: enabled once their piece gave them a handler.
  EXPECT_TRUE(window().actions().action("ActionLayerConvertToImage")->isEnabled());
  QTest::mouseClick(button("btnHandTool"), Qt::LeftButton);
  menu = view()->contextMenu();
  // The hand tool's menu holds four commands, and the first is zoom in.
  ASSERT_EQ(menu->actions().size(), 4);
  QAction* zoomIn = menu->actions().at(0);
  EXPECT_EQ(zoomIn->objectName(), "ActionViewZoomIn");
  ASSERT_TRUE(zoomIn->isEnabled());
  const double before = view()->zoom();
  zoomIn->trigger();
  // One zoom in multiplies the zoom by `ZoomTool::kClickStep`. The tolerance absorbs
  // floating-point rounding.
  EXPECT_NEAR(view()->zoom(), before * ZoomTool::kClickStep, 1e-9);
  // The second command brings the zoom back to its earlier value.
  menu->actions().at(1)->trigger();
  EXPECT_NEAR(view()->zoom(), before, 1e-9);
}

// The German table is loaded before the window opens, so the palette is built with the translated
// texts.
TEST_F(ToolsTest, ThePaletteSpeaksTheChosenLanguage) {
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "de");
  open();
  EXPECT_EQ(button("btnCursorTool")->toolTip(), "Ebene auswählen");
  EXPECT_EQ(button("btnCursorTool")->accessibleName(), "Ebene auswählen");
  EXPECT_EQ(palette().positionPage().chSnapToGrid->text(), "Am Raster ausrichten");
  EXPECT_EQ(palette().positionPage().lblCellSize->text(), "Zellengröße:");
  QTest::mouseClick(button("btnRulerTool"), Qt::LeftButton);
  EXPECT_EQ(pages()->tabText(pages()->currentIndex()), "Lineal");
  // Compared against `TranslateText` rather than a fixed German word.
  EXPECT_EQ(palette().rulerPage().cmbRulerType->itemText(3), TranslateText("Angle"));
  // A measure's values speak it too.
  drag(shown({100, 100}), shown({200, 100}));
  auto* ruler = dynamic_cast<RulerTool*>(view()->tool());
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->values(), QStringList({"Länge: 100.0 px", "Winkel: 0.0°"}));
}

}  // namespace
}  // namespace lumo
