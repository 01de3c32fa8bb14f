// The colour selector: its edits and their rules, the categories and their files, and
// the colour question that shows it.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "DialogsFixture.h"
#include "dialogs/ColorSelHsvBox.h"
#include "dialogs/ColorSelPrompt.h"
#include "dialogs/ColorSelUpDown.h"
#include "dialogs/ColorSelector.h"
#include "dialogs/PaletteGrid.h"
#include "settings/Translation.h"

namespace lumo {
namespace {

const QByteArray kHeader = "JASC-PAL\r\n0100\r\n256\r\n";

class ColorSelectorTest : public DialogsTest {
 protected:
  // A selector over the test's folder, shown as the prompt shows it.
  std::unique_ptr<TfrmColorSelector> shown() {
    auto dialog = std::make_unique<TfrmColorSelector>(colors());
    dialog->show();
    return dialog;
  }
  static std::vector<TColor> grid(const TfrmColorSelector& d) { return d.IEColorPalette1->colors(); }
  static QStringList categories(const TfrmColorSelector& d) {
    QStringList names;
    for (int i = 0; i < d.cmbCategories->count(); ++i) names << d.cmbCategories->itemText(i);
    return names;
  }
  static void choose(TfrmColorSelector& d, const QString& name) {
    d.cmbCategories->setCurrentText(name);
    // The change handler is called directly after the text is set, so the grid follows the new
    // choice before the test goes on.
    d.cmbCategoriesChange();
  }
};

struct Rgb {
  int r, g, b;
};

// Reads the channels from the HSV box, which holds the selector's colour, rather than from the
// edits.
void expectColor(const TfrmColorSelector& d, Rgb c) {
  EXPECT_EQ(d.HSVBox1->red(), c.r);
  EXPECT_EQ(d.HSVBox1->green(), c.g);
  EXPECT_EQ(d.HSVBox1->blue(), c.b);
}

TEST_F(ColorSelectorTest, TheHexEditTakesOnlyAHashAndSixHexadecimalDigits) {
  struct HexCase {
    const char* typed;
    bool taken;
  };
  // Spaces around the text are allowed. Anything other than '#' followed by exactly six hex digits
  // is refused, and so is the empty text.
  const HexCase cases[] = {{"#00ff7F", true},  {"  #00ff7F ", true}, {"00FF7F", false},  {"#00FF7", false},
                           {"#00FF7F0", false}, {"#00FG7F", false},  {"#+0FF7F", false}, {"# 0FF7F", false},
                           {"0x00FF7F", false}, {"", false}};
  for (const HexCase& c : cases) {
    SCOPED_TRACE(c.typed);
    auto d = shown();
    d->setColor(rgbColor(10, 20, 30));
    d->edHex->setText(QString::fromLatin1(c.typed));
    if (c.taken) {
      expectColor(*d, {0, 255, 127});
      EXPECT_EQ(d->edHex->text(), "#00FF7F");  // written back in upper case
      EXPECT_EQ(d->Edit3->text(), "127");
    } else {
      // A refused text leaves the colour, and the edits, at the value set before it.
      expectColor(*d, {10, 20, 30});
      EXPECT_EQ(d->Edit1->text(), "10");
    }
  }
}

TEST_F(ColorSelectorTest, EditsSetTheColourWhatIsNotANumberCountingAsZero) {
  auto d = shown();
  d->setColor(rgbColor(10, 20, 30));
  d->Edit1->setText("abc");
  expectColor(*d, {0, 20, 30});
  EXPECT_EQ(d->Edit1->text(), "0");
  // 0 20 30 in hex is 00 14 1E, so the hex edit follows each RGB change.
  EXPECT_EQ(d->edHex->text(), "#00141E");

  d->Edit2->setText("300");  // beyond the range: its end
  expectColor(*d, {0, 255, 30});
  EXPECT_EQ(d->Edit2->text(), "255");

  // Hue, then saturation and value: the RGB edits follow.
  d->Edit4->setText("120");
  d->Edit5->setText("99");
  d->Edit6->setText("99");
  // Hue 120 at full saturation and full value is pure green.
  expectColor(*d, {0, 255, 0});
  EXPECT_EQ(d->Edit1->text(), "0");
  EXPECT_EQ(d->Edit2->text(), "255");
  d->Edit6->setText("x");
  expectColor(*d, {0, 0, 0});
  EXPECT_EQ(d->Edit4->text(), "120");  // black keeps the hue it had
}

TEST_F(ColorSelectorTest, UpDownArrowsAndArrowKeysStepTheirEdit) {
  auto d = shown();
  d->setColor(rgbColor(254, 0, 0));
  EXPECT_EQ(d->UpDown1->position(), 254);
  // The first arrow child is the one that raises the value.
  d->UpDown1->findChildren<QToolButton*>().at(0)->click();
  expectColor(*d, {255, 0, 0});
  d->UpDown1->findChildren<QToolButton*>().at(0)->click();  // at the end of the range
  EXPECT_EQ(d->Edit1->text(), "255");
  // Up in an edit steps that edit's up-down, here blue twice from 0 to 2.
  QTest::keyClick(d->Edit3, Qt::Key_Up);
  QTest::keyClick(d->Edit3, Qt::Key_Up);
  expectColor(*d, {255, 0, 2});
  d->setColor(rgbColor(255, 0, 0));
  QTest::keyClick(d->Edit4, Qt::Key_Up);  // one degree towards yellow
  EXPECT_EQ(d->Edit4->text(), "1");
  expectColor(*d, {255, 4, 0});
  EXPECT_EQ(d->UpDown4->position(), 1);
}

TEST_F(ColorSelectorTest, APaletteCellGivesItsColour) {
  writeCategory("Basic", kHeader + "0 0 0\r\n255 128 0\r\n");
  auto d = shown();
  // Cell 1 is the second colour line of the file, 255 128 0.
  const QRect cell = d->IEColorPalette1->cellRect(1);
  QTest::mouseClick(d->IEColorPalette1->viewport(), Qt::LeftButton, {}, cell.center());
  expectColor(*d, {255, 128, 0});
  EXPECT_EQ(d->IEColorPalette1->selectedIndex(), 1);
}

TEST_F(ColorSelectorTest, CategoriesAreThePalFilesOfTheFolderAndMinusNeedsTwo) {
  writeCategory("Earth", kHeader + "1 2 3\r\n");
  // A file without the .pal extension must not become a category.
  QFile other(colors() + "/notes.txt");
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  auto d = shown();
  EXPECT_EQ(categories(*d), QStringList{"Earth"});
  // With a single category, minus stays disabled.
  EXPECT_FALSE(d->btnRemoveCategory->isEnabled());
  EXPECT_EQ(grid(*d), std::vector<TColor>{rgbColor(1, 2, 3)});

  writeCategory("basic", kHeader);
  d->UpdateColors();
  // basic sorts before Earth, which plain code-point order would not give ('E' comes before 'b'),
  // so the list is ordered without regard to case.
  EXPECT_EQ(categories(*d), (QStringList{"basic", "Earth"}));
  EXPECT_EQ(d->cmbCategories->currentText(), "Earth");  // the chosen one stays chosen
  EXPECT_TRUE(d->btnRemoveCategory->isEnabled());
}

TEST_F(ColorSelectorTest, PlusMakesAnEmptyCategoryFileUnderTheNameRule) {
  writeCategory("Basic", kHeader + "1 2 3\r\n");
  auto d = shown();
  const QString invalid = QStringLiteral("The name cannot contain the following characters: < > : \" / \\ | ? *");
  const QString duplicate = QStringLiteral("Category with the same name already exists. Please enter another name.");
  struct PlusCase {
    std::optional<QString> typed;
    QString message;  // empty: none
  };
  // Cancel and blank names are dropped without a message. Path separators, '..' and a leading dot
  // get the invalid-name message. A name equal to an existing one after trimming and ignoring case
  // gets the duplicate message.
  const PlusCase refused[] = {{std::nullopt, {}}, {"   ", {}},          {"a/b", invalid}, {"..", invalid},
                              {".hidden", invalid}, {"BASIC", duplicate}, {" basic ", duplicate}};
  for (const PlusCase& c : refused) {
    SCOPED_TRACE(c.typed.value_or("(cancel)").toStdString());
    prompter_.messages.clear();
    prompter_.texts = {c.typed};
    d->btnAddCategory->click();
    EXPECT_EQ(prompter_.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(categories(*d), QStringList{"Basic"});
  }
  // Hidden files are listed too, so a '.hidden' file would show up here if one had been made.
  EXPECT_EQ(QDir(colors()).entryList(QDir::Files | QDir::Hidden), QStringList{"Basic.pal"});

  prompter_.texts = {"  Sea  "};
  d->btnAddCategory->click();
  // The new-name prompt starts empty, and the name is trimmed before it is used.
  EXPECT_EQ(prompter_.inputs.last(), "New Category | Specify new name: | ");
  // A new category file is empty, without even the header. category() gives '(missing)' for an
  // absent file, so this also proves that the file exists.
  EXPECT_EQ(category("Sea"), QByteArray());
  EXPECT_EQ(categories(*d), (QStringList{"Basic", "Sea"}));
  EXPECT_EQ(d->cmbCategories->currentText(), "Sea");
  EXPECT_TRUE(grid(*d).empty());
}

TEST_F(ColorSelectorTest, EllipsisRenamesTheFileAndKeepsItsColours) {
  writeCategory("Basic", kHeader + "1 2 3\r\n");
  writeCategory("Earth", kHeader);
  auto d = shown();
  choose(*d, "Basic");

  prompter_.texts = {"BASIC"};  // unchanged but for the case: nothing happens
  d->btnEditCategory->click();
  // The rename prompt offers the current name, and a change in case alone is treated as no change.
  EXPECT_EQ(prompter_.inputs.last(), "Rename Category | Specify new name: | Basic");
  EXPECT_TRUE(prompter_.messages.isEmpty());
  EXPECT_TRUE(hasCategory("Basic"));

  prompter_.texts = {"earth"};
  d->btnEditCategory->click();
  EXPECT_EQ(prompter_.messages, QStringList{"Category with the same name already exists. Please enter another name."});
  // '|' is among the refused characters, so a second message is shown and the file stays.
  prompter_.texts = {"a|b"};
  d->btnEditCategory->click();
  EXPECT_EQ(prompter_.messages.size(), 2);
  EXPECT_TRUE(hasCategory("Basic"));

  prompter_.texts = {"Primaries"};
  d->btnEditCategory->click();
  EXPECT_FALSE(hasCategory("Basic"));
  // Renaming keeps the file's bytes unchanged, so the grid shows the same colours under the new
  // name.
  EXPECT_EQ(category("Primaries"), kHeader + "1 2 3\r\n");
  EXPECT_EQ(d->cmbCategories->currentText(), "Primaries");
  EXPECT_EQ(grid(*d), std::vector<TColor>{rgbColor(1, 2, 3)});
}

TEST_F(ColorSelectorTest, MinusAsksAndDeletesTheFile) {
  writeCategory("Basic", kHeader);
  writeCategory("Earth", kHeader + "9 9 9\r\n");
  auto d = shown();
  choose(*d, "Earth");
  prompter_.answers = {mbCancel};
  d->btnRemoveCategory->click();
  // The question names the category, and Cancel keeps the file.
  EXPECT_EQ(prompter_.messages, QStringList{"Remove the category \"Earth\"?"});
  EXPECT_TRUE(hasCategory("Earth"));

  prompter_.answers = {mbYes};
  d->btnRemoveCategory->click();
  EXPECT_FALSE(hasCategory("Earth"));
  EXPECT_EQ(categories(*d), QStringList{"Basic"});
  EXPECT_EQ(d->cmbCategories->currentText(), "Basic");
  // Once the file is deleted, the combo box falls back to the remaining category, and minus is
  // disabled again since only one is left.
  EXPECT_FALSE(d->btnRemoveCategory->isEnabled());
}

TEST_F(ColorSelectorTest, AddingAndRemovingColoursWriteTheCategoryFile) {
  writeCategory("Mine", QByteArray());  // as "+" makes it
  auto d = shown();
  d->setColor(rgbColor(0, 255, 127));
  d->btnColorAddToCategory->click();
  d->setColor(rgbColor(7, 8, 9));
  d->btnColorAddToCategory->click();
  // Each addition rewrites the whole file starting from the header, even though the file began
  // empty.
  EXPECT_EQ(category("Mine"), "JASC-PAL\r\n0100\r\n256\r\n0 255 127\r\n7 8 9\r\n");

  d->RemoveColor1->trigger();  // no cell selected: nothing
  EXPECT_EQ(grid(*d).size(), 2u);
  // Clicking cell 0 selects it, so the removal that follows takes 0 255 127.
  QTest::mouseClick(d->IEColorPalette1->viewport(), Qt::LeftButton, {}, d->IEColorPalette1->cellRect(0).center());
  d->RemoveColor1->trigger();
  EXPECT_EQ(category("Mine"), "JASC-PAL\r\n0100\r\n256\r\n7 8 9\r\n");
}

TEST_F(ColorSelectorTest, SortingSortsTheGridThenSavesIt) {
  // Blue, a grey, red, green: light, dark, saturated and not.
  writeCategory("Mix", "JASC-PAL\n0100\n4\n0 0 255\n40 40 40\n255 0 0\n120 200 120\n");
  auto d = shown();
  struct SortCase {
    QAction* item;
    QByteArray colours;
  };
  // Each case starts from the order the one before it left, so ties keep that order. None leaves
  // the luminance order in place but still saves it.
  const SortCase cases[] = {
      {d->Hue1, "40 40 40\r\n255 0 0\r\n120 200 120\r\n0 0 255\r\n"},
      {d->Luminance1, "40 40 40\r\n255 0 0\r\n0 0 255\r\n120 200 120\r\n"},
      {d->None1, "40 40 40\r\n255 0 0\r\n0 0 255\r\n120 200 120\r\n"},  // as it stands
      {d->Saturation1, "40 40 40\r\n120 200 120\r\n255 0 0\r\n0 0 255\r\n"},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.item->objectName().toStdString());
    c.item->trigger();
    EXPECT_TRUE(c.item->isChecked());
    EXPECT_EQ(category("Mix"), kHeader + c.colours);
  }
  // A colour added under a sorting takes its place in it.
  d->setColor(rgbColor(200, 200, 210));
  d->btnColorAddToCategory->click();
  // Under the saturation sorting, the nearly grey 200 200 210 lands right after the grey, ahead of
  // the more saturated colours.
  EXPECT_EQ(category("Mix"), kHeader + "40 40 40\r\n200 200 210\r\n120 200 120\r\n255 0 0\r\n0 0 255\r\n");
}

TEST_F(ColorSelectorTest, CancelReturnsNoColourButTheCategoryKeepsWhatWasAdded) {
  writeCategory("Basic", kHeader + "1 2 3\r\n");
  // The prompt builds its own selector, so the folder is set where that selector looks for
  // categories. It is cleared at the end so that later tests do not see it.
  ColorCategoriesFolder() = colors();
  prompter_.dialogs = {[](QDialog& dialog) {
    auto& d = static_cast<TfrmColorSelector&>(dialog);
    d.show();
    d.Edit1->setText("200");
    d.btnColorAddToCategory->click();
    // Button2 cancels after 200 20 30 was already added to the file.
    d.Button2->click();
    return d.result();
  }};
  EXPECT_EQ(PromptForColorWithSelector(rgbColor(10, 20, 30), nullptr), std::nullopt);
  EXPECT_EQ(category("Basic"), kHeader + "1 2 3\r\n200 20 30\r\n");

  prompter_.dialogs = {[](QDialog& dialog) {
    auto& d = static_cast<TfrmColorSelector&>(dialog);
    d.show();
    EXPECT_EQ(d.edHex->text(), "#0A141E");
    d.edHex->setText("#00ff7F");
    d.Button1->click();
    // OK leaves Tag at 1. The prompt returns a colour only then, as the later case shows: a bare
    // Accepted result gives no colour.
    EXPECT_EQ(d.Tag, 1);
    return d.result();
  }};
  EXPECT_EQ(PromptForColorWithSelector(rgbColor(10, 20, 30), nullptr), rgbColor(0, 255, 127));
  // "No colour" has no value of its own: the selector starts from black.
  prompter_.dialogs = {[](QDialog& dialog) {
    EXPECT_EQ(static_cast<TfrmColorSelector&>(dialog).color(), clBlack);
    return int(QDialog::Accepted);  // accepted without "OK": no colour either
  }};
  EXPECT_EQ(PromptForColorWithSelector(clNone, nullptr), std::nullopt);
  ColorCategoriesFolder().clear();
}

TEST_F(ColorSelectorTest, TheSelectorOpensUnderTheButtonThatAsks) {
  QWidget window;
  window.setGeometry(100, 100, 400, 300);
  auto* button = new QToolButton(&window);
  button->setGeometry(20, 30, 40, 20);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  button->setFocus();  // as when Space presses it
  QCursor::setPos(5, 5);
  // While the button has the focus it counts as the asker, even with the pointer elsewhere.
  EXPECT_EQ(askingButton(), button);
  QCursor::setPos(button->mapToGlobal(QPoint(3, 3)));
  EXPECT_EQ(askingButton(), button);
  QPoint shownAt;
  prompter_.dialogs = {[&shownAt](QDialog& d) {
    shownAt = d.pos();
    return int(QDialog::Rejected);
  }};
  PromptForColorWithSelector(clBlack, button);
  // The dialog's top left is placed at the button's bottom left, in screen coordinates.
  EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(0, button->height())));
}

