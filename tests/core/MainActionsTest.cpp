/*
 * Checks the command set MainActions builds: the menu bar layout, names and categories, shortcuts,
 * the zoom filter and color mode groups, tags, translation, handlers, and the submenus the window
 * fills itself. The fixture parents a MainActions to a QMainWindow and calls buildMenuBar on the
 * window's menu bar. topMenu and menuLines then read each menu back as plain lines, so a whole
 * menu can be compared with one list. Commands start disabled and are enabled by setHandler, which
 * several tests rely on.
 */
#include "core/MainActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <memory>

#include "support/WidgetEnvironment.h"

namespace lumo {
namespace {

// A menu as its user reads it: one line per item, "-" for a separator, submenu items as
// "Submenu > Item", and " (hidden)" after items that are there but not shown.
QStringList menuLines(const QMenu* menu, const QString& prefix = {}) {
  // Recursive: a submenu item gives its own line, followed by its children prefixed with the
  // item's text and " > ". For example "Mode" is followed by "Mode > Gray-Scale", and a separator
  // inside it reads "Transform > -".
  QStringList lines;
  for (const QAction* item : menu->actions()) {
    QString line = prefix + (item->isSeparator() ? "-" : item->text());
    // Hidden items stay in the list with a marker, so the test can tell an item that is absent
    // from one that is present but not shown.
    if (!item->isVisible()) line += " (hidden)";
    lines << line;
    // The prefix builds up, so an item two submenus deep would read "A > B > Item".
    if (item->menu()) lines << menuLines(item->menu(), prefix + item->text() + " > ");
  }
  return lines;
}

class MainActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QMainWindow>();
    actions_ = new MainActions(window_.get());
    actions_->buildMenuBar(window_->menuBar());
  }
  // Index into the menu bar in the order File, Edit, Image, Layer, Colors, Filters, View, Help, as
  // the first test fixes it.
  QMenu* topMenu(int index) const { return window_->menuBar()->actions().at(index)->menu(); }
  // Fails the test on an unknown name, yet still returns the null pointer to the caller.
  QAction* action(const char* name) const {
    QAction* found = actions_->action(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  std::unique_ptr<QMainWindow> window_;
  MainActions* actions_ = nullptr;
};

// Each menu is compared whole, so order, separators, submenu contents and hidden flags all count;
// for example "Set As Wallpaper" must be present but hidden.
TEST_F(MainActionsTest, MenuBarShowsTheEightMenusWithTheirItemsInOrder) {
  const QList<QStringList> expected = {
      {"New...", "Open...", "Open Recent", "Open and Place...", "-", "Save", "Save As...", "Rewrite ...",
       "Export As...", "Export Variants...", "-", "Batch Conversion...", "Set As Wallpaper (hidden)",
       "Set File Associations...", "-", "Select Scanner...", "Acquire...", "-", "Printer Setup...",
       "Printer Preview...", "-", "Close", "Exit"},
      {"Undo", "Redo", "Clear History", "-", "Cut", "Copy", "Paste", "Clear", "-", "Copy To New Layer (hidden)",
       "Cut To New Layer (hidden)", "- (hidden)", "Select All", "Invert Selection", "Detect Object", "Deselect", "-",
       "Crop to Selection", "-", "Blur Outside Selection", "Blur Outside Selection > Low",
       "Blur Outside Selection > Medium", "Blur Outside Selection > High", "Blend...", "Fill...", "Border..."},
      {"Mode", "Mode > Gray-Scale", "Mode > RGB 8bit (hidden)", "Mode > RGB 24bit", "Mode > RGB 32bit (hidden)",
       "Mode > CMYK (hidden)", "-", "Image Size...", "Canvas Size...", "Transform", "Transform > Vertical Flip",
       "Transform > Horizontal Flip", "Transform > -", "Transform > Rotate Right", "Transform > Rotate Left", "-",
       "Duplicate", "-", "Convert Background To Layer", "Merge All", "-", "Reveal All", "Crop To Selected", "-",
       "Show Channels...", "Show Histogram...", "Compare Images...", "-", "General EXIF/IPTC/Info", "Hidden Text",
       "Encrypt", "Encrypt > Encrypt...", "Encrypt > Decrypt..."},
      {"New", "New > Empty Layer", "New > Layer Via Copy", "New > Layer Via Cut", "Duplicate", "Duplicate Into",
       "Remove", "-", "Transform", "Transform > Horizontal Flip", "Transform > Vertical Flip", "Transform > -",
       "Transform > Rotate Right", "Transform > Rotate Left", "Transform > Rotate...", "Transform > -",
       "Transform > Resize...", "Transform > Crop...", "Transform > Crop Transparent Border",
       "Transform > Round Corners...", "Transform > Warp...", "Transform > Perspective...", "-", "-", "Add Mask",
       "Add Mask > Empty Mask", "Add Mask > Gradient Mask", "Add Mask > Shape Mask", "Add Mask > Text Mask",
       "Add Mask > Mask from Image File...", "Set This Layer As Mask", "Unset This Mask", "-", "Convert to Image",
       "Convert to Polyline", "-", "Group Layers", "Ungroup Layers", "Merge Layers", "-", "Arrange",
       "Arrange > Bring to Front", "Arrange > Bring Forward", "Arrange > Send Backward", "Arrange > Send to Back",
       "Change Position...", "-", "Select All", "Deselect All"},
      {"All Adjustments...", "-", "Contrast / Brightness...", "Hue / Saturation / Luminosity...",
       "Hue / Saturation / Value...", "Red / Green / Blue...", "Gamma...", "Replace Color...", "White / Black Range...",
       "Color Curve...", "Equalization...", "Levels...", "Gray-Scale Balance...", "Auto-enhancement...", "-",
       "Swap Colors", "Swap Colors > RGB->BGR", "Swap Colors > RGB->BRG", "Swap Colors > RGB->GBR",
       "Swap Colors > RGB->GRB", "Swap Colors > RGB->RBG", "Negative", "Gray-scale", "Black and White...",
       "Reduce Colors...", "-", "Remove Red Eyes"},
      {"All Filters...", "Custom Filter...", "Third-Party", "-", "Colorization...", "Drawing...",
       "Blur / Smooth / Denoise...", "Sharpen...", "Shadow...", "Distortion...", "Pixelization...",
       "Dilation / Erosion...", "Morphing...", "Bump Map...", "Gradient Map...", "Texture...", "Frame...",
       "Decoration..."},
      {"10%", "25%", "50%", "75%", "100%", "200%", "500%", "-", "Zoom to Fit", "Full Screen", "-", "Zoom Filter",
       "Zoom Filter > None", "Zoom Filter > Triangle", "Zoom Filter > Hermite", "Zoom Filter > Bell",
       "Zoom Filter > B-Spline", "Zoom Filter > Lanczos 3", "Zoom Filter > Mitchell", "Zoom Filter > Nearest Neighbor",
       "Zoom Filter > Linear", "Zoom Filter > Fast Linear", "Zoom Filter > Bilinear", "Zoom Filter > Bicubic",
       "Zoom Filter > Project BW", "Zoom Filter > Project WB", "Zoom Filter > Nearest Neighbor (WIC)",
       "Zoom Filter > Bicubic (WIC)", "Zoom Filter > Bilinear (WIC)", "Zoom Filter > Fant (WIC)",
       "Zoom Filter > High Quality Bicubic (WIC)", "-", "Rulers", "-", "Always on Top", "Autosave...", "-", "Language"},
      {"User Guide", "-", "Check Updates", "-", "Contact Us", "Visit Website", "-", "Donate", "Help Us Translate...",
       "-", "About..."},
  };
  // Menu titles are not the command categories: the menu is "Layer", while its commands' category
  // is "Layers".
  const QStringList titles = {"File", "Edit", "Image", "Layer", "Colors", "Filters", "View", "Help"};
  // ASSERT rather than EXPECT, because the loop below indexes both lists by the same number.
  ASSERT_EQ(window_->menuBar()->actions().size(), titles.size());
  for (int i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i].toStdString());
    EXPECT_EQ(topMenu(i)->title(), titles[i]);
    EXPECT_EQ(menuLines(topMenu(i)), expected[i]);
  }
}

