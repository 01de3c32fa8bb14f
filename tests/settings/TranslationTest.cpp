/*
 * Checks the language table read from a translation file and the global translation state built on
 * it. The file starts with a count line, followed by groups of one line per language: display
 * names, then codes, then rows of English text with their translations. LanguageTable::parse
 * builds the table, translate and hasTranslation look up text by exact key and language index, and
 * languageOfCode maps a code to that index. LoadTranslationTable fills the state that
 * TranslateText reads, and formatText and defaultLanguageCode are checked on their own.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "settings/Translation.h"

namespace lumo {
namespace {

// Three languages; the last group is incomplete and ignored.
const QByteArray kThree =
    "\xEF\xBB\xBF" "3\r\n"
    "English\r\nDeutsch\r\nFran\xC3\xA7" "ais\r\n"
    "en\r\nde\r\nfr\r\n"
    "Open\r\n\xC3\x96" "ffnen\r\nOuvrir\r\n"
    "Close\r\n\r\nFermer\r\n"
    "Open\r\nNICHT\r\nPAS\r\n"
    "Tail\r\n";

TEST(LanguageTable, ParsesGroupsOfOneLinePerLanguage) {
  // kThree starts with a UTF-8 byte order mark and uses CRLF line ends, so parse has to handle
  // both.
  const LanguageTable t = LanguageTable::parse(kThree);
  ASSERT_EQ(t.languageCount(), 3);
  // The five whole groups are the name row, the code row and three text rows. The lone Tail line
  // makes no group of its own.
  EXPECT_EQ(t.entryCount(), 5);  // 16 lines: (16 - 1) / 3
  // Languages are numbered from 0, so index 2 is the third column and index 0 is the English one.
  EXPECT_EQ(t.displayName(2), QString::fromUtf8("Fran\xC3\xA7" "ais"));
  EXPECT_EQ(t.code(1), "de");
  // Each case looks up one English key for one language index, and expects either the translation
  // or the key returned unchanged.
  struct Case {
    const char* english;
    int language;
    QString expected;
  } cases[] = {
      {"Open", 1, QString::fromUtf8("\xC3\x96" "ffnen")},  // the first matching key wins
      {"Open", 2, "Ouvrir"},
      {"Open ", 1, "Open "},  // exact comparison: spaces and case count
      {"open", 1, "open"},
      {"Close", 1, "Close"},  // an empty translation shows the English text
      {"Close", 2, "Fermer"},
      {"English", 1, "Deutsch"},  // the name row takes part in the lookup
      {"Tail", 1, "Tail"},        // in the incomplete group
      {"Open", 0, "Open"},
  };
  // The key is streamed into the failure message so that a failing case can be told apart from the
  // others.
  for (const Case& c : cases) EXPECT_EQ(t.translate(c.english, c.language), c.expected) << c.english;
}

TEST(LanguageTable, FindsALanguageByCodeWithoutRegardToCase) {
  const LanguageTable t = LanguageTable::parse(kThree);
  // The code is matched whatever its case, and the result is the language's column index.
  EXPECT_EQ(t.languageOfCode("DE"), 1);
  EXPECT_EQ(t.languageOfCode("fr"), 2);
  // An unknown code gives 0, the same index as English, so the caller falls back to untranslated
  // text.
  EXPECT_EQ(t.languageOfCode("it"), 0);
}

TEST(LanguageTable, MalformedFilesGiveAnEmptyTable) {
  // The malformed inputs are an empty file, a count that is not a number, a count of zero, a code
  // group short of one line and a negative count. Each of them must give an empty table rather
  // than a partial one.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("x\nA\nB\n"), QByteArray("0\nA\n"),
                                  QByteArray("2\nEnglish\nDeutsch\nen\n"), QByteArray("-1\na\nb\n")})
    EXPECT_TRUE(LanguageTable::parse(bytes).isEmpty()) << bytes.toStdString();
  // LF line ends and no BOM work as well; two groups are enough.
  const LanguageTable t = LanguageTable::parse("2\nEnglish\nDeutsch\nen\nde");
  EXPECT_EQ(t.languageCount(), 2);
  EXPECT_EQ(t.code(1), "de");
}

TEST(Translation, LoadsFromTheFolderAndKeepsAnUnknownCode) {
  QTemporaryDir dir;
  QFile file(dir.filePath("transl.dt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kThree);
  file.close();
  // LoadTranslationTable reads the file named transl.dt from the given folder. The code FR matches
  // fr without regard to case and selects column 2.
  LoadTranslationTable(dir.path(), "FR");
  EXPECT_EQ(translation().CurrentLanguageIndex, 2);
  EXPECT_EQ(TranslateText("Open"), "Ouvrir");
  // Reloading with a code the file does not list sets the index to 0 but keeps the requested code
  // as CurrentLanguage.
  LoadTranslationTable(dir.path(), "it");
  EXPECT_EQ(translation().CurrentLanguageIndex, 0);
  EXPECT_EQ(translation().CurrentLanguage, "it");
  EXPECT_EQ(TranslateText("Open"), "Open");
  // A folder that does not exist leaves an empty table, and TranslateText then returns its
  // argument unchanged.
  LoadTranslationTable(dir.filePath("missing"), "de");
  EXPECT_TRUE(translation().TranslationTable.isEmpty());
  EXPECT_EQ(TranslateText("Open"), "Open");
}

// Each %s or %d in the pattern takes the next argument in order. Text that has just been put in is
// not scanned again, extra arguments are dropped and unmatched placeholders stay as written.
TEST(Translation, FormatTextFillsThePlaceholdersInOrder) {
  struct Case {
    const char* pattern;
    QStringList args;
    const char* expected;
  };
  const Case cases[] = {
      {"Size: %s x %s", {"4000", "3000"}, "Size: 4000 x 3000"},
      {"Größe: %s × %s", {"1", "2"}, "Größe: 1 × 2"},
      {"Rewrite %s", {"50%s.jpg"}, "Rewrite 50%s.jpg"},  // an argument is never filled again
      {"no placeholder", {"x"}, "no placeholder"},
      {"%s and %s", {"one"}, "one and %s"},
      {"Image %d of %d (%s)", {"2", "9", "50%d"}, "Image 2 of 9 (50%d)"},
      {"100% done, %d left", {"3"}, "100% done, 3 left"},
  };
  // The last case keeps 100% as written because the percent sign is followed by a space, and only
  // the later %d takes the argument.
  for (const Case& c : cases) EXPECT_EQ(formatText(c.pattern, c.args), c.expected) << c.pattern;
}

// hasTranslation is true only when the key matches exactly and the cell for that language is
// filled.
TEST(Translation, HasTranslationTellsListedAndFilledEntries) {
  const LanguageTable t = LanguageTable::parse(kThree);
  EXPECT_TRUE(t.hasTranslation("Open", 2));
  EXPECT_FALSE(t.hasTranslation("Open ", 2));
  // Index 7 lies past the three languages, so the lookup gives false instead of reading out of
  // range.
  EXPECT_FALSE(t.hasTranslation("Open", 7));
  EXPECT_FALSE(t.hasTranslation("Close", 1));  // listed, left empty
}

// Japanese and Chinese map to jp and cn, which are the codes the translation file uses, while
// Swedish comes back as en.
TEST(Translation, DefaultCodesFollowTheInterfaceLanguage) {
  EXPECT_EQ(defaultLanguageCode(QLocale::German), "de");
  EXPECT_EQ(defaultLanguageCode(QLocale::Japanese), "jp");
  EXPECT_EQ(defaultLanguageCode(QLocale::Chinese), "cn");
  EXPECT_EQ(defaultLanguageCode(QLocale::Swedish), "en");
}

}  // namespace
}  // namespace lumo