TEST_F(ColorSelectorTest, TheCategoryChosenAtClosingIsChosenAtTheNextShowing) {
  writeCategory("Basic", kHeader);
  writeCategory("Earth", kHeader + "9 8 7\r\n");
  {
    auto d = shown();
    EXPECT_EQ(d->cmbCategories->currentText(), "Basic");
    choose(*d, "Earth");
    d->Button2->click();  // closing either way remembers it
  }
  // SetUp clears LastColorCategory, so this value can only have come from the closing above.
  EXPECT_EQ(LastColorCategory(), "Earth");
  {
    auto d = shown();
    EXPECT_EQ(d->cmbCategories->currentText(), "Earth");
    EXPECT_EQ(grid(*d), std::vector<TColor>{rgbColor(9, 8, 7)});
    d->Button1->click();
  }
  // A remembered category that is gone: the first one.
  ASSERT_TRUE(QFile::remove(colors() + "/Earth.pal"));
  auto d = shown();
  EXPECT_EQ(d->cmbCategories->currentText(), "Basic");
}

TEST_F(ColorSelectorTest, WithoutCategoriesColoursAreAddedToTheGridOnly) {
  // This folder does not exist, so the combo box starts empty.
  auto d = std::make_unique<TfrmColorSelector>(root_.path() + "/none");
  d->show();
  EXPECT_EQ(d->cmbCategories->count(), 0);
  d->btnColorAddToCategory->click();
  EXPECT_EQ(grid(*d).size(), 1u);
  EXPECT_TRUE(prompter_.messages.isEmpty());
  d->btnEditCategory->click();
  d->btnRemoveCategory->click();
  // Without a category, rename and minus do nothing at all and do not even ask.
  EXPECT_TRUE(prompter_.inputs.isEmpty());
  EXPECT_TRUE(prompter_.messages.isEmpty());
  // "+" makes the folder it needs.
  prompter_.texts = {"First"};
  d->btnAddCategory->click();
  EXPECT_EQ(d->cmbCategories->currentText(), "First");
}

