/*
 * Table-driven tests of checkName. It trims a typed sample or category name, returns the trimmed
 * name, and classifies it as acceptable, empty, invalid or already taken. The checks run in a
 * fixed order, which the last test pins: invalidity is decided before the comparison with taken
 * names.
 */
#include <gtest/gtest.h>

#include "settings/NameRule.h"

namespace lumo {
namespace {

struct NameCase {
  const char* typed;
  NameProblem problem;
  const char* name;  // the trimmed name
};

TEST(NameRule, EveryRuleOfTheNamesOfSamplesAndCategories) {
  // Taken names match regardless of letter case and surrounding spaces, so "basic" and " EARTH
  // TONES " both count as duplicates.
  const QStringList taken{"Basic", "Earth tones"};
  // A name may contain or end in a dot but may not start with one, so ".", "..", ".hidden" and
  // "../samples" are refused. The listed punctuation, tabs and line breaks are refused as well.
  const NameCase cases[] = {
      {"Sunset", NameProblem::None, "Sunset"},
      {"  Sunset  ", NameProblem::None, "Sunset"},
      {"Sea & sky (2)", NameProblem::None, "Sea & sky (2)"},
      {"Grün", NameProblem::None, "Grün"},
      {"a.b", NameProblem::None, "a.b"},
      {"name.", NameProblem::None, "name."},
      {"", NameProblem::Empty, ""},
      {"   ", NameProblem::Empty, ""},
      {"a<b", NameProblem::Invalid, "a<b"},
      {"a>b", NameProblem::Invalid, "a>b"},
      {"a:b", NameProblem::Invalid, "a:b"},
      {"a\"b", NameProblem::Invalid, "a\"b"},
      {"a/b", NameProblem::Invalid, "a/b"},
      {"a\\b", NameProblem::Invalid, "a\\b"},
      {"a|b", NameProblem::Invalid, "a|b"},
      {"a?b", NameProblem::Invalid, "a?b"},
      {"a*b", NameProblem::Invalid, "a*b"},
      {"a\tb", NameProblem::Invalid, "a\tb"},
      {"a\nb", NameProblem::Invalid, "a\nb"},
      {".", NameProblem::Invalid, "."},
      {"..", NameProblem::Invalid, ".."},
      {" .. ", NameProblem::Invalid, ".."},
      {".hidden", NameProblem::Invalid, ".hidden"},
      {"../samples", NameProblem::Invalid, "../samples"},
      {"basic", NameProblem::Duplicate, "basic"},
      {" EARTH TONES ", NameProblem::Duplicate, "EARTH TONES"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const NameCheck check = checkName(QString::fromUtf8(c.typed), ".pal", taken);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.name, QString::fromUtf8(c.name));
  }
}

TEST(NameRule, TheFileNameWithItsExtensionMustFitTheFileSystem) {
  // 255 bytes in all: ".pal" leaves 251 for the name; a two-byte letter counts twice.
  EXPECT_EQ(checkName(QString(251, 'a'), ".pal").problem, NameProblem::None);
  EXPECT_EQ(checkName(QString(252, 'a'), ".pal").problem, NameProblem::Invalid);
  // Without an extension, the whole 255 bytes are left for the name.
  EXPECT_EQ(checkName(QString(255, 'a')).problem, NameProblem::None);
  EXPECT_EQ(checkName(QString(256, 'a')).problem, NameProblem::Invalid);
  // U+00FC takes two bytes in UTF-8. 126 of them make 252 bytes, and with the 4 of ".pal" that is
  // 256, one too many. 125 of them give 254.
  EXPECT_EQ(checkName(QString(126, QChar(0xFC)), ".pal").problem, NameProblem::Invalid);
  EXPECT_EQ(checkName(QString(125, QChar(0xFC)), ".pal").problem, NameProblem::None);
}

TEST(NameRule, AnInvalidNameIsRefusedBeforeItIsComparedWithTheTakenOnes) {
  // "a*" is in the taken list, yet the verdict is Invalid, not Duplicate.
  EXPECT_EQ(checkName("a*", {}, {"a*"}).problem, NameProblem::Invalid);
}

}  // namespace
}  // namespace lumo
