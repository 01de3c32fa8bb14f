// What the window takes from the settings at start and gives back, and the language menu.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "support/WindowFixture.h"
#include "app/LumoraMainForm.h"
#include "document/Document.h"
#include "core/MainActions.h"
#include "platform/SettingsStore.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

QStringList menuTitles(LumoraMainForm& w) {
  QStringList titles;
  for (QAction* menu : w.findChild<QMenuBar*>("ActionMainMenuBar1")->actions()) titles << menu->text();
  return titles;
}

// With an empty settings store the window's settings equal a default-constructed MainSettings. Of
// the 19 zoom filters, only index 0 is checked. The data folders are reported available and hold
// the shipped brush textures.
TEST_F(WindowTest, FirstStartUsesTheDefaultsAndFillsTheDataFolders) {
  LumoraMainForm& w = window();
  EXPECT_EQ(w.settings(), MainSettings{});
  for (int f = 0; f < 19; ++f) EXPECT_EQ(w.actions().zoomFilterAction(f)->isChecked(), f == 0) << f;
  EXPECT_FALSE(w.actions().action("ActionAlwaysOnTop")->isChecked());
  EXPECT_FALSE(w.actions().action("ActionRulers")->isChecked());
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.dataFolders().available);
  EXPECT_TRUE(QFile::exists(w.dataFolders().brushTextures + "/3d-1.png"));
}

// Values are written before window() is first called, so the window reads them as it starts. Only
// recognised values are applied. StayOnTop 2 leaves the flag off. JPEG_Quality stored as text,
// where a number is read, leaves the default of 85.
TEST_F(WindowTest, StoredValuesTakeEffectAndStrangeOnesKeepTheirDefaults) {
  store().writeInt("window_x", 30);
  store().writeInt("window_y", 40);
  store().writeInt("window_w", 1000);
  store().writeInt("window_h", 700);
  store().writeInt("window_m", 1);
  store().writeInt("StayOnTop", 2);  // only 1 means on top
  store().writeInt("zoomfilter", 11);
  store().writeInt("CurrentShowRulers", 1);
  store().writeText("JPEG_Quality", "90");  // the wrong kind
  // Writes the values out so that the settings file holds them when the window reads it.
  store().flush();
  LumoraMainForm& w = window();
  // window_m 1 is checked through isMaximized once the window is shown.
  w.show();
  EXPECT_TRUE(w.isMaximized());
  EXPECT_FALSE(w.settings().fStayOnTop);
  EXPECT_FALSE(w.actions().action("ActionAlwaysOnTop")->isChecked());
  EXPECT_TRUE(w.actions().zoomFilterAction(11)->isChecked());
  EXPECT_TRUE(w.actions().action("ActionRulers")->isChecked());
  EXPECT_EQ(w.settings().fJPEG_Quality, 85);
}

// The trigger alone must write StayOnTop to settings.ini, with no call to SaveSettingsInRegistry.
// A separate store reading the file proves it.
TEST_F(WindowTest, AlwaysOnTopIsStoredAtOnce) {
  LumoraMainForm& w = window();
  w.show();
  w.actions().action("ActionAlwaysOnTop")->trigger();
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.actions().action("ActionAlwaysOnTop")->isChecked());
  SettingsStore reread(root_.filePath("settings.ini"));
  EXPECT_EQ(reread.readInt("StayOnTop"), 1);
}

// Loading the English table gives the language menu its items. Picking German must relabel the
// existing menus at once, move the check mark from Language0 to Language1, and be saved as
// CurrentLanguage "de".
TEST_F(WindowTest, ChoosingALanguageRelabelsTheMenuAtOnce) {
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "en");
  LumoraMainForm& w = window();
  EXPECT_EQ(menuTitles(w).value(0), "File");
  QMenu* languages = w.actions().languageMenu();
  QStringList items;
  for (QAction* item : languages->actions()) items << item->text();
  // At least English, one other language and the closing Add Language item.
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items.first(), "English");
  EXPECT_EQ(items.last(), "Add Language...");
  languages->findChild<QAction*>("Language1")->trigger();  // Deutsch
  EXPECT_EQ(translation().CurrentLanguage, "de");
  EXPECT_EQ(menuTitles(w).value(0), "Datei");
  EXPECT_TRUE(languages->findChild<QAction*>("Language1")->isChecked());
  EXPECT_FALSE(languages->findChild<QAction*>("Language0")->isChecked());
  w.SaveSettingsInRegistry();
  SettingsStore reread(root_.filePath("settings.ini"));
  EXPECT_EQ(reread.readText("CurrentLanguage"), "de");
}

