// Presets as a user meets them: the preset editor and its files, the selection dialog
// with its remembered ticks, and the versions made from the ticked presets.
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "support/WindowFixture.h"
#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "engine/effects/EffectsList.h"
#include "engine/io/ImageFile.h"
#include "engine/pixels/QImageBridge.h"
#include "engine/render/ConvertToImage.h"
#include "engine/widgets/EffectPage.h"
#include "engine/widgets/ParamControls.h"
#include "engine/widgets/PreviewsDialog.h"
#include "platform/UserFolders.h"
#include "settings/TextLines.h"
#include "versions/VersionNames.h"
#include "versions/VersionPresets.h"
#include "versions/VersionPresetsSelection.h"
#include "versions/VersionsPanel.h"

namespace lumo {
namespace {

// The cases pin down presetVersionName: "Source (Preset)" when that name is free, otherwise the
// first free counter from 2 upward. With "Original (Warm)" and "Original (Warm) 3" taken, the
// answer is "Original (Warm) 2". The comparison is case sensitive, so "original (warm)" does not
// block "Original (Warm)".
TEST(PresetVersionNames, SourceAndPresetThenACounterFromTwoComparedExactly) {
  struct Case {
    QString source, preset;
    QStringList taken;
    QString expected;
  };
  const Case cases[] = {
      {"Original", "Warm", {"Original"}, "Original (Warm)"},
      {"Original", "Warm", {"Original", "Original (Warm)"}, "Original (Warm) 2"},
      {"Original", "Warm", {"Original", "Original (Warm)", "Original (Warm) 2"}, "Original (Warm) 3"},
      {"Original", "Warm", {"Original (Warm)", "Original (Warm) 3"}, "Original (Warm) 2"},
      {"Original", "Warm", {"original (warm)"}, "Original (Warm)"},  // letter case counts
      {"Copy 1 of Original", "Sepia", {"Original", "Copy 1 of Original"}, "Copy 1 of Original (Sepia)"},
  };
  // The taken list, joined with '|', is printed on failure so the failing case can be identified.
  for (const Case& c : cases)
    EXPECT_EQ(presetVersionName(c.source, c.preset, c.taken), c.expected) << c.taken.join('|').toStdString();
}

// These are effect lines as they appear in presetsdata.dt. The tests only compare, write and apply
// them; a later test shows that kDisabled leaves the pixels as they were.
const QString kWarm = "4/1/40/0/-40/0";     // red up, blue down, every tone
const QString kSharp = "13/1/100/2/0";
const QString kDisabled = "4/0/40/0/-40/0";  // the warm change, switched off

// Drives the real main window. A preset dialog that would run modally is instead handed to a
// queued handler on prompter_. Each queued handler must close its dialog with one of the dialog's
// own buttons.
class PresetsTest : public WindowTest {
 protected:
  // The user's data folder for the app. While its preset files are absent, the first-run test
  // shows the delivered files being read instead.
  QString appData() { return applicationDataFolder() + "/Lumora"; }
  // The delivered data files in the source tree, which are compared against what the editor lists
  // on first run.
  QString delivered(const char* file) { return QStringLiteral(LUMO_SOURCE_DIR "/data/") + file; }
  // Preset files of the user's own, as the editor would have written them.
  void ownPresets(const QStringList& names, const QStringList& effects) {
    // An ASSERT inside a void helper returns only from the helper. A failed write therefore skips
    // the data file, but the calling test carries on.
    ASSERT_TRUE(writeTextLines(appData() + "/presetsnames.dt", names));
    // Both files are parallel by line: line i of the data file is the effect of name i.
    ASSERT_TRUE(writeTextLines(appData() + "/presetsdata.dt", effects));
  }
  // The window with the versions page shown and one photo of `colour` open.
  LumoraMainForm& open(QColor colour = QColor(128, 128, 128)) {
    // The window is shown at a fixed size so that list rows have real geometry for clicks and
    // grabs.
    LumoraMainForm& w = window();
    w.resize(1200, 800);
    w.show();
    auto* pages = w.findChild<QTabWidget*>("PageControlLayersAndVersions");
    // The versions page is made current so the versions panel and its buttons are visible.
    pages->setCurrentWidget(pages->findChild<QWidget*>("TabSheetVersions"));
    // A 60 by 40 photo of one colour, which is the size the white mask in addLayers covers.
    w.CreateEditorTab(picture("photo.png", 60, 40, colour), false);
    return w;
  }
  TFormPresetEditor& editor() { return *forms_->FormPresetEditor; }
  TFormPresetSelection& selection() { return *forms_->FormPresetSelection; }
  QToolButton* button(const char* name) { return window().findChild<QToolButton*>(name); }
  // Version names in list row order, compared against viewNames() by several tests to check that
  // list and views agree.
  QStringList entries() {
    auto* list = window().findChild<QListWidget*>("lbVersions");
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  static QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  static QStringList ticked(const TFormPresetSelection& s) {
    QStringList names;
    for (int i = 0; i < s.lbPresetNames->count(); ++i)
      if (s.isTicked(i)) names << s.lbPresetNames->item(i)->text();
    return names;
  }
  // Ticks exactly the entries named in `names`.
  static void tick(TFormPresetSelection& s, const QStringList& names) {
    // Every row is set, so earlier ticks are cleared. Two rows with the same name are both ticked
    // when that name is listed.
    for (int i = 0; i < s.lbPresetNames->count(); ++i)
      s.lbPresetNames->item(i)->setCheckState(names.contains(s.lbPresetNames->item(i)->text()) ? Qt::Checked
                                                                                               : Qt::Unchecked);
  }
  // Both the current row and the selected flag are set, because the editor enables Remove, Edit
  // and Rename only while an entry is selected.
  static void select(TFormPresetEditor& e, int row) {
    e.lbPresetNames->setCurrentRow(row);
    e.lbPresetNames->item(row)->setSelected(true);
  }

  // The next dialog of type D is shown, handed to `act` and run to its end as a modal run
  // would be; `act` closes it with one of its buttons.
  template <typename D>
  void expectDialog(std::function<void(D&)> act) {
    // Handlers are consumed in push order, one per dialog that opens. The handler's return value
    // stands in for the modal result the code under test sees.
    prompter_.dialogs.push_back([act](QDialog& shown) {
      auto* dialog = qobject_cast<D*>(&shown);
      EXPECT_NE(dialog, nullptr) << shown.objectName().toStdString();
      // A dialog of the wrong type is reported as Rejected, so the code under test takes its
      // cancel path.
      if (!dialog) return int(QDialog::Rejected);
      dialog->show();
      act(*dialog);
      // If act leaves the dialog open for 20 seconds, the dialog is rejected here so the test
      // cannot hang.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 20000)) << "the dialog was left open";
      if (dialog->isVisible()) dialog->reject();
      // Qualified so that the accept or reject code kept by QDialog is returned, even where D
      // declares its own result.
      return dialog->QDialog::result();
    });
  }
  // The effect dialog: `choose` sets it up, then OK is pressed (Cancel when it returns false).
  void expectEffect(std::function<bool(PreviewsDialog&)> choose) {
    expectDialog<PreviewsDialog>([choose](PreviewsDialog& d) {
      // choose runs before either button is pressed; its return value picks btnOK or btnCancel.
      d.findChild<QPushButton*>(choose(d) ? "btnOK" : "btnCancel")->click();
    });
  }
  static void setNumber(PreviewsDialog& d, PreviewEffect page, const char* key, double value) {
    // The page is made current first, then the spin box behind key on that page is set. The
    // control found under key must be a NumberControl.
    d.setCurrentPage(page);
    dynamic_cast<NumberControl*>(d.page(page)->control(key))->spinBox()->setValue(value);
  }
  // Runs the command with the selection dialog answered by `act`.
  void createFromPresets(std::function<void(TFormPresetSelection&)> act) {
    // The handler is queued before the click, because the click opens the dialog modally. The
    // empty queue afterwards proves the dialog was actually shown.
    expectDialog<TFormPresetSelection>(act);
    button("btnCreateVersionsUsingPresets")->click();
    EXPECT_TRUE(prompter_.dialogs.empty());
  }
  // Ticks `names`, chooses `method` and confirms.
  void createFromPresets(const QStringList& names, int method = 0) {
    createFromPresets([names, method](TFormPresetSelection& s) {
      tick(s, names);
      s.cmbMultilayersProcessingMethod->setCurrentIndex(method);
      // Button2 is the selection dialog's OK, which stays disabled until at least one preset is
      // ticked.
      s.Button2->click();
    });
  }
  static QColor pixel(const Layer& layer, int x, int y) {
    // The layer must be an ImageLayer; text layers are checked through their kind before this is
    // used on them.
    return toQImage(static_cast<const ImageLayer&>(layer).bitmap).pixelColor(x, y);
  }
};

// Button roles in the editor, as these tests use them: Button1 adds, Button2 closes, Button3
// removes, Button4 edits and Button5 renames.
TEST_F(PresetsTest, FirstRunListsTheDeliveredPresetsAndClosingWritesBothFilesToTheUsersFolder) {
  open();
  const QStringList names = readTextLines(delivered("presetsnames.dt")).value();
  const QStringList effects = readTextLines(delivered("presetsdata.dt")).value();
  ASSERT_GE(names.size(), 8);
  ASSERT_EQ(names.size(), effects.size());
  for (const char* name : {"Warm", "Cool", "Black and White", "Vivid", "Soft", "Sharpen", "Vintage"})
    EXPECT_TRUE(names.contains(name)) << name;
  // Precondition: no user file exists yet, so the names the editor lists can only come from the
  // delivered file.
  ASSERT_FALSE(QFileInfo::exists(appData() + "/presetsnames.dt"));

  expectDialog<TFormPresetEditor>([&](TFormPresetEditor& e) {
    EXPECT_EQ(e.windowTitle(), "Variant Presets");
    EXPECT_EQ(listed(e.lbPresetNames), names);
    EXPECT_EQ(e.PresetsData, effects);
    // Nothing is selected, so only Add and Close can act.
    EXPECT_TRUE(e.Button1->isEnabled());
    EXPECT_FALSE(e.Button3->isEnabled());
    EXPECT_FALSE(e.Button4->isEnabled());
    EXPECT_FALSE(e.Button5->isEnabled());
    // Selecting row 1 is what turns on Remove, Edit and Rename.
    select(e, 1);
    EXPECT_TRUE(e.Button3->isEnabled() && e.Button4->isEnabled() && e.Button5->isEnabled());
    e.Button2->click();
  });
  // Clicking runs the handler above; closing the editor writes both user files.
  button("btnPresetEditor")->click();
  // dialogsShown records the object name of each dialog in the order it was shown.
  EXPECT_EQ(prompter_.dialogsShown, QStringList({"FormPresetEditor"}));
  EXPECT_EQ(readTextLines(appData() + "/presetsnames.dt"), names);
  EXPECT_EQ(readTextLines(appData() + "/presetsdata.dt"), effects);
}

TEST_F(PresetsTest, EveryDeliveredPresetChangesThePreviewPhoto) {
  Bitmap photo;
  IOParams params;
  ASSERT_TRUE(loadImageFile(QStringLiteral(LUMO_SOURCE_DIR "/data/examples/photo.jpg"), photo, params, nullptr));
  // The photo is scaled to 240 by 150 before each preset is applied to it.
  photo = fromQImage(toQImage(photo).scaled(240, 150));
  const QStringList names = readTextLines(delivered("presetsnames.dt")).value();
  const QStringList effects = readTextLines(delivered("presetsdata.dt")).value();
  for (qsizetype i = 0; i < effects.size(); ++i) {
    // Each is written as the effect text form writes it, whatever the user's numbers.
    const ImageEffect effect = ImageEffect::fromText(effects[i], QLocale(QLocale::German));
    EXPECT_EQ(effect.toText(QLocale::c()), effects[i]) << names[i].toStdString();
    EXPECT_TRUE(effect.enabled);
    const QImage before = toQImage(photo), after = toQImage(EffectsList{{effect}}.apply(photo));
    EXPECT_EQ(after.size(), before.size()) << names[i].toStdString();
    // The effected image is converted to the original's format, so that a format difference alone
    // cannot count as a change.
    EXPECT_NE(after.convertToFormat(before.format()), before) << names[i].toStdString();
  }
}

TEST_F(PresetsTest, AddAsksForANameThenAnEffectAndAddsOnlyWhenBothAreGiven) {
  open();
  ownPresets({"Warm"}, {kWarm});
  // Answers for the three name prompts, in order: the first Add is cancelled, the second names
  // "Bright" but its effect is cancelled, and the third names "Brighter".
  prompter_.texts = {std::nullopt, QString("Bright"), QString("Brighter")};
  expectDialog<TFormPresetEditor>([&](TFormPresetEditor& e) {
    // Cancelled name: no effect dialog.
    e.Button1->click();
    // A cancelled name opens no effect dialog, so only the editor appears in dialogsShown.
    EXPECT_EQ(prompter_.dialogsShown, QStringList({"FormPresetEditor"}));
    // Cancelled effect: nothing added.
    expectEffect([](PreviewsDialog& d) {
      // The copy-to-source button is hidden when the effect dialog is used to define a preset.
      EXPECT_FALSE(d.findChild<QPushButton*>("btnCopyToSource")->isVisible());
      setNumber(d, PreviewEffect::peContrast, "CONTRAST_BRIGHTNESS", 30);
      return false;
    });
    e.Button1->click();
    EXPECT_EQ(listed(e.lbPresetNames), QStringList({"Warm"}));
    EXPECT_EQ(e.PresetsData, QStringList({kWarm}));
    // Confirmed: the name and the effect's text are appended, starting from defaults.
    expectEffect([](PreviewsDialog& d) {
      EXPECT_EQ(d.effect().integer("CONTRAST_CONTRAST"), 0);
      // The new effect starts at defaults: the brightness of 30 from the cancelled dialog is not
      // carried over.
      EXPECT_EQ(d.effect().integer("CONTRAST_BRIGHTNESS"), 0) << "the cancelled choice is not kept";
      setNumber(d, PreviewEffect::peContrast, "CONTRAST_BRIGHTNESS", 30);
      return true;
    });
    e.Button1->click();
    EXPECT_EQ(listed(e.lbPresetNames), QStringList({"Warm", "Brighter"}));
    // Brightness 30 on the contrast page is stored as "1/1/0/30" at the end, beside the new name.
    EXPECT_EQ(e.PresetsData, QStringList({kWarm, "1/1/0/30"}));
    e.Button2->click();
  });
  button("btnPresetEditor")->click();
  // There is one name prompt per Add click, three in all, including the cancelled one.
  EXPECT_EQ(prompter_.asked, QStringList(3, "Specify the name of preset:"));
  EXPECT_EQ(readTextLines(appData() + "/presetsnames.dt"), QStringList({"Warm", "Brighter"}));
  EXPECT_EQ(readTextLines(appData() + "/presetsdata.dt"), QStringList({kWarm, "1/1/0/30"}));
}

TEST_F(PresetsTest, EditRenameAndRemoveKeepNamesAndEffectsInStep) {
  open();
  ownPresets({"Warm", "Sharp", "Off"}, {kWarm, kSharp, kDisabled});
  // The only text answer, which Rename consumes as the new name.
  prompter_.texts = {QString("Crisp")};
  expectDialog<TFormPresetEditor>([&](TFormPresetEditor& e) {
    // Edit opens on the preset's own effect; its name and place stay.
    select(e, 1);
    expectEffect([](PreviewsDialog& d) {
      // Edit opens the effect dialog on the page of the preset's own effect, loaded with that
      // effect's values.
      EXPECT_EQ(d.currentPage(), PreviewEffect::peSharpen);
      EXPECT_EQ(d.effect(), ImageEffect::fromText(kSharp));
      setNumber(d, PreviewEffect::peSharpen, "SHARPEN_SHARPEN", 150);
      return true;
    });
    e.Button4->click();
    EXPECT_EQ(listed(e.lbPresetNames), QStringList({"Warm", "Sharp", "Off"}));
    // Only row 1's data line changes; the names and their order stay as they were.
    EXPECT_EQ(e.PresetsData, QStringList({kWarm, "13/1/150/2/0", kDisabled}));
    // Rename offers the current name.
    e.Button5->click();
    EXPECT_EQ(listed(e.lbPresetNames), QStringList({"Warm", "Crisp", "Off"}));
    // Remove takes the name and its effect, without asking.
    select(e, 0);
    e.Button3->click();
    EXPECT_EQ(listed(e.lbPresetNames), QStringList({"Crisp", "Off"}));
    EXPECT_EQ(e.PresetsData, QStringList({"13/1/150/2/0", kDisabled}));
    // Removing leaves nothing selected, so Edit is disabled again.
    EXPECT_FALSE(e.Button4->isEnabled());
    e.Button2->click();
  });
  button("btnPresetEditor")->click();
  // Only Rename asked for a name; Edit and Remove asked nothing.
  EXPECT_EQ(prompter_.asked, QStringList({"Specify the name of preset:"}));
  EXPECT_EQ(readTextLines(appData() + "/presetsnames.dt"), QStringList({"Crisp", "Off"}));
  EXPECT_EQ(readTextLines(appData() + "/presetsdata.dt"), QStringList({"13/1/150/2/0", kDisabled}));
}

TEST_F(PresetsTest, ADataFileShorterThanTheNamesGainsEmptyEffectsSoLaterPresetsKeepTheirPlace) {
  open();
  // Three names but only one data line.
  ownPresets({"Warm", "Lost", "New"}, {kWarm});
  expectDialog<TFormPresetEditor>([&](TFormPresetEditor& e) {
    select(e, 2);
    expectEffect([](PreviewsDialog&) { return true; });
    e.Button4->click();
    // Editing row 2 pads row 1 with an empty line, so the default effect "1/1/0/0" lands at index
    // 2, in step with its name.
    EXPECT_EQ(e.PresetsData, QStringList({kWarm, QString(), "1/1/0/0"}));
    e.Button2->click();
  });
  button("btnPresetEditor")->click();
}

TEST_F(PresetsTest, TheSelectionRemembersItsTicksAndNeedsOneForOK) {
  open();
  // "Warm" appears twice, to show how ticks are remembered for duplicate names.
  ownPresets({"Warm", "Sharp", "Warm", "Off"}, {kWarm, kSharp, kWarm, kDisabled});
  createFromPresets([&](TFormPresetSelection& s) {
    EXPECT_EQ(s.windowTitle(), "New Variants with Presets");
    EXPECT_EQ(listed(s.lbPresetNames), QStringList({"Warm", "Sharp", "Warm", "Off"}));
    EXPECT_TRUE(ticked(s).isEmpty());
    // OK is off with no ticks; Button1 (tick all) and Button3 (clear all) are always available.
    EXPECT_FALSE(s.Button2->isEnabled());
    EXPECT_TRUE(s.Button1->isEnabled() && s.Button3->isEnabled());
    s.Button1->click();
    EXPECT_EQ(ticked(s), listed(s.lbPresetNames));
    EXPECT_TRUE(s.Button2->isEnabled());
    s.Button3->click();
    EXPECT_TRUE(ticked(s).isEmpty());
    EXPECT_FALSE(s.Button2->isEnabled());
    // Only the first "Warm" is ticked.
    s.lbPresetNames->item(0)->setCheckState(Qt::Checked);
    s.lbPresetNames->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(s.Button2->isEnabled());
    s.Button2->click();
  });
  // Tag is 1 after OK and 0 after Cancel, as checked again further down.
  EXPECT_EQ(selection().Tag, 1);
  // Only on OK, the ticked names are written to selectedpresets.dt. "Warm" is stored once, even
  // though only one of its two rows was ticked.
  EXPECT_EQ(readTextLines(appData() + "/selectedpresets.dt"), QStringList({"Warm", "Sharp"}));
  // One version per ticked preset, appended in list order after the existing ones.
  EXPECT_EQ(entries(), QStringList({"Original", "Original (Warm)", "Original (Sharp)"}));

  // The ticks come back by name, for both presets called "Warm"; Cancel leaves them.
  createFromPresets([&](TFormPresetSelection& s) {
    // Ticks are restored by name, so every row named "Warm" comes back ticked, including the row
    // that was not ticked before.
    EXPECT_EQ(ticked(s), QStringList({"Warm", "Sharp", "Warm"}));
    s.Button3->click();
    // Button3 clears all ticks and Button5 cancels, so the cleared ticks are never saved and the
    // earlier file remains.
    s.Button5->click();
  });
  EXPECT_EQ(selection().Tag, 0);
  EXPECT_EQ(readTextLines(appData() + "/selectedpresets.dt"), QStringList({"Warm", "Sharp"}));
  EXPECT_EQ(entries().size(), 3);
}

TEST_F(PresetsTest, ThePresetsEditorOpenedFromTheSelectionKeepsTicksByName) {
  open();
  ownPresets({"Warm", "Sharp", "Off"}, {kWarm, kSharp, kDisabled});
  // The answer for the Rename inside the nested editor.
  prompter_.texts = {QString("Hot")};
  createFromPresets([&](TFormPresetSelection& s) {
    s.Button1->click();
    // This handler is queued from inside the selection's handler, so it serves the editor that
    // Button4 opens while the selection dialog is still up.
    expectDialog<TFormPresetEditor>([](TFormPresetEditor& e) {
      select(e, 0);
      e.Button5->click();  // Warm becomes Hot
      select(e, 2);
      e.Button3->click();  // Off goes
      e.Button2->click();
    });
    // After the editor closes, the selection reloads the presets and re-ticks them by name. "Hot"
    // is a new name and so unticked, "Sharp" is kept, and "Off" is gone.
    s.Button4->click();
    EXPECT_EQ(listed(s.lbPresetNames), QStringList({"Hot", "Sharp"}));
    EXPECT_EQ(ticked(s), QStringList({"Sharp"}));
    s.Button5->click();
  });
  // The editor ran nested inside the selection, which is why the selection is listed first.
  EXPECT_EQ(prompter_.dialogsShown, QStringList({"FormPresetSelection", "FormPresetEditor"}));
  // The selection was cancelled, so no versions were made.
  EXPECT_EQ(entries(), QStringList({"Original"}));
}

TEST_F(PresetsTest, EachTickedPresetMakesAVersionAtTheEndWhileTheShownOneStaysAsItWas) {
  LumoraMainForm& w = open(QColor(128, 128, 128));
  ownPresets({"Warm", "Off", "Sharp"}, {kWarm, kDisabled, kSharp});
  VersionView* original = w.ActiveImageEnView();
  auto* bar = w.findChild<QProgressBar*>("ProgressBar1");
  createFromPresets([&](TFormPresetSelection& s) {
    // Panel4 holds the question about layers, which is hidden when the version has a single layer.
    EXPECT_TRUE(s.Panel4->isHidden()) << "one layer: no question about layers";
    tick(s, {"Warm", "Sharp"});
    s.Button2->click();
  });
  EXPECT_EQ(entries(), QStringList({"Original", "Original (Warm)", "Original (Sharp)"}));
  EXPECT_EQ(viewNames(), entries());
  // Making the versions does not switch away from the shown version, and its pixels stay at the
  // starting grey.
  EXPECT_EQ(w.ActiveImageEnView(), original);
  EXPECT_EQ(window().findChild<QListWidget*>("lbVersions")->currentRow(), 0);
  EXPECT_EQ(pixel(original->version().Layers.at(0), 5, 5), QColor(128, 128, 128));
  VersionView* warm = views()[1];
  // The mid-grey photo after kWarm, which raises red and lowers blue while leaving green.
  EXPECT_EQ(pixel(warm->version().Layers.at(0), 5, 5), QColor(168, 128, 88));
  // New versions are hidden, marked modified, share the source's file name and start with an empty
  // undo history.
  EXPECT_TRUE(warm->isHidden());
  EXPECT_TRUE(warm->isModified());
  EXPECT_EQ(warm->TheFileName(), original->TheFileName());
  EXPECT_FALSE(warm->history().canUndo()) << "a new version starts its own history";
  // After the run, the progress bar is back at 0 of 100 and SkipProgressBarChanging is cleared.
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_FALSE(w.SkipProgressBarChanging);

  // Again from the menu: the names count on; a switched-off preset copies the pixels.
  createFromPresets({"Warm", "Off"});
  // "Original (Warm)" is already taken, so the counter gives "Original (Warm) 2". The switched-off
  // preset yields an unchanged copy of the grey.
  EXPECT_EQ(entries().mid(3), QStringList({"Original (Warm) 2", "Original (Off)"}));
  EXPECT_EQ(pixel(views()[4]->version().Layers.at(0), 5, 5), QColor(128, 128, 128));
}

TEST_F(PresetsTest, NewNamesStartWithTheShownVersionsName) {
  LumoraMainForm& w = open();
  ownPresets({"Warm"}, {kWarm});
  button("btAddVersion")->click();
  auto* list = w.findChild<QListWidget*>("lbVersions");
  // The row is set, then the panel's click handler is called directly so that the copy becomes the
  // shown version.
  list->setCurrentRow(1);
  w.findChild<VersionsPanel*>()->lbVersionsClick(false);
  ASSERT_EQ(w.ActiveImageEnView()->VersionName(), "Copy 1 of Original");
  expectDialog<TFormPresetSelection>([](TFormPresetSelection& s) {
    tick(s, {"Warm"});
    s.Button2->click();
  });
  // The popup menu's action runs the same command as the button.
  w.findChild<QMenu*>("PopupMenu1")->findChild<QAction*>("miAddVersionswithPresets")->trigger();
  // The new name starts from the shown version, "Copy 1 of Original", not from the first version.
  EXPECT_EQ(entries(), QStringList({"Original", "Copy 1 of Original", "Copy 1 of Original (Warm)"}));
  EXPECT_EQ(w.ActiveImageEnView(), views()[1]);
}

TEST_F(PresetsTest, CancelMakesNothingAndResetsTheProgressBar) {
  LumoraMainForm& w = open();
  ownPresets({"Warm"}, {kWarm});
  auto* bar = w.findChild<QProgressBar*>("ProgressBar1");
  // A non-zero value, so the test can show that Cancel resets the bar.
  bar->setValue(37);
  createFromPresets([](TFormPresetSelection& s) {
    tick(s, {"Warm"});
    // Button5 cancels even though a preset is ticked.
    s.Button5->click();
  });
  EXPECT_EQ(entries(), QStringList({"Original"}));
  EXPECT_EQ(bar->value(), 0);
  // A cancelled selection writes no remembered ticks.
  EXPECT_FALSE(QFileInfo::exists(appData() + "/selectedpresets.dt"));
}

TEST_F(PresetsTest, APresetWithoutAnEffectStopsTheRunWithAMessageKeepingWhatWasMade) {
  LumoraMainForm& w = open();
  // The selection reads these names; the effects come from a shorter file.
  ownPresets({"Warm", "Lost", "Sharp"}, {kWarm});
  createFromPresets({"Warm", "Lost", "Sharp"});
  // The run goes in order: "Warm" is made, "Lost" stops it, and "Sharp" is never made, while the
  // version already made is kept.
  EXPECT_EQ(entries(), QStringList({"Original", "Original (Warm)"}));
  EXPECT_EQ(prompter_.asked, QStringList({"The preset \"Lost\" cannot be applied to this picture."}));
  EXPECT_FALSE(w.SkipProgressBarChanging);
  EXPECT_EQ(w.findChild<QProgressBar*>("ProgressBar1")->value(), 0);
}

// A grey background, black text above it and a white mask over the text.
void addLayers(VersionView& view, uint8_t flip = 0) {
  Version& v = view.version();
  auto text = createLayer(LayerKind::ielkText);
  static_cast<TextLayer&>(*text).fText = "Lumora";
  text->setRect(QRectF(4, 4, 50, 24));
  // A flip of 1 mirrors the text left to right, as the rasterising test relies on.
  text->fFlip = flip;
  v.Layers.add(std::move(text));
  auto mask = std::make_unique<ImageLayer>();
  mask->bitmap = fromQImage([] {
    QImage white(60, 40, QImage::Format_RGB888);
    white.fill(Qt::white);
    return white;
  }());
  mask->setRect(QRectF(0, 0, 60, 40));
  mask->fIsMask = true;
  v.Layers.add(std::move(mask));
  view.updateImage();
}

TEST_F(PresetsTest, TheLayerMethodDecidesWhatAPresetMeetsInALayeredVersion) {
  struct Case {
    int method;
    int layers;            // of the new version
    bool textStaysText;
  };
  // Method 0 flattens to one layer. Method 1 keeps three layers with the text still text. Method 2
  // keeps three layers but turns the text into pixels, which the preset then changes.
  const Case cases[] = {{0, 1, false}, {1, 3, true}, {2, 3, false}};
  LumoraMainForm& w = open(QColor(128, 128, 128));
  ownPresets({"Warm"}, {kWarm});
  VersionView* source = w.ActiveImageEnView();
  addLayers(*source);
  // A copy of the source stack, used to compare the text rectangle and the rasterised text
  // afterwards.
  const LayerStack before = source->version().Layers;
  // Each case adds one more version, so three cases leave four entries.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    createFromPresets([&](TFormPresetSelection& s) {
      EXPECT_FALSE(s.Panel4->isHidden());
      tick(s, {"Warm"});
      s.cmbMultilayersProcessingMethod->setCurrentIndex(c.method);
      s.Button2->click();
    });
    // The newest version is the last view, because new versions are appended.
    const LayerStack& made = views().back()->version().Layers;
    ASSERT_EQ(made.count(), c.layers);
    EXPECT_EQ(made.currentIndex(), 0);
    // Point (58,38) lies outside the text rectangle, so under every method it shows the background
    // after the effect.
    EXPECT_EQ(pixel(made.at(0), 58, 38), QColor(168, 128, 88)) << "the background takes the effect";
    if (c.layers == 3) {
      EXPECT_EQ(made.at(1).kind() == LayerKind::ielkText, c.textStaysText);
      if (c.textStaysText) {
        EXPECT_EQ(static_cast<const TextLayer&>(made.at(1)).fText, "Lumora");
        EXPECT_EQ(made.at(1).rect(), before.at(1).rect());
      } else {
        // The text's black turned warm as well.
        const QImage untouched = toQImage(convertToImageLayer(before.at(1))->bitmap);
        const QImage warmed = toQImage(static_cast<const ImageLayer&>(made.at(1)).bitmap);
        ASSERT_EQ(warmed.size(), untouched.size());
        EXPECT_NE(warmed.convertToFormat(untouched.format()), untouched);
      }
      // The mask says where the text shows; no preset changes that.
      EXPECT_TRUE(made.at(2).fIsMask);
      // Point (10,10) lies inside the text, yet the mask is still white there after the preset.
      EXPECT_EQ(pixel(made.at(2), 10, 10), QColor(Qt::white));
    }
  }
  EXPECT_EQ(entries().size(), 4);
  // The source keeps its layers as they were.
  EXPECT_EQ(w.ActiveImageEnView(), source);
  EXPECT_EQ(source->version().Layers.count(), 3);
  EXPECT_EQ(source->version().Layers.at(1).kind(), LayerKind::ielkText);
}

TEST_F(PresetsTest, RasterisingAFlippedLayerPutsTheFlipIntoItsPixels) {
  LumoraMainForm& w = open();
  ownPresets({"Off"}, {kDisabled});
  VersionView* source = w.ActiveImageEnView();
  addLayers(*source, 1);  // the text mirrored left to right
  // The test expects the new version's layer to equal this image mirrored with fFlip reset to 0,
  // so the flip ends up applied once, in the pixels.
  const QImage drawn = toQImage(convertToImageLayer(source->version().Layers.at(1))->bitmap);
  // Method 2 with the switched-off preset, so the only change to the text's pixels comes from
  // rasterising the flip.
  createFromPresets({"Off"}, 2);
  const LayerStack& made = views()[1]->version().Layers;
  const auto& text = static_cast<const ImageLayer&>(made.at(1));
  EXPECT_EQ(text.fFlip, 0);
  EXPECT_EQ(toQImage(text.bitmap), drawn.mirrored(true, false));
  EXPECT_EQ(made.currentIndex(), 0);
}

}  // namespace
}  // namespace lumo