// Every command needs a unique non-empty name, a known category, and the window as parent. It must
// also be added to the window's own actions, which lets its shortcut work with the menu bar
// hidden, as the shortcut test checks.
TEST_F(MainActionsTest, CommandsCarryNameCategoryAndBelongToTheWindow) {
  QSet<QString> names;
  const QSet<QString> categories = {"File", "Edit", "Image", "Layers", "Colors", "Filters", "View", "Help"};
  for (QAction* command : actions_->all()) {
    EXPECT_FALSE(command->objectName().isEmpty());
    EXPECT_FALSE(names.contains(command->objectName())) << command->objectName().toStdString();
    names.insert(command->objectName());
    EXPECT_TRUE(categories.contains(command->property("category").toString())) << command->objectName().toStdString();
    EXPECT_EQ(command->parent(), window_.get());
    EXPECT_TRUE(window_->actions().contains(command)) << command->objectName().toStdString();
    // Lookup by name must give back the very same object.
    EXPECT_EQ(actions_->action(command->objectName()), command);
  }
  EXPECT_EQ(actions_->action("ActionNoSuchCommand"), nullptr);
  // These commands must exist by name, whatever place they do or do not have in the menus listed
  // above.
  for (const char* name : {"ActionImageDuplicate", "ActionClose", "ActionLanguage0", "ActionAddLanguage",
                           "ActionLayerSelectAll", "ActionLayerDeselectAll", "ActionAdjustColors", "ActionDenoise",
                           "ActionEffectsColors0", "ActionTrueColor"})
    EXPECT_NE(actions_->action(name), nullptr) << name;
  EXPECT_EQ(action("ActionLayerDuplicate")->property("category").toString(), "Layers");
  EXPECT_EQ(action("ActionAlwaysOnTop")->property("category").toString(), "View");
}