// The box's caption comes from MessageKind, Error giving "Erreur" in French. The labels come from
// the button mask.
TEST_F(WindowTest, TheMessageBoxShowsItsCaptionAndButtonsTranslated) {
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "fr");
  std::unique_ptr<QMessageBox> box(makeTranslatedMessageBox("x", MessageKind::Error, mbYes | mbCancel, nullptr));
  EXPECT_EQ(box->windowTitle(), "Erreur");
  QStringList buttons;
  for (QAbstractButton* b : box->buttons()) buttons << b->text();
  // Sorted so that the check does not depend on the order the box lays out its buttons.
  buttons.sort();
  EXPECT_EQ(buttons, QStringList({"Annuler", "Oui"}));
}

// No table is loaded here, so the menu holds only a separator and the add item. Triggering it puts
// exactly one message to the prompter.
TEST_F(WindowTest, WithoutATranslationFileTheLanguageMenuOnlyOffersToAddOne) {
  LumoraMainForm& w = window();
  const QList<QAction*> items = w.actions().languageMenu()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->isSeparator());
  EXPECT_EQ(items[1]->text(), "Add Language...");
  items[1]->trigger();
  ASSERT_EQ(prompter_.asked.size(), 1);
  EXPECT_TRUE(prompter_.asked[0].startsWith("Do you want to help us to translate Lumora to your language?\r\n\r\n"));
  EXPECT_TRUE(prompter_.asked[0].endsWith(")\r\nTHANK YOU!"));
}

// recent.txt is read from appdata/Lumora at start, in file order. Opening an existing file puts it
// first. A blank image created with a size is not added, so three entries remain.
TEST_F(WindowTest, TheRecentListIsReadAtStartAndGrowsWithOpenedFiles) {
  QDir().mkpath(root_.filePath("appdata/Lumora"));
  QFile recent(root_.filePath("appdata/Lumora/recent.txt"));
  ASSERT_TRUE(recent.open(QIODevice::WriteOnly));
  recent.write("/photos/old.jpg\n/photos/older.jpg\n");  // no byte-order mark
  recent.close();
  LumoraMainForm& w = window();
  EXPECT_EQ(w.recentFiles().paths(), QStringList({"/photos/old.jpg", "/photos/older.jpg"}));
  const QString opened = picture("new.png");
  w.CreateEditorTab(opened, false);
  w.CreateEditorTab(picture("new2.png"), true, 10, 10);  // a new image is not a recent file
  EXPECT_EQ(w.recentFiles().paths().value(0), opened);
  EXPECT_EQ(w.recentFiles().paths().size(), 3);
  EXPECT_EQ(w.actions().recentMenu()->actions().value(0)->text(), opened);
}

// A relative name is resolved against the working folder in force while the tab is created.
// WorkingFolder is held only for the inner block. Opening the same file again by its whole path
// leaves one recent entry, so both opens count as the same file.
TEST_F(WindowTest, AFileNamedRelativeToTheWorkingFolderIsKnownByItsWholePath) {
  LumoraMainForm& w = window();
  const QString photo = picture("photo.png");
  {
    const WorkingFolder working(root_.path());
    w.CreateEditorTab("photo.png", false);
  }
  EXPECT_EQ(w.activeDocument()->TheFileName(), photo);
  EXPECT_EQ(w.settings().fOpenFile_RecentFolder, root_.path());
  w.CreateEditorTab(photo, false);
  EXPECT_EQ(w.recentFiles().paths(), QStringList{photo});
}

}  // namespace
}  // namespace lumo
