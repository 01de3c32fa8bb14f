// Every English text the program passes to the translation has a German and a French
// entry in the delivered "transl.dt".
#include <QDirIterator>
#include <QFile>
#include <QTabWidget>

#include "support/WindowFixture.h"
#include "app/LumoraMainForm.h"
#include "core/MainActions.h"
#include "batch/BatchTexts.h"
#include "commands/ImageCommandTable.h"
#include "engine/effects/OtherEffects.h"
#include "engine/io/ImageInfo.h"
#include "engine/widgets/PreviewsDialog.h"
#include "settings/Translation.h"
#include "tools/NumericEditTable.h"
#include "tools/ToolTable.h"

namespace lumo {
namespace {

// The string literals given directly to TranslateText in a source text (adjacent
// literals joined, escapes \" and \\ read). The engine's widgets pass theirs as the
// second argument of `translated(translate, key)`; `skipArguments` skips those before the key.
QStringList literalKeys(const QString& source, const QString& call = QStringLiteral("TranslateText("),
                        int skipArguments = 0) {
  QStringList keys;
  for (qsizetype at = source.indexOf(call); at >= 0; at = source.indexOf(call, at + 1)) {
    qsizetype i = at + call.size();
    for (int skipped = 0; skipped < skipArguments && i < source.size(); ++i)
      if (source[i] == ',') ++skipped;
    while (i < source.size() && source[i].isSpace()) ++i;
    // A literal may come wrapped as QStringLiteral("...").
    const QString wrapper = QStringLiteral("QStringLiteral(");
    const bool wrapped = source.mid(i, wrapper.size()) == wrapper;
    if (wrapped) i += wrapper.size();
    QString key;
    bool literal = false;
    for (;;) {
      while (i < source.size() && source[i].isSpace()) ++i;
      if (i >= source.size() || source[i] != '"') break;
      literal = true;
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        if (source[i] == '\\' && i + 1 < source.size()) ++i;
        key += source[i];
      }
      ++i;
    }
    if (wrapped && i < source.size() && source[i] == ')') ++i;
    if (literal && i < source.size() && source[i] == ')') keys << key;
  }
  return keys;
}

TEST(TranslationKeys, LiteralsAreFoundAsTheProgramPassesThem) {
  EXPECT_EQ(literalKeys(R"(a(TranslateText("Open")); TranslateText("Save \"%s\"?"); TranslateText(key); TranslateText(QStringLiteral("Wrapped"));)"),
            QStringList({"Open", "Save \"%s\"?", "Wrapped"}));
  EXPECT_EQ(literalKeys("TranslateText(\"one \"\n    \"two\") + TranslateText(\"x\" + y)"), QStringList({"one two"}));
  EXPECT_EQ(literalKeys(R"(translated(translate_, QStringLiteral("Reset")); translated(t, key);)", "translated(", 1),
            QStringList({"Reset"}));
}

TEST_F(WindowTest, EveryTextTheProgramPassesHasGermanAndFrench) {
  QFile file(QStringLiteral(LUMO_SOURCE_DIR "/data/transl.dt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const LanguageTable table = LanguageTable::parse(file.readAll());
  const int de = table.languageOfCode("de"), fr = table.languageOfCode("fr");
  ASSERT_GT(de, 0);
  ASSERT_GT(fr, 0);

  QStringList keys;
  QDirIterator sources(QStringLiteral(LUMO_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
  while (sources.hasNext()) {
    QFile source(sources.next());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(source.readAll());
    keys << literalKeys(text) << literalKeys(text, QStringLiteral("translated("), 1);
  }
  // Texts kept in tables rather than written at the call.
  LumoraMainForm& w = window();
  for (QAction* a : w.actions().all())
    if (const QString key = w.actions().englishCaption(a); !key.isEmpty()) keys << key;
  for (const char* name : {"PageControlTools", "PageControlLayersAndVersions", "PageControlHistoryAndSamples"}) {
    const auto* pages = w.findChild<QTabWidget*>(name);
    for (int i = 0; i < pages->count(); ++i) keys << pages->widget(i)->property("caption").toString();
  }
  for (const AdjustmentCommand& command : adjustmentCommands()) keys << command.historyCaption;
  for (int bits = 1; bits <= 48; ++bits)
    if (const ColorDepthText depth = colorDepthText(bits); !depth.key.isEmpty()) keys << depth.key;
  for (const char* key : batchtext::keys()) keys << key;
  // The palette's tables, and the keys the option pages keep with their controls.
  for (const ToolRow& tool : toolRows()) keys << tool.hint;
  for (const PageRow& page : pageRows()) keys << page.caption;
  for (const NumericEditRow& row : numericEditRows()) keys << row.label;
  for (const QWidget* control : w.findChildren<QWidget*>()) {
    for (const char* property : {"captionKey", "hintKey", "accessibleKey"})
      if (const QString key = control->property(property).toString(); !key.isEmpty()) keys << key;
    keys << control->property("itemKeys").toStringList();
  }
  for (const OtherEffectInfo& effect : otherEffects()) {
    keys << effect.name;
    for (const OtherEffectValue& value : effect.values)
      if (value.name) keys << value.name;
  }
  // The previews dialog names its pages, controls and choices from the effect tables:
  // every text it asks for on every page.
  {
    PreviewsDialog previews([&keys](const QString& key) { keys << key; return key; }, {});
    previews.setRequest({.image = Bitmap(8, 8, PixelFormat::ie24RGB), .pages = 1});
  }
  keys << QStringList{"Warning", "Error", "Information", "Confirm", "OK", "Cancel", "Yes", "No", "Yes to All"};
  keys.removeDuplicates();

  QStringList missing;
  for (const QString& key : keys)
    if (!table.hasTranslation(key, de) || !table.hasTranslation(key, fr)) missing << key;
  EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

}  // namespace
}  // namespace lumo