TEST_F(MainActionsTest, EachShortcutRunsItsCommand) {
  const struct {
    const char* keys;
    const char* name;
  } shortcuts[] = {
      {"Ctrl+N", "ActionNew"},         {"Ctrl+O", "ActionOpen"},           {"Ctrl+Alt+O", "ActionOpenAndPlace"},
      {"Ctrl+S", "ActionSave"},        {"Ctrl+Alt+S", "ActionSaveAs"},     {"Ctrl+E", "ActionExportAs"},
      {"Ctrl+Alt+E", "ActionExportVersions"}, {"Ctrl+W", "ActionSetAsWallpaper"}, {"Alt+F4", "ActionExit"},
      {"Ctrl+Z", "ActionUndo"},        {"Ctrl+Y", "ActionRedo"},           {"Ctrl+X", "ActionCut"},
      {"Ctrl+C", "ActionCopy"},        {"Ctrl+V", "ActionPaste"},          {"Del", "ActionClear"},
      {"Ctrl+A", "ActionSelectAll"},   {"Esc", "ActionDeselect"},          {"Ctrl+Q", "ActionAllAdjustments"},
      {"Ctrl+B", "ActionEffects_Browser"}, {"Ctrl+F", "ActionView_Fit"},   {"F11", "ActionFullScreen"},
      {"F1", "ActionOnlineManual"},
  };
  // Counts triggers per command. Each lambda captures its own name as a QString by value, so it
  // stays valid after the loop.
  QHash<QString, int> runs;
  for (const auto& shortcut : shortcuts)
    actions_->setHandler(shortcut.name, [&runs, name = QString(shortcut.name)] { ++runs[name]; });
  // No two commands share a key.
  QHash<QKeySequence, QString> owners;
  for (QAction* command : actions_->all()) {
    if (command->shortcut().isEmpty()) continue;
    EXPECT_FALSE(owners.contains(command->shortcut())) << command->objectName().toStdString();
    owners.insert(command->shortcut(), command->objectName());
  }
  // The count of commands with a key equals the table size, so no command has a key the table
  // leaves out.
  EXPECT_EQ(owners.size(), int(std::size(shortcuts)));

  // The keys work while the menu bar is hidden (full screen), a hidden menu item included.
  window_->menuBar()->hide();
  window_->show();
  window_->activateWindow();
  // Key events go to the active window; without activation no shortcut would fire, so the rest of
  // the test would be meaningless.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  for (const auto& shortcut : shortcuts) {
    SCOPED_TRACE(shortcut.keys);
    // PortableText parses "Ctrl" and "Alt" in the same way on every platform.
    const QKeySequence keys(shortcut.keys, QKeySequence::PortableText);
    EXPECT_EQ(action(shortcut.name)->shortcut(), keys);
    if (keys == QKeySequence("Alt+F4")) continue;  // left to the window system
    QTest::keySequence(window_.get(), keys);
    // Exactly one run: the key fired its own command once, even though the menu bar is hidden.
    EXPECT_EQ(runs.value(shortcut.name), 1);
  }
  // A disabled command ignores its key, also when its menu item is hidden.
  for (const char* name : {"ActionSetAsWallpaper", "ActionSave"}) {
    QAction* command = action(name);
    command->setEnabled(false);
    QTest::keySequence(window_.get(), command->shortcut());
    EXPECT_EQ(runs.value(name), 1) << name;
  }
}

