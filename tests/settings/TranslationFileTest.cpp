// The delivered "transl.dt" and the translator's template "~transl.dt" made from it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "settings/Translation.h"

namespace lumo {
namespace {

// Both paths are built from the LUMO_SOURCE_DIR macro, so the tests use the data file and script
// in the source tree.
const QString kDelivered = QStringLiteral(LUMO_SOURCE_DIR "/data/transl.dt");
const QString kTemplateScript = QStringLiteral(LUMO_SOURCE_DIR "/cmake/TranslationTemplate.cmake");

// A missing file reads as an empty array, which the first test reports together with the path.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's lines as a translator sees them in an editor, read independently of the
// program's parser.
QStringList linesOf(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  // Only one final line break is removed, so a file ending in two breaks still yields an empty
  // last line.
  if (bytes.endsWith('\n')) bytes.chop(1);
  QStringList lines = QString::fromUtf8(bytes).split('\n');
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  return lines;
}

// Entry `entry` (0 = name, 1 = code, then the texts) of `language` among `n` languages.
QString entryOf(const QStringList& lines, int n, int entry, int language) {
  return lines.at(1 + entry * n + language);
}

struct ScriptRun {
  // This is -1 when cmake is missing, does not finish in time or does not exit normally.
  int exitCode;
  // Holds either the reason for a -1 or whatever cmake wrote to standard error, for the failure
  // message.
  QString error;
};

// Runs the template script as the build does.
ScriptRun makeTemplate(const QString& in, const QString& out) {
  const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
  // The test then fails at its exit-code assertion and shows this message, instead of failing with
  // no explanation.
  if (cmake.isEmpty()) return {-1, QStringLiteral("cmake is not on the PATH")};
  QProcess p;
  // The -D definitions come before -P, which is where cmake needs them for IN and OUT to be set
  // inside the script.
  p.start(cmake, {"-DIN=" + in, "-DOUT=" + out, "-P", kTemplateScript});
  if (!p.waitForFinished(60000)) return {-1, QStringLiteral("cmake did not finish")};
  // A crash counts as -1, so only a normal exit with code 0 passes.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromLocal8Bit(p.readAllStandardError())};
}

int placeholders(const QString& text) {
  // Counts %s and %d only. The static expression is compiled once and reused across calls.
  static const QRegularExpression format(QStringLiteral("%[sd]"));
  return int(text.count(format));
}

TEST(DeliveredTranslation, HoldsEnglishGermanAndFrenchInCompleteGroups) {
  const QByteArray bytes = readAll(kDelivered);
  ASSERT_FALSE(bytes.isEmpty()) << kDelivered.toStdString();
  const LanguageTable table = LanguageTable::parse(bytes);
  // The display names and codes below are entries 0 and 1 of the file.
  ASSERT_EQ(table.languageCount(), 3);
  EXPECT_EQ(table.displayName(0), "English");
  EXPECT_EQ(table.displayName(1), "Deutsch");
  EXPECT_EQ(table.displayName(2), QString::fromUtf8("Fran\xC3\xA7" "ais"));
  EXPECT_EQ(table.code(0), "en");
  EXPECT_EQ(table.code(1), "de");
  EXPECT_EQ(table.code(2), "fr");
  // A lost or doubled line shifts every later text into the wrong language; it shows as
  // a last group that is not complete.
  EXPECT_EQ(linesOf(bytes).size(), 1 + 3 * table.entryCount());
  EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);  // valid UTF-8 throughout
  EXPECT_FALSE(bytes.contains("\xEF\xBF\xBD"));     // and no replacement characters from a bad conversion
}

TEST(DeliveredTranslation, TranslatesEveryKeyOnceKeepingItsPlaceholders) {
  const QByteArray bytes = readAll(kDelivered);
  const LanguageTable table = LanguageTable::parse(bytes);
  ASSERT_EQ(table.languageCount(), 3);
  const QStringList lines = linesOf(bytes);
  QSet<QString> keys;
  // Entries 0 and 1, the language names and codes, go through the same checks as the texts. Their
  // English line serves as the key too.
  for (int entry = 0; entry < table.entryCount(); ++entry) {
    const QString key = entryOf(lines, 3, entry, 0);
    EXPECT_FALSE(key.isEmpty()) << "entry " << entry;
    EXPECT_FALSE(keys.contains(key)) << "twice: " << key.toStdString();
    keys.insert(key);
    for (int language : {1, 2}) {
      const QString text = entryOf(lines, 3, entry, language);
      EXPECT_FALSE(text.trimmed().isEmpty()) << key.toStdString() << " in " << language;
      // Spaces around a translation are those of its key (a hint may end in one), no others.
      const bool trailing = key.endsWith(' '), leading = key.startsWith(' ');
      EXPECT_EQ(text.endsWith(' '), trailing) << key.toStdString() << " in " << language;
      EXPECT_EQ(text.startsWith(' '), leading) << key.toStdString() << " in " << language;
      // Only the number of placeholders is compared, not their order, so reordering placeholders
      // in a translation still passes.
      EXPECT_EQ(placeholders(text), placeholders(key)) << key.toStdString() << " in " << language;
      // The program's parser must return exactly the line that linesOf found independently.
      EXPECT_EQ(table.translate(key, language), text) << key.toStdString();
    }
  }
}

TEST(DeliveredTranslation, HoldsTheExactTextsTheProgramLooksUp) {
  const QByteArray bytes = readAll(kDelivered);
  const LanguageTable table = LanguageTable::parse(bytes);
  ASSERT_EQ(table.languageCount(), 3);
  // Anchors at the start, middle and end of the file: a column that slipped shows here.
  struct Anchor {
    const char *english, *german, *french;
  } anchors[] = {
      {"File", "Datei", "Fichier"},
      {"Cancel", "Abbrechen", "Annuler"},
      {"Save changes to \"%s\"?", "\xC3\x84nderungen an \xE2\x80\x9E%s\xE2\x80\x9C speichern?",
       "Enregistrer les modifications de \xC2\xAB %s \xC2\xBB ?"},
      {"THANK YOU!", "VIELEN DANK!", "MERCI !"},
  };
  for (const Anchor& a : anchors) {
    // A column that slipped by one line would return a neighbouring entry here instead of the
    // expected text.
    EXPECT_EQ(table.translate(a.english, 1), QString::fromUtf8(a.german)) << a.english;
    EXPECT_EQ(table.translate(a.english, 2), QString::fromUtf8(a.french)) << a.english;
  }
  // Keys whose spelling is easy to get wrong: dots, quotes, placeholders, two spaces.
  const char* keys[] = {
      "Warning", "Error", "Information", "Confirm", "OK", "Cancel", "Yes", "No",
      "Open", "Open...", "Create", "About...", "Help Us Translate...", "Add Language...",
      "Drag and drop any files here", "History", "Samples", "Layers", "Versions",
      "Rewrite %s", "Color Depth: %s", "Size: %s x %s", "Unable to open file:",
      "Unable to create directory for Samples:", "Undo last change", "Clear all history of changes?",
      "Do you want to help us to translate %s to your language?",
      "Please find the file ~transl.dt in the installation folder. Open it with Notepad, and fill "
      "the empty lines with translated strings.",
      "Replace the line [NEW_LANGUAGE_NAME]  with the name of your language, for example: Italiano",
      "Replace the line [NEW_LANGUAGE_CODE]  with the two-character language code, for example: it",
      "The following language codes are currently supported: en (English), de (German), es "
      "(Spanish), it (Italian), fr (French), pt (Portuguese), nl (Dutch), tr (Turkish), pl "
      "(Polish), ar (Arabic), cn (Chinese), jp (Japanese), kr (Korean).",
      "Save the file as transl.dt by rewriting the existing file (UTF-8 encoding).",
      "Restart %s, and select newly added language in menu -> View -> Language.",
      "Send us the transl.dt if you want to see your translation in the next version of the "
      "software.",
      "THANK YOU!",
  };
  const QStringList lines = linesOf(bytes);
  QSet<QString> present;
  // Starting at entry 2 keeps the language names and codes from satisfying a key.
  for (int entry = 2; entry < table.entryCount(); ++entry) present.insert(entryOf(lines, 3, entry, 0));
  for (const char* key : keys) EXPECT_TRUE(present.contains(QString::fromUtf8(key))) << "missing: " << key;
}

TEST(TranslationTemplate, AddsAnEmptyColumnToTheDeliveredFile) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("~transl.dt"));
  const ScriptRun run = makeTemplate(kDelivered, out);
  ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
  const QByteArray original = readAll(kDelivered), made = readAll(out);
  const LanguageTable before = LanguageTable::parse(original), after = LanguageTable::parse(made);
  // The template adds exactly one language and no entries.
  ASSERT_EQ(after.languageCount(), before.languageCount() + 1);
  ASSERT_EQ(after.entryCount(), before.entryCount());
  EXPECT_EQ(after.displayName(3), "[NEW_LANGUAGE_NAME]");
  EXPECT_EQ(after.code(3), "[NEW_LANGUAGE_CODE]");
  const QStringList from = linesOf(original), to = linesOf(made);
  // Every group grows from three lines to four, and no other line is added or lost.
  ASSERT_EQ(to.size(), 1 + 4 * after.entryCount());
  for (int entry = 0; entry < after.entryCount(); ++entry) {
    for (int language = 0; language < 3; ++language)
      ASSERT_EQ(entryOf(to, 4, entry, language), entryOf(from, 3, entry, language)) << "entry " << entry;
    // Entries 0 and 1 of the new column hold the bracketed name and code, which were checked
    // above; only the texts from entry 2 on must be empty.
    if (entry >= 2) {
      ASSERT_TRUE(entryOf(to, 4, entry, 3).isEmpty()) << "entry " << entry;
    }
  }
}