TEST_F(ColorSelectorTest, TextsAreTranslatedEachTimeItIsShown) {
  translation().TranslationTable = LanguageTable::parse(
      "2\nEnglish\nDeutsch\nen\nde\nColor Select\nFarbauswahl\nRemove Color\nFarbe entfernen\nPick Color\nFarbe "
      "aufnehmen\n");
  auto d = std::make_unique<TfrmColorSelector>(colors());
  // The language is switched after the selector is built, so the German texts must be applied when
  // it is shown, not when it is constructed.
  translation().CurrentLanguageIndex = 1;
  d->show();
  EXPECT_EQ(d->windowTitle(), "Farbauswahl");
  EXPECT_EQ(d->RemoveColor1->text(), "Farbe entfernen");
  EXPECT_EQ(d->btnColorPick->toolTip(), "Farbe aufnehmen");
  EXPECT_EQ(d->btnColorPick->accessibleName(), "Farbe aufnehmen");
}

TEST_F(ColorSelectorTest, EveryControlHasItsNameAndEveryFocusableOneAnAccessibleName) {
  auto d = shown();
  EXPECT_EQ(d->size(), QSize(548, 328));
  for (const char* name : {"HSVBox1", "pnlColor", "edHex", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                           "UpDown1", "UpDown6", "btnColorAddToCategory", "btnColorPick", "cmbCategories",
                           "btnAddCategory", "btnRemoveCategory", "btnEditCategory", "IEColorPalette1", "Button1",
                           "Button2"}) {
    SCOPED_TRACE(name);
    QWidget* w = d->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr);
    const auto* button = qobject_cast<QAbstractButton*>(w);
    // A focusable control passes with an accessible name, or, if it is a button, with its visible
    // text.
    if (w->focusPolicy() != Qt::NoFocus)
      EXPECT_TRUE(!w->accessibleName().isEmpty() || (button && !button->text().isEmpty()));
  }
  // The arrows take no focus (the edits' arrow keys step them) but are named.
  for (QToolButton* arrow : d->UpDown2->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->accessibleName().isEmpty());
}

}  // namespace
}  // namespace lumo
