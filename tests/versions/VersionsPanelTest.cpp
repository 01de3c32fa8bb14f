// The "Variants" page as a user meets it: duplicating, switching, renaming, removing
// and promoting versions of a document, and how the list draws them.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "support/WindowFixture.h"
#include "app/CloseTabSheet.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "document/ProjectFile.h"
#include "core/VersionView.h"
#include "settings/Translation.h"
#include "versions/VersionNames.h"
#include "versions/VersionsPanel.h"

namespace lumo {
namespace {

// The cases pin down duplicateName: "Copy N of Source" with the first free N from 1, filling gaps,
// so with 1 and 3 taken the answer is 2. The comparison is case sensitive.
TEST(VersionNames, DuplicatesTakeTheFirstFreeNumberComparedExactly) {
  struct Case {
    QStringList taken;
    QString expected;
  };
  const Case cases[] = {
      {{"Original"}, "Copy 1 of Original"},
      {{"Original", "Copy 1 of Original"}, "Copy 2 of Original"},
      {{"Original", "Copy 1 of Original", "Copy 3 of Original"}, "Copy 2 of Original"},
      {{"Original", "copy 1 of original"}, "Copy 1 of Original"},  // letter case counts here
  };
  for (const Case& c : cases) EXPECT_EQ(duplicateName("Original", c.taken), c.expected) << c.taken.join('|').toStdString();
}

// The helpers drive the versions panel the way a user would, through real clicks, buttons and
// popup-menu actions by object name.
class VersionsTest : public WindowTest {
 protected:
  LumoraMainForm& open() {
    LumoraMainForm& w = window();
    w.resize(1200, 800);
    w.show();
    auto* pages = w.findChild<QTabWidget*>("PageControlLayersAndVersions");
    pages->setCurrentWidget(pages->findChild<QWidget*>("TabSheetVersions"));
    w.CreateEditorTab(picture("photo.png", 60, 40), false);
    return w;
  }
  QListWidget* list() { return window().findChild<QListWidget*>("lbVersions"); }
  VersionsPanel* panel() { return window().findChild<VersionsPanel*>("VersionsPanel"); }
  QToolButton* button(const char* name) { return window().findChild<QToolButton*>(name); }
  QAction* menuItem(const char* name) { return window().findChild<QMenu*>("PopupMenu1")->findChild<QAction*>(name); }
  // Edit1 is the line edit that appears over an entry for renaming in place.
  QLineEdit* edit() { return window().findChild<QLineEdit*>("Edit1"); }
  // The current editor tab, whose caption ends in " *" while the document has unsaved changes.
  CloseTabSheet* tab() {
    return qobject_cast<CloseTabSheet*>(window().findChild<QTabWidget*>("pgcEditor")->currentWidget());
  }
  QStringList entries() {
    QStringList names;
    for (int i = 0; i < list()->count(); ++i) names << list()->item(i)->text();
    return names;
  }
  int visibleCount() {
    int n = 0;
    // Counts the views that are not hidden; the panel is expected to keep exactly one visible.
    for (VersionView* v : views()) n += !v->isHidden();
    return n;
  }
  void clickEntry(int row) {
    // The click goes to the viewport at the row's centre, so the panel's mouse handling runs
    // rather than just a change of current row.
    const QRect r = list()->visualItemRect(list()->item(row));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Duplicates the shown version `times` times with the button.
  void duplicate(int times = 1) {
    for (int i = 0; i < times; ++i) button("btAddVersion")->click();
  }
};

TEST_F(VersionsTest, DuplicatesAreNamedAfterTheirSourceAddedLastAndHidden) {
  LumoraMainForm& w = open();
  VersionView* original = w.ActiveImageEnView();
  SelectionMask& selection = original->version().Selection;
  // A selection mask the size of the image, holding an ellipse, is set on the original before it
  // is duplicated.
  selection = SelectionMask(original->version().IO.Width, original->version().IO.Height);
  selection.addEllipse(QRectF(3, 2, 20, 15));
  original->setSelection(&selection);
  duplicate(2);
  EXPECT_EQ(entries(), QStringList({"Original", "Copy 1 of Original", "Copy 2 of Original"}));
  EXPECT_EQ(viewNames(), entries());
  EXPECT_EQ(w.ActiveImageEnView(), original);
  EXPECT_EQ(visibleCount(), 1);
  EXPECT_EQ(list()->currentRow(), 0);

  VersionView* copy = views()[1];
  EXPECT_TRUE(copy->isModified());
  EXPECT_EQ(copy->TheFileName(), original->TheFileName());
  EXPECT_EQ(copy->version().Layers.currentIndex(), 0);
  // The copy keeps the selection, as its own, and outlines it.
  const SelectionMask& kept = copy->version().Selection;
  ASSERT_EQ(QSize(kept.width(), kept.height()), QSize(selection.width(), selection.height()));
  for (int y = 0; y < kept.height(); ++y)
    for (int x = 0; x < kept.width(); ++x) ASSERT_EQ(kept.at(x, y), selection.at(x, y)) << x << "," << y;
  // The copy's view points at the copy's own mask, not the original's.
  EXPECT_EQ(copy->selection(), &kept);
  // The copy costs nothing until one of them is edited.
  EXPECT_TRUE(copy->version().Layers.background()->bitmap.sharesPixelsWith(original->version().Layers.background()->bitmap));
  EXPECT_TRUE(tab()->caption().endsWith(" *"));

  // Duplicating a copy names it after the copy, using the mouse and the menu alike.
  clickEntry(1);
  menuItem("miDuplicateVersion")->trigger();
  EXPECT_EQ(entries().last(), "Copy 1 of Copy 1 of Original");
  // The new duplicate is not shown; the copy it was made from stays active.
  EXPECT_EQ(w.ActiveImageEnView(), copy);
}

TEST_F(VersionsTest, ACopyIsNamedInTheInterfaceLanguage) {
  // The German table is loaded before the window opens. The expected name fills the pattern's %s
  // slots with "1" and the source name.
  LoadTranslationTable(QStringLiteral(LUMO_SOURCE_DIR "/data"), "de");
  open();
  duplicate();
  EXPECT_EQ(entries().last(), formatText("Kopie %s von %s", {"1", entries().first()}));
}

TEST_F(VersionsTest, ClickingAnEntryShowsThatVersionAloneWithTheWindowsViewSettings) {
  LumoraMainForm& w = open();
  duplicate();
  // View settings are changed after duplicating, so the click must apply the window's current
  // settings to the version it shows.
  w.settings().fZoomFilter = 3;
  w.settings().fCurrentShowRulers = true;
  clickEntry(1);
  VersionView* copy = views()[1];
  EXPECT_EQ(w.ActiveImageEnView(), copy);
  EXPECT_TRUE(views()[0]->isHidden());
  EXPECT_EQ(visibleCount(), 1);
  EXPECT_EQ(int(copy->zoomFilter()), 3);
  EXPECT_TRUE(copy->rulersVisible());
  // A first click on an entry that is not yet selected does not open the rename editor.
  EXPECT_FALSE(edit()->isVisible());

  clickEntry(0);
  EXPECT_EQ(w.ActiveImageEnView(), views()[0]);
  EXPECT_EQ(visibleCount(), 1);
}

TEST_F(VersionsTest, VersionsWithTheSameNameAreStillShownOneAtATime) {
  LumoraMainForm& w = open();
  duplicate();
  // Both versions now have the same name, so showing must go by row rather than by name.
  views()[1]->model().setVersionName("Original");  // as a project file may hold them
  // Emitting the signal refreshes the list from the views.
  emit w.seams().lbVersionsUpdate();
  clickEntry(1);
  EXPECT_EQ(w.ActiveImageEnView(), views()[1]);
  EXPECT_EQ(visibleCount(), 1);
}

TEST_F(VersionsTest, ASecondClickRenamesInPlace) {
  LumoraMainForm& w = open();
  duplicate();
  clickEntry(1);
  // A second click on the already selected entry opens the editor in place.
  clickEntry(1);
  ASSERT_TRUE(edit()->isVisible());
  EXPECT_EQ(edit()->text(), "Copy 1 of Original");
  const QRect entry = list()->visualItemRect(list()->item(1));
  // The editor sits over the clicked row, within one pixel of its centre.
  EXPECT_NEAR(edit()->geometry().center().y(), entry.center().y(), 1);

  // Esc leaves everything as it was.
  edit()->setText("Sunset");
  QTest::keyClick(edit(), Qt::Key_Escape);
  EXPECT_FALSE(edit()->isVisible());
  EXPECT_EQ(entries(), QStringList({"Original", "Copy 1 of Original"}));

  // Another click on the same entry opens it again; Enter takes the new name.
  clickEntry(1);
  ASSERT_TRUE(edit()->isVisible());
  // The modified flag is cleared so that the rename alone can be seen setting it.
  views()[1]->model().setModified(false);
  edit()->setText("Sunset");
  QTest::keyClick(edit(), Qt::Key_Return);
  EXPECT_FALSE(edit()->isVisible());
  EXPECT_EQ(entries(), QStringList({"Original", "Sunset"}));
  EXPECT_EQ(views()[1]->VersionName(), "Sunset");
  EXPECT_TRUE(views()[1]->isModified());
  EXPECT_TRUE(tab()->caption().endsWith(" *"));
  // An accepted rename shows no message.
  EXPECT_TRUE(prompter_.asked.isEmpty());

  // A click on another entry hides the editor and does not rename.
  clickEntry(1);
  ASSERT_TRUE(edit()->isVisible());
  clickEntry(0);
  EXPECT_FALSE(edit()->isVisible());
  EXPECT_EQ(w.ActiveImageEnView(), views()[0]);

  // In place, a taken name is refused as in the dialog.
  clickEntry(1);
  clickEntry(1);
  edit()->setText("ORIGINAL");
  // "ORIGINAL" is refused because this check ignores case, unlike duplicateName; Enter accepts
  // just as Return does.
  QTest::keyClick(edit(), Qt::Key_Enter);
  EXPECT_EQ(entries(), QStringList({"Original", "Sunset"}));
  EXPECT_EQ(prompter_.asked, QStringList({"Variant with the same name already exists. Please enter another name."}));
}

TEST_F(VersionsTest, RenameThroughTheDialogRefusesTakenAndEmptyNames) {
  const QString taken = "Variant with the same name already exists. Please enter another name.";
  const QString empty = "Please enter a name for the variant.";
  struct Case {
    int row;
    std::optional<QString> typed;
    QStringList expected;  // the entries afterwards
    QString warning;       // empty: none
  };
  // A case variant of any name is refused, even of the entry's own name, as "copy 1 OF original"
  // on row 1 shows. Retyping the exact current name changes nothing and warns nothing. Empty or
  // blank names get their own warning, and a cancelled box does nothing.
  const Case cases[] = {
      {1, "original", {"Original", "Copy 1 of Original"}, taken},
      {0, "ORIGINAL", {"Original", "Copy 1 of Original"}, taken},
      {1, "copy 1 OF original", {"Original", "Copy 1 of Original"}, taken},
      {1, "", {"Original", "Copy 1 of Original"}, empty},
      {1, "   ", {"Original", "Copy 1 of Original"}, empty},
      {1, std::nullopt, {"Original", "Copy 1 of Original"}, ""},
      {1, "Copy 1 of Original", {"Original", "Copy 1 of Original"}, ""},
      {1, "Black and white", {"Original", "Black and white"}, ""},
      {0, "Colour", {"Colour", "Copy 1 of Original"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.value_or("(cancelled)").toStdString());
    // The fixture is rebuilt for each case, so every case starts from one fresh window.
    TearDown();
    SetUp();
    open();
    duplicate();
    // Flags are cleared so the check below can tell whether this rename marked the version.
    for (VersionView* v : views()) v->model().setModified(false);
    clickEntry(c.row);
    prompter_.texts = {c.typed};
    menuItem("miRenameVersion")->trigger();
    EXPECT_EQ(entries(), c.expected);
    EXPECT_EQ(viewNames(), c.expected);
    // The first asked entry is the input box's own prompt; any warning follows it.
    const QStringList warnings = prompter_.asked.mid(1);  // after the input box's prompt
    EXPECT_EQ(warnings, c.warning.isEmpty() ? QStringList() : QStringList({c.warning}));
    // The version is marked modified only when its list actually changed.
    EXPECT_EQ(views()[size_t(c.row)]->isModified(), entries() != QStringList({"Original", "Copy 1 of Original"}));
    prompter_.asked.clear();
  }
}

TEST_F(VersionsTest, RemovingAsksFirstAndShowsTheNeighbour) {
  LumoraMainForm& w = open();
  duplicate(2);
  clickEntry(2);

  // With Cancel answered, the question is asked but nothing is removed.
  prompter_.answers = {mbCancel};
  button("btnRemoveVersion")->click();
  EXPECT_EQ(prompter_.asked, QStringList({"Remove the variant \"Copy 2 of Original\"?"}));
  EXPECT_EQ(entries().size(), 3);
  EXPECT_EQ(views().size(), 3u);

  // Removing the last entry while it is shown selects and shows the new last one.
  prompter_.answers = {mbYes};
  button("btnRemoveVersion")->click();
  EXPECT_EQ(entries(), QStringList({"Original", "Copy 1 of Original"}));
  EXPECT_EQ(viewNames(), entries());
  // Removing the last row while it is shown selects and shows the new last row.
  EXPECT_EQ(list()->currentRow(), 1);
  EXPECT_EQ(w.ActiveImageEnView(), views()[1]);
  EXPECT_EQ(visibleCount(), 1);
  EXPECT_FALSE(edit()->isVisible());

  // The main version can go too; the next one takes its place and is shown.
  clickEntry(0);
  prompter_.answers = {mbYes};
  menuItem("miRemoveVersion")->trigger();
  EXPECT_EQ(viewNames(), QStringList({"Copy 1 of Original"}));
  EXPECT_EQ(w.ActiveImageEnView(), views()[0]);
  // The version moved up to first place is marked modified.
  EXPECT_TRUE(views()[0]->isModified());

  // The last version of a document stays, without a question.
  prompter_.asked.clear();
  // With only one version left, removing neither asks nor removes.
  menuItem("miRemoveVersion")->trigger();
  EXPECT_EQ(views().size(), 1u);
  EXPECT_TRUE(prompter_.asked.isEmpty());
}

// The widest run of white text pixels in the entry `row` of the drawn list.
int inkWidth(QListWidget* list, int row) {
  const QImage image = list->viewport()->grab().toImage();
  const QRect r = list->visualItemRect(list->item(row));
  // The bounds start crossed, so a row with no white pixels returns a negative width, r.left()
  // minus r.right().
  int left = r.right(), right = r.left();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(image.pixel(x, y)) > 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right - left;
}

TEST_F(VersionsTest, SetAsDefaultMovesTheShownVersionFirstAndDrawsItBold) {
  LumoraMainForm& w = open();
  duplicate(2);
  clickEntry(2);
  // The entry's ink width in normal weight, measured while it is still third.
  const int normal = inkWidth(list(), 2);
  VersionView* third = views()[2];
  for (VersionView* v : views()) v->model().setModified(false);

  // The shown third version moves to the front, and the others keep their order behind it.
  button("btnSetAsMainVersion")->click();
  EXPECT_EQ(viewNames(), QStringList({"Copy 2 of Original", "Original", "Copy 1 of Original"}));
  EXPECT_EQ(entries(), viewNames());
  EXPECT_EQ(views()[0], third);
  EXPECT_EQ(w.ActiveImageEnView(), third);
  EXPECT_TRUE(third->isModified());
  EXPECT_EQ(list()->currentRow(), 0);
  // The same text spreads wider in bold, which is how boldness is detected without reading the
  // font.
  EXPECT_GT(inkWidth(list(), 0), normal);  // the same text, now bold

  // Saved, the default version is the file's first block.
  const QString project = root_.filePath("set.lmrd");
  // The save dialog is answered with this path through prompter_.
  prompter_.fileNames = {project};
  w.actions().action("ActionSaveAs")->trigger();
  // Read back from the file, the versions keep the list's order, with the default first.
  const ProjectLoadResult read = loadProjectFile(project);
  ASSERT_EQ(read.versions.size(), 3u);
  EXPECT_EQ(read.versions[0].VersionName, "Copy 2 of Original");
  EXPECT_EQ(read.versions[1].VersionName, "Original");
}

TEST_F(VersionsTest, EntriesAreDrawnInTheSidePanelsLook) {
  open();
  duplicate();
  clickEntry(1);
  const QImage image = list()->viewport()->grab().toImage();
  const QRect selected = list()->visualItemRect(list()->item(1));
  const QRect other = list()->visualItemRect(list()->item(0));
  // The fill of the selected entry; 0x242220 is the fill of an unselected one.
  const QColor fill(0x61, 0x5F, 0x5B);
  EXPECT_EQ(image.pixelColor(selected.right() - 8, selected.top() + 7), fill);
  // Three pixels below the row's top falls within the 6-pixel margin, so the fill is not drawn
  // there.
  EXPECT_NE(image.pixelColor(selected.right() - 8, selected.top() + 3), fill);  // inside the 6-pixel margin
  EXPECT_EQ(image.pixelColor(other.right() - 8, other.top() + 7), QColor(0x24, 0x22, 0x20));
  // The text starts 6 pixels into the shrunk rectangle.
  int firstInk = selected.right();
  for (int y = selected.top(); y <= selected.bottom(); ++y)
    for (int x = selected.left(); x <= selected.right(); ++x)
      if (qGray(image.pixel(x, y)) > 200) firstInk = std::min(firstInk, x);
  // The text starts 6 pixels of margin plus 6 pixels of inset from the row's left edge, with up to
  // 2 pixels allowed: 12 to 14.
  EXPECT_GE(firstInk, selected.left() + 12);
  EXPECT_LE(firstInk, selected.left() + 14);
}

TEST_F(VersionsTest, ButtonsFollowTheVersionsAndTheSelectedEntry) {
  open();
  EXPECT_TRUE(button("btAddVersion")->isEnabled());
  // With a single version, Remove and Set as default are both off.
  EXPECT_FALSE(button("btnRemoveVersion")->isEnabled());
  EXPECT_FALSE(button("btnSetAsMainVersion")->isEnabled());

  duplicate();
  EXPECT_TRUE(button("btnRemoveVersion")->isEnabled());
  // Set as default stays off while the first entry, already the default, is selected.
  EXPECT_FALSE(button("btnSetAsMainVersion")->isEnabled());  // the first entry is selected
  clickEntry(1);
  EXPECT_TRUE(button("btnSetAsMainVersion")->isEnabled());
  clickEntry(0);
  EXPECT_FALSE(button("btnSetAsMainVersion")->isEnabled());

  // A second document with one version: its own state, not the first one's selection.
  clickEntry(1);
  // The new document's single version drives the buttons, not the row that was selected in the
  // previous document.
  window().CreateEditorTab(picture("other.png"), false);
  EXPECT_EQ(entries(), QStringList({"Original"}));
  EXPECT_FALSE(button("btnRemoveVersion")->isEnabled());
  EXPECT_FALSE(button("btnSetAsMainVersion")->isEnabled());
}

TEST_F(VersionsTest, WithoutADocumentTheListIsEmptyAndTheButtonsAreOff) {
  LumoraMainForm& w = open();
  duplicate();
  // The tab is removed and pgcEditorChange is called directly, so the panel updates for there
  // being no document.
  w.findChild<QTabWidget*>("pgcEditor")->removeTab(0);
  w.pgcEditorChange();
  EXPECT_EQ(list()->count(), 0);
  for (const char* name : {"btAddVersion", "btnRemoveVersion", "btnSetAsMainVersion", "btnCreateVersionsUsingPresets"})
    EXPECT_FALSE(button(name)->isEnabled()) << name;
  // With no document, these menu actions do nothing and ask nothing.
  menuItem("miDuplicateVersion")->trigger();
  menuItem("miRenameVersion")->trigger();
  EXPECT_TRUE(prompter_.asked.isEmpty());
}

}  // namespace
}  // namespace lumo