TEST(TranslationTemplate, KeepsAwkwardTextsLineEndsAndTheByteOrderMark) {
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("transl.dt")), out = dir.filePath(QStringLiteral("~transl.dt"));
  // Semicolons, brackets and backslashes are special to the script language; empty
  // lines must stay lines; the incomplete last group is dropped.
  QFile file(in);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xEF\xBB\xBF" "2\r\nEnglish\r\nDeutsch\r\nen\r\nde\r\n"
             "a;b\r\n[x\r\nC:\\\r\n\r\n\r\nx]y;[z]\r\n\\;q\r\n]\r\ntail\r\n");
  file.close();
  const ScriptRun run = makeTemplate(in, out);
  ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
  // With two languages, the lines after the codes pair up as "a;b"/"[x", "C:\"/"", ""/"x]y;[z]"
  // and "\;q"/"]". Each pair gains an empty third line, the count becomes 3, and the lone "tail"
  // is dropped.
  EXPECT_EQ(readAll(out),
            QByteArray("\xEF\xBB\xBF" "3\r\nEnglish\r\nDeutsch\r\n[NEW_LANGUAGE_NAME]\r\n"
                       "en\r\nde\r\n[NEW_LANGUAGE_CODE]\r\n"
                       "a;b\r\n[x\r\n\r\nC:\\\r\n\r\n\r\n\r\nx]y;[z]\r\n\r\n\\;q\r\n]\r\n\r\n"));
  // LF files stay LF.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // This file has no break after its last line.
  file.write("1\nEnglish\nen\nOpen");
  file.close();
  ASSERT_EQ(makeTemplate(in, out).exitCode, 0);
  // The output still ends with a line break, and the single entry "Open" gains one empty line for
  // the new language.
  EXPECT_EQ(readAll(out), QByteArray("2\nEnglish\n[NEW_LANGUAGE_NAME]\nen\n[NEW_LANGUAGE_CODE]\nOpen\n\n"));
}

TEST(TranslationTemplate, RefusesMalformedFilesAndWritesNothing) {
  // In turn: an empty file, a count that is not a number, a count of 0, a negative count, and
  // three languages with only two codes, which leaves the code group incomplete.
  const QByteArray cases[] = {"", "x\nA\nB\n", "0\nA\n", "-1\na\nb\n", "3\nEnglish\nDeutsch\nFrancais\nen\nde\n"};
  for (const QByteArray& bytes : cases) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("transl.dt")), out = dir.filePath(QStringLiteral("~transl.dt"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_NE(makeTemplate(in, out).exitCode, 0) << bytes.toStdString();
    // A refused input must leave no output file behind.
    EXPECT_FALSE(QFile::exists(out)) << bytes.toStdString();
  }
  QTemporaryDir dir;
  // A missing input file is refused too.
  EXPECT_NE(makeTemplate(dir.filePath(QStringLiteral("missing.dt")), dir.filePath(QStringLiteral("out"))).exitCode, 0);
}

}  // namespace
}  // namespace lumo