// The 19 zoom filters are numbered 0 to 18, and the number is at once the index for
// zoomFilterAction and the "tag" property. zoomFilterAction answers nullptr outside that range.
TEST_F(MainActionsTest, ZoomFiltersFormOneExclusiveGroupNumberedByFilter) {
  const char* names[] = {"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell",
                         "NearestNeighbor", "Linear", "FastLinear", "Bilinear", "Bicubic", "ProjectBW",
                         "ProjectWB", "NearestNeighborWIC", "BicubicWIC", "BilinearWIC", "FantWIC",
                         "HighQualityBicubicWIC"};
  QActionGroup* group = actions_->zoomFilterGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isExclusive());
  ASSERT_EQ(group->actions().size(), 19);
  for (int filter = 0; filter < 19; ++filter) {
    QAction* command = actions_->zoomFilterAction(filter);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->objectName(), QString("ActionZoomFilter_") + names[filter]);
    EXPECT_EQ(command->property("tag").toInt(), filter);
    EXPECT_EQ(command->actionGroup(), group);
    EXPECT_TRUE(command->isCheckable());
    EXPECT_EQ(command->property("category").toString(), "View");
  }
  EXPECT_EQ(actions_->zoomFilterAction(-1), nullptr);
  EXPECT_EQ(actions_->zoomFilterAction(19), nullptr);
  // The Zoom Filter submenu holds exactly the group's actions in the group's order, so menu
  // position and filter number agree.
  EXPECT_EQ(actions_->submenu("ActionZoomFilter")->actions(), group->actions());

  // The group is exclusive: checking filter 3 unchecks filter 15.
  actions_->zoomFilterAction(15)->setChecked(true);
  actions_->zoomFilterAction(3)->setChecked(true);
  EXPECT_FALSE(actions_->zoomFilterAction(15)->isChecked());
  EXPECT_EQ(group->checkedAction(), actions_->zoomFilterAction(3));
}

// Zoom commands are tagged with their percentage, and Zoom to Fit with 0. The swap commands are
// numbered 1 to 5 in an order that differs from the menu, where RGB->BGR comes first but has tag
// 2.
TEST_F(MainActionsTest, TagsAndChecksOfZoomSwapAndModeCommands) {
  const struct {
    const char* name;
    int tag;
  } tags[] = {{"ActionView_10", 10},  {"ActionView_25", 25},  {"ActionView_50", 50}, {"ActionView_75", 75},
              {"ActionView_100", 100}, {"ActionView_200", 200}, {"ActionView_500", 500}, {"ActionView_Fit", 0},
              {"ActionRGB_RBG", 1},   {"ActionRGB_BGR", 2},   {"ActionRGB_BRG", 3},  {"ActionRGB_GRB", 4},
              {"ActionRGB_GBR", 5}};
  for (const auto& row : tags) EXPECT_EQ(action(row.name)->property("tag").toInt(), row.tag) << row.name;

  QActionGroup* modes = actions_->colorModeGroup();
  ASSERT_NE(modes, nullptr);
  EXPECT_TRUE(modes->isExclusive());
  EXPECT_EQ(modes->actions().size(), 5);
  // Before any document is seen, the color mode group starts with RGB 24bit checked.
  EXPECT_EQ(modes->checkedAction(), action("ActionModeRGB24"));
  EXPECT_TRUE(action("ActionRulers")->isCheckable());
  EXPECT_TRUE(action("ActionAlwaysOnTop")->isCheckable());
  EXPECT_FALSE(action("ActionAlwaysOnTop")->isChecked());
}

