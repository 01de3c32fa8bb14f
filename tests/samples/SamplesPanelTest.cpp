/*
 * Drives the samples page of a real window over the delivered library: categories in a combo box,
 * their files in a thumbnail grid, and buttons to add, rename and remove categories, save the
 * active version as a sample, place samples as layers, and remove or rename samples. Widgets are
 * reached by object name. The fixture's prompter supplies queued typed texts and button answers
 * and records each message in `asked`. XDG_DATA_HOME points into the test root, so trashed files
 * land under share/Trash, where inTrash looks. A category is chosen before select(), which
 * resolves names in the grid's current folder.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/LumoraMainForm.h"
#include "core/VersionView.h"
#include "document/Document.h"
#include "document/ProjectFile.h"
#include "engine/widgets/ThumbnailGrid.h"
#include "platform/Trash.h"
#include "samples/SampleThumbnail.h"
#include "settings/DataFolders.h"
#include "support/WindowFixture.h"

namespace lumo {
namespace {

// The samples page of a real window over the delivered library, with a trash of the
// test's own.
class SamplesTest : public WindowTest {
 protected:
  // The variable is set before the test first calls window(), so the trash location is taken from
  // the test root.
  void SetUp() override {
    WindowTest::SetUp();
    qputenv("XDG_DATA_HOME", root_.filePath("share").toUtf8());
    QDir().mkpath(root_.filePath("share"));
  }
  // The missing-trash switch is reset before the window is torn down, and the variable is removed
  // only afterwards.
  void TearDown() override {
    setTrashMissing(false);
    WindowTest::TearDown();
    qunsetenv("XDG_DATA_HOME");
  }
  QString samples() { return window().dataFolders().samples; }
  QComboBox* categories() { return window().findChild<QComboBox*>("cmbSampleFolderNames"); }
  ThumbnailGrid* grid() { return window().findChild<ThumbnailGrid*>("ImageEnFolderMView1"); }
  QToolButton* button(const char* name) { return window().findChild<QToolButton*>(name); }
  // Sorted so that comparisons do not depend on the combo's own order; shownNames() below keeps
  // the grid's order instead.
  QStringList categoryNames() {
    QStringList names;
    for (int i = 0; i < categories()->count(); ++i) names << categories()->itemText(i);
    names.sort();
    return names;
  }
  QStringList shownNames() {
    QStringList names;
    for (const QString& file : grid()->files()) names << QFileInfo(file).fileName();
    return names;
  }
  void choose(const QString& category) { categories()->setCurrentText(category); }
  // Replaces the selection in the given order, which the placement test relies on; a name absent
  // from the current folder fails the assert.
  void select(const QStringList& names) {
    grid()->clearSelection();
    for (const QString& name : names) {
      const int row = grid()->thumbnailModel()->rowOf(QDir(grid()->folder()).filePath(name));
      ASSERT_GE(row, 0) << qPrintable(name);
      grid()->selectionModel()->select(grid()->model()->index(row, 0), QItemSelectionModel::Select);
    }
  }
  // Opens a 60 x 40 blue PNG, so that a document exists for the import and export buttons.
  VersionView* openPicture() { return window().CreateEditorTab(picture("photo.png", 60, 40, Qt::blue), false); }
  // The messages shown, without the prompts of the input boxes.
  QStringList messages() {
    QStringList out;
    for (const QString& text : prompter_.asked)
      if (text != "Specify new name:" && !text.endsWith("Specify its name:")) out << text;
    return out;
  }
  // Follows the trash layout under XDG_DATA_HOME, where removed items are kept in Trash/files.
  bool inTrash(const QString& name) { return QFileInfo::exists(root_.filePath("share/Trash/files/") + name); }
};

// A project of one version: a background and one image layer per group number, locked.
QString writeProject(const QString& path, const QList<int>& groups) {
  Version version;
  auto background = std::make_unique<ImageLayer>();
  background->bitmap = Bitmap(30, 20, PixelFormat::ie24RGB);
  background->bitmap.fill(200);
  background->Width = 30;
  background->Height = 20;
  version.Layers.add(std::move(background));
  for (int group : groups) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = Bitmap(10, 10, PixelFormat::ie24RGB);
    layer->bitmap.fill(50);
    layer->Width = layer->Height = 10;
    layer->fGroupIndex = group;
    layer->fLocked = true;
    version.Layers.add(std::move(layer));
  }
  EXPECT_EQ(saveProjectFile(path, {&version}), QString());
  return path;
}

TEST_F(SamplesTest, ThePageShowsTheDeliveredCategoriesWithNaturallySortedCaptions) {
  window();
  EXPECT_EQ(categoryNames(), QStringList({"Decorations", "Frames", "Shapes"}));
  EXPECT_GE(categories()->currentIndex(), 0);
  choose("Shapes");
  // Captions drop the extension, as "Arrow" for Arrow.png shows.
  EXPECT_EQ(shownNames(), QStringList({"Arrow.png", "Heart.png", "Hexagon.png", "Star.png"}));
  EXPECT_EQ(grid()->model()->index(0, 0).data(Qt::DisplayRole).toString(), "Arrow");
  // Numbers compare by value.
  for (const char* name : {"Star 10.png", "Star 9.png"}) QFile::copy(samples() + "/Shapes/Star.png", samples() + "/Shapes/" + name);
  button("btUpdateSamples")->click();
  EXPECT_EQ(shownNames(), QStringList({"Arrow.png", "Heart.png", "Hexagon.png", "Star.png", "Star 9.png", "Star 10.png"}));
  // Without a document nothing can be placed or saved; removing works on the files.
  EXPECT_FALSE(button("btnExportSample")->isEnabled());
  EXPECT_FALSE(button("btnImportSample")->isEnabled());
  EXPECT_TRUE(button("btnRemoveSample")->isEnabled());
  openPicture();
  EXPECT_TRUE(button("btnExportSample")->isEnabled());
  EXPECT_TRUE(button("btnImportSample")->isEnabled());
}

// The window and the samples tab are shown so the grid really paints. After the thumbnails finish
// loading, qWait(50) lets the repaint land before the viewport is grabbed.
TEST_F(SamplesTest, SmallPicturesFillTheirThumbnail) {
  window().show();
  auto* pages = window().findChild<QTabWidget*>("PageControlHistoryAndSamples");
  pages->setCurrentWidget(window().findChild<QWidget*>("TabSheetSamples"));
  QDir().mkpath(samples() + "/Tiny");
  QImage dot(10, 10, QImage::Format_RGB32);
  dot.fill(Qt::red);
  ASSERT_TRUE(dot.save(samples() + "/Tiny/Dot.png"));
  button("btUpdateSamples")->click();
  choose("Tiny");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !grid()->loadingThumbnails(); }, 5000));
  QTest::qWait(50);
  const QRect cell = grid()->visualRect(grid()->model()->index(0, 0));
  const QImage shown = grid()->viewport()->grab().toImage();
  // Near the left edge of the 85-pixel box, far outside the 10 pixels the dot has.
  EXPECT_EQ(QColor(shown.pixel(cell.left() + 10, cell.top() + 45)), QColor(Qt::red));
}

// Names are trimmed, so "  Extra  " is created and selected. Duplicates are found ignoring letter
// case, and ".", "..", a leading dot and "/" get the characters warning. A blank name creates
// nothing and says nothing. Listing Hidden folders would reveal a ".hidden" folder made by
// mistake.
TEST_F(SamplesTest, CategoryNamesFollowTheNameRule) {
  window();
  struct Case {
    const char* typed;
    const char* warning;  // empty: none
    QStringList after;
  };
  const QStringList delivered{"Decorations", "Frames", "Shapes"};
  const Case cases[] = {
      {"  Extra  ", "", {"Decorations", "Extra", "Frames", "Shapes"}},
      {"frames", "Category with the same name already exists. Please enter another name.", delivered},
      {"..", "The name cannot contain the following characters: < > : \" / \\ | ? *", delivered},
      {".", "The name cannot contain the following characters: < > : \" / \\ | ? *", delivered},
      {".hidden", "The name cannot contain the following characters: < > : \" / \\ | ? *", delivered},
      {"a/b", "The name cannot contain the following characters: < > : \" / \\ | ? *", delivered},
      {"   ", "", delivered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    prompter_.asked.clear();
    prompter_.texts = {QString::fromUtf8(c.typed)};
    // SpeedButton66 asks for a name through the prompter and adds the category.
    button("SpeedButton66")->click();
    EXPECT_EQ(messages(), c.warning[0] ? QStringList{c.warning} : QStringList{});
    EXPECT_EQ(categoryNames(), c.after);
    QStringList onDisk = QDir(samples()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    onDisk.sort();
    EXPECT_EQ(onDisk, c.after);
    // Extra is deleted and the page rescanned, so the next case starts from the three delivered
    // categories again.
    if (c.after.contains("Extra")) {
      EXPECT_EQ(categories()->currentText(), "Extra");
      QDir(samples() + "/Extra").removeRecursively();
      button("btUpdateSamples")->click();
    }
  }
}

TEST_F(SamplesTest, RenamingAndRemovingCategories) {
  window();
  choose("Frames");
  // The same name in another letter case: nothing happens, nothing is said.
  prompter_.texts = {QString("frames")};
  // SpeedButton64 renames the current category; a change of letter case alone is ignored silently
  // and leaves the folder as it was.
  button("SpeedButton64")->click();
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_TRUE(QFileInfo(samples() + "/Frames").isDir());
  prompter_.texts = {QString("shapes")};
  button("SpeedButton64")->click();
  EXPECT_EQ(messages(), QStringList{"Category with the same name already exists. Please enter another name."});
  prompter_.texts = {QString(" Borders ")};
  // " Borders " is trimmed, and the renamed category keeps its four files.
  button("SpeedButton64")->click();
  EXPECT_EQ(categories()->currentText(), "Borders");
  EXPECT_EQ(shownNames().size(), 4);

  // Removed categories go to the trash; the last one cannot be removed.
  prompter_.asked.clear();
  prompter_.answers = {mbYes};
  // SpeedButton65 asks first; the answer Yes moves the folder into the trash.
  button("SpeedButton65")->click();
  EXPECT_EQ(messages(), QStringList{"Remove the category \"Borders\"?"});
  EXPECT_TRUE(inTrash("Borders"));
  EXPECT_EQ(categoryNames(), QStringList({"Decorations", "Shapes"}));
  prompter_.answers = {mbYes};
  // This removes whichever category is current after the first removal, leaving one; the button is
  // then disabled, and a click on it changes nothing.
  button("SpeedButton65")->click();
  ASSERT_EQ(categories()->count(), 1);
  EXPECT_FALSE(button("SpeedButton65")->isEnabled());
  button("SpeedButton65")->click();
  EXPECT_EQ(categories()->count(), 1);
  // The root itself is never touched.
  EXPECT_TRUE(QFileInfo(samples()).isDir());
}

// btnImportSample saves the active version as a trimmed .lmrd name in the current category and
// makes it the grid's current file, without changing the document's file name. The thumbnail comes
// from the project's stored picture at 85 pixels.
TEST_F(SamplesTest, ImportSampleSavesTheVersionWithoutRenamingTheDocument) {
  window();
  VersionView* view = openPicture();
  const QString fileName = window().activeDocument()->TheFileName();
  choose("Shapes");
  prompter_.texts = {QString("  Blue Box ")};
  button("btnImportSample")->click();
  const QString saved = samples() + "/Shapes/Blue Box.lmrd";
  ASSERT_TRUE(QFileInfo::exists(saved));
  EXPECT_EQ(grid()->currentFile(), saved);
  EXPECT_EQ(window().activeDocument()->TheFileName(), fileName);
  EXPECT_FALSE(sampleThumbnail(saved, 85).isNull());  // the project's stored picture
  EXPECT_EQ(grid()->model()->index(grid()->currentRow(), 0).data(Qt::DisplayRole).toString(), "Blue Box");

  prompter_.asked.clear();
  prompter_.texts = {QString("Blue Box")};
  // A repeated name gets the duplicate warning, and "?" gets the characters warning; nothing is
  // saved for either.
  button("btnImportSample")->click();
  prompter_.texts = {QString("What?")};
  button("btnImportSample")->click();
  EXPECT_EQ(messages(),
            QStringList({"Sample with the same name already exists in this category. Please enter another name.",
                         "The name cannot contain the following characters: < > : \" / \\ | ? *"}));
  (void)view;
}

// With every category folder deleted, importing creates a "Samples" category and writes there; no
// file is ever written directly into the root.
TEST_F(SamplesTest, ImportSampleWithoutAnyCategoryMakesOneAndNeverWritesIntoTheRoot) {
  for (const QString& name : QDir(window().dataFolders().samples).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    QDir(samples() + "/" + name).removeRecursively();
  button("btUpdateSamples")->click();
  ASSERT_EQ(categories()->count(), 0);
  openPicture();
  prompter_.texts = {QString("First")};
  button("btnImportSample")->click();
  EXPECT_TRUE(QFileInfo::exists(samples() + "/Samples/First.lmrd"));
  EXPECT_EQ(categories()->currentText(), "Samples");
  EXPECT_TRUE(QDir(samples()).entryList(QDir::Files).isEmpty());
}

TEST_F(SamplesTest, PlacingAProjectSampleKeepsItsGroupsApart) {
  window();
  VersionView* view = openPicture();
  VersionModel& version = *window().activeVersion();
  // The version's own layers use groups up to 3.
  for (int group : {3, 1}) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = Bitmap(5, 5, PixelFormat::ie24RGB);
    layer->Width = layer->Height = 5;
    layer->fGroupIndex = group;
    version.layers().add(std::move(layer));
  }
  choose("Shapes");
  writeProject(samples() + "/Shapes/Grouped.lmrd", {1, 2});
  writeProject(samples() + "/Shapes/Single.lmrd", {});
  QFile damaged(samples() + "/Shapes/Damaged.lmrd");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a project at all");
  damaged.close();
  button("btUpdateSamples")->click();

  select({"Grouped.lmrd"});
  button("btnExportSample")->click();
  LayerStack& layers = version.layers();
  // The Grouped sample adds its two layers but not its background: 3 + 2 = 5. Groups 1 and 2 are
  // renumbered past the version's highest, to 4 and 5, and the layers are unlocked.
  ASSERT_EQ(layers.count(), 5);  // the sample's background is dropped
  EXPECT_EQ(layers.at(3).fGroupIndex, 4);
  EXPECT_EQ(layers.at(4).fGroupIndex, 5);
  EXPECT_FALSE(layers.at(3).fLocked);
  EXPECT_FALSE(layers.at(4).fLocked);
  EXPECT_EQ(version.history().undoCaption(), "Import sample");

  // A single-layer project adds nothing but is still one step; a damaged one is reported
  // while the others are placed.
  const int steps = version.history().undoCount();
  select({"Single.lmrd"});
  button("btnExportSample")->click();
  EXPECT_EQ(layers.count(), 5);
  EXPECT_EQ(version.history().undoCount(), steps + 1);
  prompter_.asked.clear();
  // The damaged project is reported by path, while Star and Heart are still placed, giving 7
  // layers in selection order.
  select({"Damaged.lmrd", "Star.png", "Heart.png"});
  button("btnExportSample")->click();
  EXPECT_EQ(prompter_.asked, QStringList{"Unable to open file:\n" + samples() + "/Shapes/Damaged.lmrd"});
  ASSERT_EQ(layers.count(), 7);
  // In the order of selection, each on top of the one before.
  EXPECT_EQ(layers.at(5).fName, "Star");
  EXPECT_EQ(layers.at(6).fName, "Heart");
  // Placed pictures take the version's pixel format.
  EXPECT_EQ(layerAs<ImageLayer>(&layers.at(6))->bitmap.format(), layers.background()->bitmap.format());
  // Undo takes the whole placement back in one step.
  window().findChild<QAction*>("ActionUndo")->trigger();
  EXPECT_EQ(layers.count(), 5);
  (void)view;
}

// One selected sample is named in the question, several are counted. Cancel keeps all four files,
// and Yes moves both to the trash.
TEST_F(SamplesTest, RemovingSamplesAsksWithTheCountAndUsesTheTrash) {
  window();
  choose("Decorations");
  select({"Badge.png"});
  prompter_.answers = {mbCancel};
  button("btnRemoveSample")->click();
  EXPECT_EQ(prompter_.asked, QStringList{"Remove the sample \"Badge\"?"});
  EXPECT_EQ(shownNames().size(), 4);
  select({"Badge.png", "Ribbon.png"});
  prompter_.answers = {mbYes};
  button("btnRemoveSample")->click();
  EXPECT_EQ(prompter_.asked.last(), "Remove the 2 selected samples?");
  EXPECT_EQ(shownNames(), QStringList({"Sparkles.png", "Speech Bubble.png"}));
  EXPECT_TRUE(inTrash("Badge.png"));
  EXPECT_TRUE(inTrash("Ribbon.png"));
}

// With the trash reported missing, each file needs two answers: confirm the removal, then confirm
// deleting for good. Cancel at the second question keeps the file.
TEST_F(SamplesTest, WithoutATrashRemovalAsksBeforeDeletingForGood) {
  setTrashMissing(true);
  // A category that is a link to a folder outside the library.
  QDir().mkpath(root_.filePath("elsewhere"));
  QFile::copy(QStringLiteral(LUMO_SOURCE_DIR "/data/samples/Shapes/Star.png"), root_.filePath("elsewhere/Keep.png"));
  window();
  // The link is made inside the library after the window exists, and is then picked up by a
  // rescan.
  ASSERT_TRUE(QFile::link(root_.filePath("elsewhere"), samples() + "/Linked"));
  button("btUpdateSamples")->click();
  choose("Frames");
  select({"Gold.png"});
  prompter_.answers = {mbYes, mbCancel};
  button("btnRemoveSample")->click();
  EXPECT_EQ(messages(), QStringList({"Remove the sample \"Gold\"?", "The trash cannot take \"Gold.png\". Delete it for good?"}));
  EXPECT_TRUE(QFileInfo::exists(samples() + "/Frames/Gold.png"));
  select({"Gold.png"});
  prompter_.answers = {mbYes, mbYes};
  button("btnRemoveSample")->click();
  EXPECT_FALSE(QFileInfo::exists(samples() + "/Frames/Gold.png"));

  // Removing the linked category removes only the link; the file in the folder it points to
  // survives.
  choose("Linked");
  prompter_.answers = {mbYes, mbYes};
  button("SpeedButton65")->click();
  EXPECT_FALSE(categoryNames().contains("Linked"));
  EXPECT_TRUE(QFileInfo::exists(root_.filePath("elsewhere/Keep.png")));
  setTrashMissing(false);
}

// The search box starts hidden and filters captions as typed, without regard to letter case ("he"
// keeps Heart and Hexagon). Escape hides it, unchecks the button and shows all four again. An
// empty result disables removal, and choosing another category also ends the search.
TEST_F(SamplesTest, SearchFiltersByNameUntilEscape) {
  window().show();
  choose("Shapes");
  auto* box = window().findChild<QLineEdit*>("SearchBoxSamples");
  EXPECT_TRUE(box->isHidden());
  button("btSearchSample")->click();
  EXPECT_FALSE(box->isHidden());
  QTest::keyClicks(box, "he");
  EXPECT_EQ(shownNames(), QStringList({"Heart.png", "Hexagon.png"}));
  QTest::keyClicks(box, "x");
  EXPECT_EQ(shownNames(), QStringList({"Hexagon.png"}));
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_TRUE(box->isHidden());
  EXPECT_FALSE(button("btSearchSample")->isChecked());
  EXPECT_EQ(shownNames().size(), 4);
  // Another category also ends the search.
  button("btSearchSample")->click();
  QTest::keyClicks(box, "zzz");
  EXPECT_EQ(shownNames().size(), 0);
  EXPECT_FALSE(button("btnRemoveSample")->isEnabled());
  choose("Frames");
  EXPECT_TRUE(box->isHidden());
  EXPECT_EQ(shownNames().size(), 4);
}

// Renaming through the model's EditRole trims the name and keeps the extension. It returns false,
// with a message, for a name already used without its extension ("Arrow"), for forbidden
// characters and for "..", and no file is overwritten.
TEST_F(SamplesTest, RenamingASampleInPlaceKeepsTheNameRuleAndNeverOverwrites) {
  window();
  choose("Shapes");
  ThumbnailModel* model = grid()->thumbnailModel();
  auto rename = [&](const QString& from, const QString& to) {
    const int row = model->rowOf(samples() + "/Shapes/" + from);
    return model->setData(model->index(row), to, Qt::EditRole);
  };
  EXPECT_TRUE(rename("Star.png", "  Big Star "));
  EXPECT_TRUE(QFileInfo::exists(samples() + "/Shapes/Big Star.png"));
  EXPECT_FALSE(QFileInfo::exists(samples() + "/Shapes/Star.png"));
  EXPECT_FALSE(rename("Heart.png", "Arrow"));
  EXPECT_FALSE(rename("Heart.png", "a|b"));
  EXPECT_FALSE(rename("Heart.png", ".."));
  EXPECT_EQ(prompter_.asked,
            QStringList({"Sample with the same name already exists in this category. Please enter another name.",
                         "The name cannot contain the following characters: < > : \" / \\ | ? *",
                         "The name cannot contain the following characters: < > : \" / \\ | ? *"}));
  EXPECT_TRUE(QFileInfo::exists(samples() + "/Shapes/Heart.png"));
  EXPECT_TRUE(QFileInfo::exists(samples() + "/Shapes/Arrow.png"));
}

TEST_F(SamplesTest, ASecondClickOnTheSelectedSampleEditsItsName) {
  window().show();
  choose("Shapes");
  // qWait(0) lets the grid lay out, so visualRect gives the real cell.
  QTest::qWait(0);
  const QRect first = grid()->visualRect(grid()->model()->index(0, 0));
  // The first click only selects and opens no editor; a second click on the selected cell opens a
  // line editor holding the caption.
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, first.center());
  const QModelIndex index = grid()->model()->index(0, 0);
  EXPECT_EQ(grid()->indexWidget(index), nullptr);
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, first.center());
  auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(index));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "Arrow");
}

}  // namespace
}  // namespace lumo
