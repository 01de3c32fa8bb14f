/*
 * Turns "transl.dt" into a table of columns, keeps the program's one table and language, and fills
 * in format strings. The file's first line gives the language count n, and the lines after it come
 * in groups of n: one group per entry, in column order. LoadTranslationTable parses the file and
 * picks the column whose code matches the chosen language. TranslateText then looks each English
 * key up in that column, falling back to the English text when there is no entry.
 */
#include "settings/Translation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace lumo {

LanguageTable LanguageTable::parse(const QByteArray& bytes) {
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  QStringList lines = QString::fromUtf8(text).split('\n');
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  // Splitting text that ends in a line break leaves one empty element after it; this removes it.
  if (!text.isEmpty() && text.endsWith('\n')) lines.removeLast();  // the last line's end
  if (lines.isEmpty()) return {};
  bool ok = false;
  const int n = lines.front().trimmed().toInt(&ok);
  if (!ok || n <= 0) return {};
  // Incomplete trailing groups are dropped: with n = 3 and 10 lines, (10 − 1) / 3 gives 3 entries.
  // Two entries are the minimum, since entries 0 and 1 are each column's name and code.
  const int m = int((lines.size() - 1) / n);
  if (m < 2) return {};
  LanguageTable table;
  table.columns_.assign(size_t(n), QStringList());
  for (int language = 0; language < n; ++language) {
    QStringList& column = table.columns_[size_t(language)];
    column.reserve(m);
    for (int entry = 0; entry < m; ++entry) column << lines.at(1 + entry * n + language);
  }
  const QStringList& keys = table.columns_.front();
  // Walking backwards leaves each key at its first entry, as a walk from the top finds it.
  for (int entry = m - 1; entry >= 0; --entry) table.firstEntryOfKey_[keys.at(entry)] = entry;
  return table;
}

int LanguageTable::languageOfCode(const QString& code) const {
  for (int language = 0; language < languageCount(); ++language)
    if (this->code(language).compare(code, Qt::CaseInsensitive) == 0) return language;
  // No match falls back to column 0, English.
  return 0;
}

QString LanguageTable::translate(const QString& english, int language) const {
  // Column 0 is the keys themselves, so language 0 returns `english` without a lookup; unlike
  // hasTranslation, it treats 0 as "nothing to replace".
  if (language <= 0 || language >= languageCount()) return english;
  const auto found = firstEntryOfKey_.constFind(english);
  if (found == firstEntryOfKey_.constEnd()) return english;
  const QString& translated = columns_[size_t(language)].at(found.value());
  return translated.isEmpty() ? english : translated;
}

bool LanguageTable::hasTranslation(const QString& english, int language) const {
  if (language < 0 || language >= languageCount()) return false;
  const auto found = firstEntryOfKey_.constFind(english);
  return found != firstEntryOfKey_.constEnd() && !columns_[size_t(language)].at(found.value()).isEmpty();
}

QString defaultLanguageCode(QLocale::Language language) {
  switch (language) {
    case QLocale::Arabic: return "ar";
    case QLocale::Chinese: return "cn";
    case QLocale::Czech: return "cs";
    case QLocale::German: return "de";
    case QLocale::Greek: return "el";
    case QLocale::Spanish: return "es";
    case QLocale::French: return "fr";
    case QLocale::Hungarian: return "hu";
    case QLocale::Italian: return "it";
    case QLocale::Japanese: return "jp";
    case QLocale::Korean: return "kr";
    case QLocale::Dutch: return "nl";
    case QLocale::Polish: return "pl";
    case QLocale::Portuguese: return "pt";
    case QLocale::Turkish: return "tr";
    default: return "en";
  }
}

Translation& translation() {
  static Translation state;
  return state;
}

void LoadTranslationTable(const QString& folder, const QString& storedCode) {
  Translation& t = translation();
  const QStringList uiLanguages = QLocale::system().uiLanguages();
  // Order of choice: the stored setting, then the first user-interface language, then the system
  // locale's language.
  t.CurrentLanguage = !storedCode.isEmpty() ? storedCode
                      : uiLanguages.isEmpty() ? defaultLanguageCode(QLocale::system().language())
                                              : defaultLanguageCode(QLocale(uiLanguages.front()).language());
  // Resetting before opening the file means a missing file leaves English, not the table of an
  // earlier load.
  t.TranslationTable = {};
  t.CurrentLanguageIndex = 0;
  QFile file(QDir(folder).filePath("transl.dt"));
  if (!file.open(QIODevice::ReadOnly)) return;
  t.TranslationTable = LanguageTable::parse(file.readAll());
  // A code that matches no column gives index 0, while CurrentLanguage keeps the code as stored.
  t.CurrentLanguageIndex = t.TranslationTable.languageOfCode(t.CurrentLanguage);
}

QString TranslateText(const QString& english) {
  const Translation& t = translation();
  return t.TranslationTable.translate(english, t.CurrentLanguageIndex);
}

QString formatText(const QString& pattern, const QStringList& args) {
  QString out;
  qsizetype from = 0;
  // "%s" or "%d", whichever comes first.
  static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
  for (const QString& arg : args) {
    // Arguments beyond the placeholders are ignored, and placeholders beyond the arguments stay as
    // written: formatText("%s of %d", {"3"}) gives "3 of %d". "%d" takes its argument as text.
    const qsizetype at = pattern.indexOf(placeholder, from);
    if (at < 0) break;
    out += QStringView(pattern).mid(from, at - from);
    out += arg;
    // Both placeholders are two characters long.
    from = at + 2;
  }
  out += QStringView(pattern).mid(from);
  return out;
}

}  // namespace lumo