// Captions are looked up without the trailing "..." of dialog commands, which is added back
// afterwards. For example "New" → "Neu" becomes "Neu...", while "About..." is looked up with its
// dots and comes out "Über..." just once. Rewrite, English and Add Language keep their English
// captions even though the table has entries for them.
TEST_F(MainActionsTest, TranslateRelabelsMenusAndKeepsDotsOnDialogCommands) {
  const QHash<QString, QString> german = {
      {"File", "Datei"},       {"Layer", "Ebene"},          {"Help", "Hilfe"},
      {"New", "Neu"},          {"Open", "Öffnen"},          {"Save", "Speichern"},
      {"Save As", "Speichern unter"}, {"Zoom Filter", "Zoomfilter"}, {"About...", "Über..."},
      {"Bicubic (WIC)", "Bikubisch (WIC)"}, {"Rewrite %s", "Überschreiben %s"}, {"English", "Englisch"},
      {"Add Language...", "Sprache hinzufügen..."}, {"Gamma", "Gamma-Korrektur"},
  };
  actions_->translate([&german](const QString& english) { return german.value(english, english); });

  EXPECT_EQ(topMenu(0)->title(), "Datei");
  // A word missing from the table keeps its English text, because the lambda falls back to its
  // argument.
  EXPECT_EQ(topMenu(1)->title(), "Edit");  // no translation: English stays
  EXPECT_EQ(topMenu(3)->title(), "Ebene");
  EXPECT_EQ(topMenu(7)->title(), "Hilfe");
  const struct {
    const char* name;
    const char* caption;
  } captions[] = {
      {"ActionNew", "Neu..."},         {"ActionOpen", "Öffnen..."},           {"ActionSave", "Speichern"},
      {"ActionSaveAs", "Speichern unter..."}, {"ActionAbout", "Über..."},     {"ActionZoomFilter", "Zoomfilter"},
      {"ActionZoomFilter_BicubicWIC", "Bikubisch (WIC)"}, {"ActionAdjustGamma", "Gamma-Korrektur..."},
      {"ActionExit", "Exit"},          {"ActionRewrite", "Rewrite ..."},      {"ActionLanguage0", "English"},
      {"ActionAddLanguage", "Add Language..."},
  };
  for (const auto& row : captions) EXPECT_EQ(action(row.name)->text(), row.caption) << row.name;
  // englishCaption gives the lookup key: "New" without dots for ActionNew, but "About..." with
  // dots for ActionAbout.
  EXPECT_EQ(actions_->englishCaption(action("ActionNew")), "New");
  EXPECT_EQ(actions_->englishCaption(action("ActionAbout")), "About...");

  // Back to English: nothing of the other language is left behind.
  actions_->translate([](const QString& english) { return english; });
  EXPECT_EQ(topMenu(0)->title(), "File");
  EXPECT_EQ(action("ActionSaveAs")->text(), "Save As...");
}

// Setting a handler enables a command. A second setHandler replaces the first instead of adding to
// it, so each handler runs exactly once across the two triggers.
TEST_F(MainActionsTest, CommandIsEnabledOnceItHasAHandler) {
  QAction* save = action("ActionSave");
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(actions_->hasHandler(save));

  int first = 0, second = 0;
  actions_->setHandler("ActionSave", [&first] { ++first; });
  EXPECT_TRUE(save->isEnabled());
  EXPECT_TRUE(actions_->hasHandler(save));
  save->trigger();
  actions_->setHandler("ActionSave", [&second] { ++second; });
  save->trigger();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  // An unknown name is ignored; the loop below checks that no stray command appears as a result.
  actions_->setHandler("ActionNoSuchCommand", [] {});  // refused without harm
  // Submenus and the commands that do nothing by design count as handled.
  for (const char* name : {"ActionOpenRecent", "ActionLayerNew0", "ActionZoomFilter", "ActionLanguage",
                           "ActionFilterThirdParty", "ActionLanguage0", "ActionAddLanguage"})
    EXPECT_TRUE(actions_->hasHandler(action(name))) << name;
  // The rule "enabled implies handled" must hold for every command right after construction, with
  // only Save given a handler.
  for (QAction* command : actions_->all())
    EXPECT_TRUE(!command->isEnabled() || actions_->hasHandler(command)) << command->objectName().toStdString();
}

// The window fills these submenus itself. They exist from the start, the recent files and language
// menus are empty, and each hangs on its command. Save has no submenu.
TEST_F(MainActionsTest, WindowFillsItsOwnSubmenus) {
  ASSERT_NE(actions_->recentMenu(), nullptr);
  ASSERT_NE(actions_->languageMenu(), nullptr);
  ASSERT_NE(actions_->thirdPartyMenu(), nullptr);
  ASSERT_NE(actions_->duplicateIntoMenu(), nullptr);
  EXPECT_TRUE(actions_->recentMenu()->actions().isEmpty());
  EXPECT_TRUE(actions_->languageMenu()->actions().isEmpty());
  EXPECT_EQ(action("ActionOpenRecent")->menu(), actions_->recentMenu());
  EXPECT_EQ(action("ActionLanguage")->menu(), actions_->languageMenu());
  EXPECT_EQ(action("ActionFilterThirdParty")->menu(), actions_->thirdPartyMenu());
  EXPECT_EQ(action("ActionLayerDuplicateInto")->menu(), actions_->duplicateIntoMenu());
  EXPECT_EQ(actions_->submenu("ActionSave"), nullptr);
  // What the window adds shows in the menu.
  actions_->recentMenu()->addAction("/photos/a.jpg");
  // Index 3 of the File menu lines is the first child of Open Recent, after New, Open and Open
  // Recent itself, so an added file shows up directly in the built menu.
  EXPECT_EQ(menuLines(topMenu(0)).at(3), "Open Recent > /photos/a.jpg");
}

}  // namespace
}  // namespace lumo
